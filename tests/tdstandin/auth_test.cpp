#include "standin_harness.h"

#include <QDir>
#include <QFileInfo>

namespace {

TEST_F(StandinTest, NothingArrivesBeforeTheFirstRequest)
{
    const qint32 c = h->createClient();
    // A new client is silent: nothing is queued within the 0.1 second drain until it gets its
    // first request.
    EXPECT_TRUE(h->drain(0.1).empty());
    const QJsonObject reply = h->request(c, obj({{"@type", "getOption"}, {"name", "version"}}));
    EXPECT_EQ(reply.value("value").toString(), "1.8.65");
    // The reply is tagged with the @client_id of the client that sent the request.
    EXPECT_EQ(reply.value("@client_id").toInt(), c);
    // Only after that first request does the first authorization state, waiting for parameters,
    // appear.
    EXPECT_EQ(h->waitForAuthState(c, "authorizationStateWaitTdlibParameters"), "authorizationStateWaitTdlibParameters");
}

TEST_F(StandinTest, SignsInByPhoneCodeAndPassword)
{
    const qint32 c = h->createClient();
    h->request(c, obj({{"@type", "getOption"}, {"name", "version"}}));
    EXPECT_EQ(type(h->request(c, parametersRequest(h->databaseDir(c)))), "ok");
    // Setting the parameters moves the state straight to waiting for a phone number.
    EXPECT_EQ(h->waitForAuthState(c, "authorizationStateWaitPhoneNumber"), "authorizationStateWaitPhoneNumber");
    EXPECT_EQ(type(h->request(c, obj({{"@type", "setAuthenticationPhoneNumber"}, {"phone_number", "+1 555 000 2002"}}))), "ok");
    // The matching update is kept because its code_info, an SMS code of length 5, is checked next.
    const QJsonObject code = h->waitFor(c, [](const QJsonObject& o) {
        return o.value("authorization_state").toObject().value("@type") == "authorizationStateWaitCode";
    });
    const QJsonObject info = code.value("authorization_state").toObject().value("code_info").toObject();
    EXPECT_EQ(info.value("type").toObject().value("@type").toString(), "authenticationCodeTypeSms");
    EXPECT_EQ(info.value("type").toObject().value("length").toInt(), 5);

    // A wrong code is answered with PHONE_CODE_INVALID and leaves the state waiting for a code, so
    // the right code is still accepted right after.
    const QJsonObject wrongCode = h->request(c, obj({{"@type", "checkAuthenticationCode"}, {"code", "00000"}}));
    EXPECT_EQ(wrongCode.value("message").toString(), "PHONE_CODE_INVALID");
    EXPECT_EQ(type(h->request(c, obj({{"@type", "checkAuthenticationCode"}, {"code", "22222"}}))), "ok");
    const QJsonObject password = h->waitFor(c, [](const QJsonObject& o) {
        return o.value("authorization_state").toObject().value("@type") == "authorizationStateWaitPassword";
    });
    EXPECT_EQ(password.value("authorization_state").toObject().value("password_hint").toString(), "the usual");
    // A wrong password gets PASSWORD_HASH_INVALID while the state stays at waiting for a password;
    // only the exact password leads to ready.
    EXPECT_EQ(h->request(c, obj({{"@type", "checkAuthenticationPassword"}, {"password", "hunter"}})).value("message").toString(),
              "PASSWORD_HASH_INVALID");
    EXPECT_EQ(type(h->request(c, obj({{"@type", "checkAuthenticationPassword"}, {"password", "hunter2"}}))), "ok");
    EXPECT_EQ(h->waitForAuthState(c, "authorizationStateReady"), "authorizationStateReady");
    // The account behind this phone number is expected to be user 1003.
    EXPECT_EQ(h->request(c, obj({{"@type", "getMe"}})).value("id").toInteger(), 1003);
}

TEST_F(StandinTest, RequestsOutOfOrderGetTdlibErrors)
{
    // Each row carries a name for SCOPED_TRACE, so a failed expectation shows which request
    // produced the wrong error.
    struct Row { const char* name; QJsonObject request; int code; const char* message; };
    const qint32 c = h->createClient();
    h->request(c, obj({{"@type", "getOption"}, {"name", "version"}}));
    // Before setTdlibParameters, account calls and sign-in calls alike get the same 400 message.
    const std::vector<Row> before{
        {"getMe before parameters", obj({{"@type", "getMe"}}), 400, "Initialization parameters are needed: call setTdlibParameters first"},
        {"phone before parameters", obj({{"@type", "setAuthenticationPhoneNumber"}, {"phone_number", "+15550001001"}}), 400,
         "Initialization parameters are needed: call setTdlibParameters first"},
    };
    for (const auto& row : before) {
        SCOPED_TRACE(row.name);
        const QJsonObject r = h->request(c, row.request);
        EXPECT_EQ(r.value("code").toInt(), row.code);
        EXPECT_EQ(r.value("message").toString(), row.message);
    }
    h->request(c, parametersRequest(h->databaseDir(c)));
    // After the parameters, a second setTdlibParameters is refused, account calls answer 401 until
    // sign-in, a code before any phone is out of order, and the unlisted number is invalid.
    const std::vector<Row> after{
        {"parameters twice", parametersRequest(h->databaseDir(c)), 400, "Unexpected setTdlibParameters"},
        {"getMe before sign-in", obj({{"@type", "getMe"}}), 401, "Unauthorized"},
        {"loadChats before sign-in", obj({{"@type", "loadChats"}, {"limit", 5}}), 401, "Unauthorized"},
        {"code before phone", obj({{"@type", "checkAuthenticationCode"}, {"code", "1"}}), 400, "Call to checkAuthenticationCode unexpected"},
        {"unknown phone", obj({{"@type", "setAuthenticationPhoneNumber"}, {"phone_number", "+19990000000"}}), 400, "PHONE_NUMBER_INVALID"},
    };
    for (const auto& row : after) {
        SCOPED_TRACE(row.name);
        const QJsonObject r = h->request(c, row.request);
        EXPECT_EQ(r.value("code").toInt(), row.code);
        EXPECT_EQ(r.value("message").toString(), row.message);
    }
}

TEST_F(StandinTest, ResendSwitchesToACallOnce)
{
    const qint32 c = h->createClient();
    h->request(c, obj({{"@type", "getOption"}, {"name", "version"}}));
    h->request(c, parametersRequest(h->databaseDir(c)));
    h->request(c, obj({{"@type", "setAuthenticationPhoneNumber"}, {"phone_number", "+15550001001"}}));
    // The first resend switches the code type to a call, which getAuthorizationState then shows; a
    // second resend has nothing left to switch to.
    EXPECT_EQ(type(h->request(c, obj({{"@type", "resendAuthenticationCode"}}))), "ok");
    const QJsonObject state = h->request(c, obj({{"@type", "getAuthorizationState"}}));
    EXPECT_EQ(state.value("code_info").toObject().value("type").toObject().value("@type").toString(), "authenticationCodeTypeCall");
    EXPECT_EQ(h->request(c, obj({{"@type", "resendAuthenticationCode"}})).value("message").toString(), "SEND_CODE_UNAVAILABLE");
}

TEST_F(StandinTest, RegistersANewAccount)
{
    const qint32 c = h->createClient();
    h->request(c, obj({{"@type", "getOption"}, {"name", "version"}}));
    h->request(c, parametersRequest(h->databaseDir(c)));
    h->request(c, obj({{"@type", "setAuthenticationPhoneNumber"}, {"phone_number", "+15550003003"}}));
    // For this number the code is delivered as an app message with no next_type, so the resend
    // below is refused at once.
    const QJsonObject info = h->request(c, obj({{"@type", "getAuthorizationState"}})).value("code_info").toObject();
    EXPECT_EQ(info.value("type").toObject().value("@type").toString(), "authenticationCodeTypeTelegramMessage");
    EXPECT_FALSE(info.contains("next_type"));
    EXPECT_EQ(h->request(c, obj({{"@type", "resendAuthenticationCode"}})).value("message").toString(), "SEND_CODE_UNAVAILABLE");
    h->request(c, obj({{"@type", "checkAuthenticationCode"}, {"code", "33333"}}));
    // For this number the accepted code leads to registration, not to a password or ready.
    EXPECT_EQ(type(h->request(c, obj({{"@type", "getAuthorizationState"}}))), "authorizationStateWaitRegistration");
    // A first name made only of a space counts as invalid.
    EXPECT_EQ(h->request(c, obj({{"@type", "registerUser"}, {"first_name", " "}, {"last_name", ""}})).value("message").toString(),
              "FIRSTNAME_INVALID");
    EXPECT_EQ(type(h->request(c, obj({{"@type", "registerUser"}, {"first_name", "Nia"}, {"last_name", "New"}}))), "ok");
    const QJsonObject me = h->request(c, obj({{"@type", "getMe"}}));
    EXPECT_EQ(me.value("first_name").toString(), "Nia");
    // Only the first name and a positive id are checked; the exact new id is not.
    EXPECT_GT(me.value("id").toInteger(), 0);
}

TEST_F(StandinTest, QrLoginConfirmedFromASecondClient)
{
    // The signed-in client confirms the link; the second client never enters a phone number.
    const qint32 phone = readyClient();
    const qint32 qr = h->createClient();
    h->request(qr, obj({{"@type", "getOption"}, {"name", "version"}}));
    h->request(qr, parametersRequest(h->databaseDir(qr)));
    EXPECT_EQ(type(h->request(qr, obj({{"@type", "requestQrCodeAuthentication"}, {"other_user_ids", QJsonArray()}}))), "ok");
    const QJsonObject state = h->request(qr, obj({{"@type", "getAuthorizationState"}}));
    ASSERT_EQ(type(state), "authorizationStateWaitOtherDeviceConfirmation");
    const QString link = state.value("link").toString();
    // The forged token is refused, and only the link taken from the waiting client is confirmed.
    EXPECT_TRUE(link.startsWith("tg://login?token=")) << link.toStdString();

    EXPECT_EQ(h->request(phone, obj({{"@type", "confirmQrCodeAuthentication"}, {"link", "tg://login?token=forged"}})).value("message").toString(),
              "AUTH_TOKEN_INVALID");
    // The confirming client gets a session object back, while the QR client becomes ready as user
    // 1001.
    EXPECT_EQ(type(h->request(phone, obj({{"@type", "confirmQrCodeAuthentication"}, {"link", link}}))), "session");
    EXPECT_EQ(h->waitForAuthState(qr, "authorizationStateReady"), "authorizationStateReady");
    EXPECT_EQ(h->request(qr, obj({{"@type", "getMe"}})).value("id").toInteger(), 1001);
}

TEST_F(StandinTest, LogOutGoesThroughLoggingOutToClosed)
{
    const qint32 c = readyClient();
    // A signed-in client has td.binlog in its database folder; logging out must remove it.
    const QString binlog = QDir(h->databaseDir(c)).filePath("td.binlog");
    EXPECT_TRUE(QFileInfo::exists(binlog));
    // Earlier updates are drained so the loop reads only the states that follow logOut.
    h->drain(0.05);
    EXPECT_EQ(type(h->request(c, obj({{"@type", "logOut"}}))), "ok");
    std::vector<QString> states;
    // States are collected until Closed, so any extra or missing intermediate state shows in the
    // vector comparison below.
    while (states.empty() || states.back() != "authorizationStateClosed") {
        const QJsonObject u = h->waitForUpdate(c, "updateAuthorizationState");
        ASSERT_FALSE(u.isEmpty());
        states.push_back(u.value("authorization_state").toObject().value("@type").toString());
    }
    EXPECT_EQ(states, (std::vector<QString>{"authorizationStateLoggingOut", "authorizationStateClosing", "authorizationStateClosed"}));
    EXPECT_FALSE(QFileInfo::exists(binlog));
    // A closed client still answers requests, but only with 500 Request aborted.
    const QJsonObject late = h->request(c, obj({{"@type", "getMe"}}));
    EXPECT_EQ(late.value("code").toInt(), 500);
    EXPECT_EQ(late.value("message").toString(), "Request aborted");
}

TEST_F(StandinTest, ASignedInFolderComesBackReadyAndCloseKeepsIt)
{
    const qint32 first = readyClient();
    const QString dir = h->databaseDir(first);
    // Unlike logOut, close keeps the database folder.
    EXPECT_EQ(type(h->request(first, obj({{"@type", "close"}}))), "ok");
    EXPECT_EQ(h->waitForAuthState(first, "authorizationStateClosed"), "authorizationStateClosed");

    const qint32 second = h->createClient();
    h->request(second, obj({{"@type", "getOption"}, {"name", "version"}}));
    h->request(second, parametersRequest(dir));
    // A new client given the same folder skips sign-in entirely and reports ready as account 1001.
    EXPECT_EQ(type(h->request(second, obj({{"@type", "getAuthorizationState"}}))), "authorizationStateReady");
    EXPECT_EQ(h->request(second, obj({{"@type", "getOption"}, {"name", "my_id"}})).value("value").toString(), "1001");
}

} // namespace
