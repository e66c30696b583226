// Sign-in: parameters, phone, code, password, registration, QR login, log-out and close.
#include "builders.h"
#include "session_string.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>

namespace TdStandin {

namespace {

// Turns a Latin-1 C string into a QString; used for every JSON key and literal here.
QString t(const char* s)
{
    return QString::fromLatin1(s);
}

// An object holding only "@type", the form used for states that carry no fields.
QJsonObject state(const char* type)
{
    return {{t("@type"), t(type)}};
}

// True when authType() equals any listed name; an empty list matches nothing.
bool inState(const ClientState& c, std::initializer_list<const char*> states)
{
    for (const char* s : states)
        if (c.authType() == QLatin1String(s))
            return true;
    return false;
}

// Until setTdlibParameters has succeeded, every request gated here fails with the initialization
// error, whatever the state. Afterwards, a state not in the list gives "Call to X unexpected",
// with X the request type. The error reply is sent here, so a caller only returns on false.
bool expectState(Engine& e, ClientState& c, const Request& r, std::initializer_list<const char*> states)
{
    if (!c.parametersSet) {
        e.replyError(c, r, 400, t("Initialization parameters are needed: call setTdlibParameters first"));
        return false;
    }
    if (inState(c, states))
        return true;
    e.replyError(c, r, 400, QStringLiteral("Call to %1 unexpected").arg(r.type));
    return false;
}

// td.binlog in the database directory, or in the current directory when none was given. Writing,
// reading and removing all use this rule, so they meet on one file.
QString binlogPath(const ClientState& c)
{
    return QDir(c.databaseDirectory.isEmpty() ? QDir::currentPath() : c.databaseDirectory).filePath(t("td.binlog"));
}

// Stores the option on the client, replacing any earlier value of that name, and sends the
// updateOption.
void setOption(Engine& e, ClientState& c, const QString& name, const QJsonObject& value)
{
    c.options[name] = value;
    e.update(c, {{t("@type"), t("updateOption")}, {t("name"), name}, {t("value"), value}});
}

// Binds the client to the account and drops the pending account and QR token. It then writes the
// binlog with userId, dcId and authKey, which a later setTdlibParameters on the same directory
// uses to resume. Updates go out in a fixed order: my_id, the user, the Ready state, chat folders,
// then unread counts for main and archive.
void becomeReady(Engine& e, ClientState& c, int account)
{
    AccountData& a = e.world.accounts[size_t(account)];
    c.account = account;
    c.pendingAccount = -1;
    c.qrToken.clear();
    // Made first, so the binlog can be written into a directory that doesn't exist yet.
    QDir().mkpath(c.databaseDirectory.isEmpty() ? QDir::currentPath() : c.databaseDirectory);
    writeBinlog(binlogPath(c), BinlogInfo{a.userId, a.dcId, a.authKey});
    setOption(e, c, t("my_id"), optionValue(QJsonValue(a.userId)));
    announceUser(e, c, a.userId);
    e.setAuthState(c, state("authorizationStateReady"));
    e.update(c, chatFoldersUpdate(a));
    sendUnreadCounts(e, c, t("main"));
    sendUnreadCounts(e, c, t("archive"));
}

QJsonObject codeType(const QString& type, qint32 length)
{
    return TdSchema::shared().complete(type, {{t("@type"), type}, {t("length"), length}});
}

// The length sent is the length of the account's code, so "12345" gives 5. A first send has a 60 s
// timeout, the first code type, and a next_type when the account has one. A resend has timeout 0,
// shows the next type as current, and has no next_type.
QJsonObject codeState(const AccountData& a, bool resent)
{
    const qint32 length = qint32(a.code.size());
    QJsonObject info{{t("@type"), t("authenticationCodeInfo")},
                     {t("phone_number"), digitsOnly(a.phoneNumber)},
                     {t("timeout"), resent ? 0 : 60},
                     {t("type"), codeType(resent ? a.nextCodeType : a.codeType, length)}};
    if (!resent && !a.nextCodeType.isEmpty())
        info.insert(t("next_type"), codeType(a.nextCodeType, length));
    return {{t("@type"), t("authorizationStateWaitCode")}, {t("code_info"), info}};
}

// Registration is checked before the password, so an account needing both registers first; with
// neither, the client is ready at once.
void afterCode(Engine& e, ClientState& c, int account)
{
    const AccountData& a = e.world.accounts[size_t(account)];
    if (a.needsRegistration) {
        e.setAuthState(c, {{t("@type"), t("authorizationStateWaitRegistration")},
                           {t("terms_of_service"), QJsonObject{{t("@type"), t("termsOfService")},
                                                               {t("text"), formattedText(t("Terms of service"), {})},
                                                               {t("min_user_age"), 0},
                                                               {t("show_popup"), false}}}});
    } else if (!a.password.isEmpty()) {
        e.setAuthState(c, {{t("@type"), t("authorizationStateWaitPassword")},
                           {t("password_hint"), a.passwordHint},
                           {t("has_recovery_email_address"), false},
                           {t("has_passport_data"), false},
                           {t("recovery_email_address_pattern"), QString()}});
    } else {
        becomeReady(e, c, account);
    }
}

// Accepted once, and only in WaitTdlibParameters; api_id must be above 0 and api_hash non-empty.
// Four fixed options go out first, then the world's options, which replace a fixed one of the same
// name. The new auth state is announced before the ok reply, and the connection update comes after
// it.
void setTdlibParameters(Engine& e, ClientState& c, const Request& r)
{
    if (c.parametersSet || c.authType() != QLatin1String("authorizationStateWaitTdlibParameters")) {
        e.replyError(c, r, 400, t("Unexpected setTdlibParameters"));
        return;
    }
    const QJsonObject& o = r.object;
    if (o.value(t("api_id")).toInteger() <= 0) {
        e.replyError(c, r, 400, t("Valid api_id must be provided. Can be obtained at https://my.telegram.org"));
        return;
    }
    if (o.value(t("api_hash")).toString().isEmpty()) {
        e.replyError(c, r, 400, t("Valid api_hash must be provided. Can be obtained at https://my.telegram.org"));
        return;
    }
    c.parametersSet = true;
    c.databaseDirectory = o.value(t("database_directory")).toString();
    c.filesDirectory = o.value(t("files_directory")).toString();
    // Files default to the database directory.
    if (c.filesDirectory.isEmpty())
        c.filesDirectory = c.databaseDirectory;
    setOption(e, c, t("unix_time"), optionValue(QJsonValue(e.unixTime())));
    setOption(e, c, t("utc_time_offset"), optionValue(QJsonValue(0)));
    setOption(e, c, t("message_text_length_max"), optionValue(QJsonValue(4096)));
    setOption(e, c, t("message_caption_length_max"), optionValue(QJsonValue(1024)));
    for (auto it = e.world.options.begin(); it != e.world.options.end(); ++it)
        setOption(e, c, it.key(), optionValue(it.value()));
    int account = -1;
    // Resumes only when the binlog's user id names a known account; otherwise the client waits for
    // a phone number.
    if (const auto info = readBinlog(binlogPath(c))) {
        account = e.world.accountByUserId(info->userId);
        if (account >= 0 && e.world.accounts[size_t(account)].authKey != info->authKey)
            account = -1; // a revoked or foreign key: the server no longer knows this session
    }
    if (account >= 0)
        becomeReady(e, c, account);
    else
        e.setAuthState(c, state("authorizationStateWaitPhoneNumber"));
    e.reply(c, r, ok());
    e.update(c, {{t("@type"), t("updateConnectionState")}, {t("state"), state("connectionStateReady")}});
}

void getAuthorizationState(Engine& e, ClientState& c, const Request& r)
{
    e.reply(c, r, c.authState);
}

// Also allowed mid sign-in, restarting with another number, and codeSends restarts at 1 for the
// first send. An unknown number is refused and leaves the state unchanged.
void setAuthenticationPhoneNumber(Engine& e, ClientState& c, const Request& r)
{
    if (!expectState(e, c, r, {"authorizationStateWaitPhoneNumber", "authorizationStateWaitCode",
                               "authorizationStateWaitPassword", "authorizationStateWaitRegistration"}))
        return;
    const int account = e.world.accountByPhone(r.object.value(t("phone_number")).toString());
    if (account < 0) {
        e.replyError(c, r, 400, t("PHONE_NUMBER_INVALID"));
        return;
    }
    c.pendingAccount = account;
    c.codeSends = 1;
    e.setAuthState(c, codeState(e.world.accounts[size_t(account)], false));
    e.reply(c, r, ok());
}

void resendAuthenticationCode(Engine& e, ClientState& c, const Request& r)
{
    if (!expectState(e, c, r, {"authorizationStateWaitCode"}))
        return;
    // codeSends starts at 1, so one resend lifts it to 2 and every later resend is refused. An
    // account with no next code type can't resend at all.
    if (c.codeSends >= 2 || e.world.accounts[size_t(c.pendingAccount)].nextCodeType.isEmpty()) {
        e.replyError(c, r, 400, t("SEND_CODE_UNAVAILABLE"));
        return;
    }
    ++c.codeSends;
    e.setAuthState(c, codeState(e.world.accounts[size_t(c.pendingAccount)], true));
    e.reply(c, r, ok());
}

void checkAuthenticationCode(Engine& e, ClientState& c, const Request& r)
{
    if (!expectState(e, c, r, {"authorizationStateWaitCode"}))
        return;
    // A wrong code leaves the state at WaitCode, so the code can be tried again.
    if (r.object.value(t("code")).toString() != e.world.accounts[size_t(c.pendingAccount)].code) {
        e.replyError(c, r, 400, t("PHONE_CODE_INVALID"));
        return;
    }
    afterCode(e, c, c.pendingAccount);
    e.reply(c, r, ok());
}

void checkAuthenticationPassword(Engine& e, ClientState& c, const Request& r)
{
    if (!expectState(e, c, r, {"authorizationStateWaitPassword"}))
        return;
    // Compared as plain text with the account's stored password.
    if (r.object.value(t("password")).toString() != e.world.accounts[size_t(c.pendingAccount)].password) {
        e.replyError(c, r, 400, t("PASSWORD_HASH_INVALID"));
        return;
    }
    becomeReady(e, c, c.pendingAccount);
    e.reply(c, r, ok());
}

void registerUser(Engine& e, ClientState& c, const Request& r)
{
    if (!expectState(e, c, r, {"authorizationStateWaitRegistration"}))
        return;
    // Trimmed first, so a name of only spaces is refused.
    const QString first = r.object.value(t("first_name")).toString().trimmed();
    if (first.isEmpty()) {
        e.replyError(c, r, 400, t("FIRSTNAME_INVALID"));
        return;
    }
    AccountData& a = e.world.accounts[size_t(c.pendingAccount)];
    UserData u;
    // A user id of 0 means no user yet: the next free id is taken and the counter advanced, so a
    // counter of 500 gives user 500 and leaves 501.
    u.id = a.userId ? a.userId : e.world.nextUserId++;
    u.firstName = first;
    u.lastName = r.object.value(t("last_name")).toString().trimmed();
    u.phoneNumber = a.phoneNumber;
    u.status = t("online");
    e.world.users[u.id] = u;
    a.userId = u.id;
    a.needsRegistration = false;
    becomeReady(e, c, c.pendingAccount);
    e.reply(c, r, ok());
}

void requestQrCodeAuthentication(Engine& e, ClientState& c, const Request& r)
{
    if (!expectState(e, c, r, {"authorizationStateWaitPhoneNumber", "authorizationStateWaitOtherDeviceConfirmation",
                               "authorizationStateWaitCode", "authorizationStateWaitPassword",
                               "authorizationStateWaitRegistration"}))
        return;
    // 24 random bytes, filled as six 32-bit words, give 32 base64url characters with no padding.
    QByteArray token(24, Qt::Uninitialized);
    QRandomGenerator::global()->fillRange(reinterpret_cast<quint32*>(token.data()), token.size() / 4);
    c.qrToken = QString::fromLatin1(token.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
    // Drops any phone sign-in in progress. Each request replaces the token, so only the latest
    // link can be confirmed.
    c.pendingAccount = -1;
    e.setAuthState(c, {{t("@type"), t("authorizationStateWaitOtherDeviceConfirmation")},
                       {t("link"), t("tg://login?token=") + c.qrToken}});
    e.reply(c, r, ok());
}

void confirmQrCodeAuthentication(Engine& e, ClientState& c, const Request& r)
{
    if (!requireReady(e, c, r))
        return;
    const QString link = r.object.value(t("link")).toString();
    const QString prefix = t("tg://login?token=");
    ClientState* target = nullptr;
    // A client matches when it is open, waits for other-device confirmation, and holds exactly the
    // token after the prefix. An empty token never matches, and if several clients match, the last
    // one visited is used.
    if (link.startsWith(prefix)) {
        for (auto& [id, other] : e.clients())
            if (!other.closed && !other.qrToken.isEmpty() && other.qrToken == link.mid(prefix.size())
                && other.authType() == QLatin1String("authorizationStateWaitOtherDeviceConfirmation"))
                target = &other;
    }
    if (!target) {
        e.replyError(c, r, 400, t("AUTH_TOKEN_INVALID"));
        return;
    }
    // The waiting client signs into the confirming client's account. With a password it goes
    // through afterCode; otherwise it is ready at once.
    const int account = c.account;
    target->qrToken.clear();
    target->pendingAccount = account;
    if (!e.world.accounts[size_t(account)].password.isEmpty())
        afterCode(e, *target, account);
    else
        becomeReady(e, *target, account);
    // The session id is 1000 plus the signed-in client's id, so client 3 gives "1003".
    e.reply(c, r, TdSchema::shared().complete(t("session"), {{t("@type"), t("session")},
                                                            {t("id"), QString::number(1000 + target->id)},
                                                            {t("device_model"), t("Desktop")},
                                                            {t("application_name"), t("Kelm")},
                                                            {t("log_in_date"), qint64(e.unixTime())},
                                                            {t("last_active_date"), qint64(e.unixTime())},
                                                            {t("device_type"), state("sessionDeviceTypeUnknown")}}));
}

// logOut, close and destroy end the same way: Closing, then Closed a moment later.
void finishClosing(Engine& e, ClientState& c, bool dropSession)
{
    // Only the id is captured; the callback receives the engine and the client when it runs. It
    // announces Closing and Closed together and removes the binlog only when dropSession is set.
    // It then marks the client closed with no account.
    const qint32 id = c.id;
    e.schedule(e.timing.closeDelayMs, id, [dropSession](Engine& en, ClientState& cl) {
        en.setAuthState(cl, state("authorizationStateClosing"));
        if (dropSession)
            QFile::remove(binlogPath(cl));
        en.setAuthState(cl, state("authorizationStateClosed"));
        cl.closed = true;
        cl.account = -1;
    });
}

} // namespace

// Runs without a request, so nothing is replied; it always drops the saved session.
void forceLogOut(Engine& e, ClientState& c)
{
    e.setAuthState(c, state("authorizationStateLoggingOut"));
    finishClosing(e, c, true);
}

namespace {

// Needs parameters set, and is refused once the client is already logging out or closing. The ok
// reply follows the LoggingOut state, and Closed comes after closeDelayMs.
void logOut(Engine& e, ClientState& c, const Request& r)
{
    if (!c.parametersSet) {
        e.replyError(c, r, 400, t("Initialization parameters are needed: call setTdlibParameters first"));
        return;
    }
    if (inState(c, {"authorizationStateLoggingOut", "authorizationStateClosing", "authorizationStateClosed"})) {
        e.replyError(c, r, 400, t("Already logging out"));
        return;
    }
    e.setAuthState(c, state("authorizationStateLoggingOut"));
    e.reply(c, r, ok());
    finishClosing(e, c, true);
}

void closeClient(Engine& e, ClientState& c, const Request& r)
{
    // close keeps the binlog for the next start, while destroy removes it. A repeat while Closing
    // or Closed only replies ok and schedules nothing.
    const bool destroy = r.type == QLatin1String("destroy");
    if (inState(c, {"authorizationStateClosing", "authorizationStateClosed"})) {
        e.reply(c, r, ok());
        return;
    }
    e.reply(c, r, ok());
    finishClosing(e, c, destroy);
}

} // namespace

// close and destroy share one handler, which tells them apart by the request type.
void registerAuthHandlers(std::unordered_map<QString, Handler>& h)
{
    h[t("setTdlibParameters")] = setTdlibParameters;
    h[t("getAuthorizationState")] = getAuthorizationState;
    h[t("setAuthenticationPhoneNumber")] = setAuthenticationPhoneNumber;
    h[t("resendAuthenticationCode")] = resendAuthenticationCode;
    h[t("checkAuthenticationCode")] = checkAuthenticationCode;
    h[t("checkAuthenticationPassword")] = checkAuthenticationPassword;
    h[t("registerUser")] = registerUser;
    h[t("requestQrCodeAuthentication")] = requestQrCodeAuthentication;
    h[t("confirmQrCodeAuthentication")] = confirmQrCodeAuthentication;
    h[t("logOut")] = logOut;
    h[t("close")] = closeClient;
    h[t("destroy")] = closeClient;
}

} // namespace TdStandin
