// TdClient over the TDLib stand-in: the emulated service answers in TDLib's own shapes.
#include "scripted_td.h"
#include "td_client_fixture.h"

#include "settings/proxy_config.h"
#include "support/test_paths.h"

#include <gmock/gmock.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>

namespace {

using Json = QJsonObject;

QString standinPath()
{
    return TestPaths::libDir() + QStringLiteral("/libtdstandin.so");
}

QString authStateOf(const Json& o)
{
    if (o.value("@type").toString() != QLatin1String("updateAuthorizationState")) {
        return QString();
    }
    return o.value("authorization_state").toObject().value("@type").toString();
}

} // namespace

class TdClientStandinTest : public ::testing::Test
{
protected:
    // Preferences and SecretStore exist before start() so a test can seed them, for example
    // account slots or a saved proxy, before the client is built from them.
    void SetUp() override
    {
        ASSERT_TRUE(_tmp.isValid());
        _prefs = std::make_unique<Preferences>(_tmp.path() + "/prefs.json");
        _secrets = std::make_unique<SecretStore>(_tmp.path() + "/secrets");
    }

    // The schema-violation check goes through the client's execute, so it must run before _client
    // is reset; any malformed request sent during the test fails the test here. The stream
    // subscription is cancelled before the client is destroyed.
    void TearDown() override
    {
        if (_client) {
            const auto violations = control(Json{{"@type", "kelmStandinGetSchemaViolations"}}).value("violations").toArray();
            EXPECT_TRUE(violations.isEmpty()) << QJsonDocument(violations).toJson().toStdString();
        }
        _stream.cancel();
        _client.reset();
    }

    TdClient& start()
    {
        TdClient::Options options;
        options.library = standinPath();
        options.prefs = _prefs.get();
        options.secrets = _secrets.get();
        options.baseDirectory = _tmp.path();
        options.timers = _timers;
        _client = std::make_unique<TdClient>(options);
        control(Json{{"@type", "kelmStandinReset"}});
        const Json loaded = control(Json{{"@type", "kelmStandinLoadFixture"},
                                         {"path", TestPaths::sourceDir() + "/support/tdstandin/fixtures/basic.json"}});
        EXPECT_EQ(loaded.value("@type").toString(), "ok") << QJsonDocument(loaded).toJson().toStdString();
        _stream = _client->subscribe([this](const Json& o) { _seen.append(o); });
        // No waitFor here: the outcome returned by start() is expected to be finished as soon as
        // the call returns.
        auto started = track(_client->start());
        EXPECT_TRUE(started->finished) << started->errorText;
        return *_client;
    }

    // A synchronous execute on the client. An empty optional becomes an empty object, so a caller
    // reading a field gets a default value instead of failing.
    Json control(const Json& request) { return _client->execute(request).value_or(Json()); }

    QList<Json> requestLog(int32_t client)
    {
        QList<Json> log;
        for (const auto& v : control(Json{{"@type", "kelmStandinGetRequestLog"}, {"client_id", client}}).value("requests").toArray()) {
            log.append(v.toObject());
        }
        return log;
    }

    // Keeps log order, so index 0 is the first request of that type.
    QList<Json> requestsOfType(int32_t client, const QString& type)
    {
        QList<Json> matching;
        for (const Json& r : requestLog(client)) {
            if (r.value("@type").toString() == type) {
                matching.append(r);
            }
        }
        return matching;
    }

    // Matches only updateAuthorizationState objects among everything the stream delivered, because
    // authStateOf returns an empty string for any other object.
    bool sawAuthState(const QString& state) const
    {
        return std::any_of(_seen.begin(), _seen.end(), [&](const Json& o) { return authStateOf(o) == state; });
    }

    // Uses queryTo when a client id is given, otherwise query on the active client. The wait is a
    // non-fatal expectation, so the outcome is returned even without a reply and callers check
    // reply or errorText themselves.
    std::shared_ptr<Outcome> awaitQuery(Json request, std::optional<int32_t> client = std::nullopt)
    {
        auto out = track(client ? _client->queryTo(std::move(request), *client) : _client->query(std::move(request)));
        EXPECT_TRUE(waitFor([&] { return out->finished; })) << "no reply";
        return out;
    }

    // Through the whole sign-in of the first fixture account, on the given client.
    void signIn(int32_t client)
    {
        // The phone number is sent only after setTdlibParameters appears in that client's log, so
        // sign-in follows parameter setup.
        ASSERT_TRUE(waitFor([&] { return !requestsOfType(client, "setTdlibParameters").isEmpty(); }));
        auto phone = awaitQuery(Json{{"@type", "setAuthenticationPhoneNumber"}, {"phone_number", "+15550001001"}}, client);
        ASSERT_TRUE(phone->reply) << phone->errorText;
        auto code = awaitQuery(Json{{"@type", "checkAuthenticationCode"}, {"code", "12345"}}, client);
        ASSERT_TRUE(code->reply) << code->errorText;
    }

    QTemporaryDir _tmp;
    std::unique_ptr<Preferences> _prefs;
    std::unique_ptr<SecretStore> _secrets;
    // A manual clock shared with the client: timeouts fire only when a test calls advance.
    std::shared_ptr<ManualTimers> _timers = std::make_shared<ManualTimers>();
    std::unique_ptr<TdClient> _client;
    // Holds the subscription alive until TearDown cancels it.
    TdSubscription _stream;
    // Everything delivered on the stream, in order. Tests clear it to look only at what follows a
    // given step.
    QList<Json> _seen;
};

TEST_F(TdClientStandinTest, RoutingSendsTheExactParametersAndSignInReachesReady)
{
    TdClient& c = start();
    ASSERT_TRUE(waitFor([&] { return sawAuthState("authorizationStateWaitPhoneNumber"); }));
    // The request log must begin with exactly two requests, the version getOption and then
    // parameters identical to tdlibParameters(0), which keeps slot 0's database under the
    // temporary directory's tdlib folder.
    const QList<Json> log = requestLog(c.activeClientId());
    ASSERT_GE(log.size(), 2);
    EXPECT_EQ(log[0], (Json{{"@type", "getOption"}, {"name", "version"}}));
    EXPECT_EQ(log[1], c.tdlibParameters(0)); // no "@extra", nothing added
    EXPECT_EQ(log[1].value("database_directory").toString(), _tmp.path() + "/tdlib");
    signIn(c.activeClientId());
    EXPECT_TRUE(waitFor([&] { return sawAuthState("authorizationStateReady"); }));
}

TEST_F(TdClientStandinTest, RequestIdsReplaceTheCallersExtraAndErrorsAreTdErrors)
{
    TdClient& c = start();
    ASSERT_TRUE(waitFor([&] { return sawAuthState("authorizationStateWaitPhoneNumber"); }));
    auto first = awaitQuery(Json{{"@type", "setAuthenticationPhoneNumber"}, {"phone_number", "+19990000000"}, {"@extra", "mine"}});
    EXPECT_EQ(first->errorKind, "TdError");
    EXPECT_EQ(first->errorCode, 400);
    EXPECT_EQ(first->errorMessage, "PHONE_NUMBER_INVALID");
    EXPECT_EQ(first->errorText, "TDLib error 400: PHONE_NUMBER_INVALID");
    auto second = awaitQuery(Json{{"@type", "getAuthorizationState"}});
    ASSERT_TRUE(second->reply);
    EXPECT_EQ(second->reply->value("@type").toString(), "authorizationStateWaitPhoneNumber");
    const auto phone = requestsOfType(c.activeClientId(), "setAuthenticationPhoneNumber");
    ASSERT_EQ(phone.size(), 1);
    // The client's own request id replaces the caller's extra. Ids run vorsk_1 and then vorsk_2
    // across these two queries.
    EXPECT_EQ(phone[0].value("@extra").toString(), "vorsk_1");
    // last() selects the most recent getAuthorizationState, which is the one this test sent.
    EXPECT_EQ(requestsOfType(c.activeClientId(), "getAuthorizationState").last().value("@extra").toString(), "vorsk_2");
    // Both requests, the failed one included, are removed from the pending table once answered.
    EXPECT_EQ(c.pendingCount(), 0u);
}

TEST_F(TdClientStandinTest, RepliesToSendArriveOnTheStreamErrorsIncluded)
{
    TdClient& c = start();
    ASSERT_TRUE(waitFor([&] { return sawAuthState("authorizationStateWaitPhoneNumber"); }));
    // Cleared so that index 0 is the reply to the first send.
    _seen.clear();
    c.send(Json{{"@type", "getAuthorizationState"}});
    c.send(Json{{"@type", "getMe"}}); // before sign-in: 401
    // send returns no outcome; both replies come back on the stream in sending order, and the 401
    // error is delivered there like any other reply.
    ASSERT_TRUE(waitFor([&] { return _seen.size() >= 2; }));
    EXPECT_EQ(_seen[0].value("@type").toString(), "authorizationStateWaitPhoneNumber");
    EXPECT_EQ(_seen[1].value("@type").toString(), "error");
    EXPECT_EQ(_seen[1].value("code").toInt(), 401);
}

TEST_F(TdClientStandinTest, InactiveClientsAreCachedButNeverDelivered)
{
    // Two slots are configured before start, so slot 1 gets its own client while slot 0 stays
    // active.
    _prefs->setStringList("vorsk.accountSlots", {"0", "1"});
    TdClient& c = start();
    const int32_t other = *c.clientId(1);
    // Routing answers the inactive client's parameter request too.
    ASSERT_TRUE(waitFor([&] { return !requestsOfType(other, "setTdlibParameters").isEmpty(); }));
    EXPECT_EQ(requestsOfType(other, "setTdlibParameters")[0], c.tdlibParameters(1));
    signIn(other);
    // Nonzero counts for slot 1 show that updates from the inactive client were processed into its
    // cache.
    ASSERT_TRUE(waitFor([&] { return c.unreadCountsForSlot(1) != TdUnreadCounts::zero(); }));
    // Even with the other client fully signed in, nothing it produced reached the stream.
    for (const Json& o : _seen) {
        EXPECT_EQ(o.value("@client_id").toInt(), c.activeClientId()) << o.value("@type").toString().toStdString();
    }
    // Slot 0 has no cached folders update. After setActive(1), the update cached for the other
    // client is returned, still tagged with that client's id.
    EXPECT_FALSE(c.latestChatFoldersUpdate().has_value());
    c.setActive(1);
    ASSERT_TRUE(c.latestChatFoldersUpdate().has_value());
    EXPECT_EQ(c.latestChatFoldersUpdate()->value("@client_id").toInt(), other);
}

TEST_F(TdClientStandinTest, LocalUnreadDeltaIsClampedOnTheActiveCounts)
{
    TdClient& c = start();
    const int32_t active = c.activeClientId();
    ASSERT_TRUE(waitFor([&] { return sawAuthState("authorizationStateWaitPhoneNumber"); }));
    // Pushes one unread-chat and one unread-message update for chatListMain onto the active
    // client. Only the chat update carries the total and marked-as-unread fields.
    for (const char* type : {"updateUnreadChatCount", "updateUnreadMessageCount"}) {
        Json update{{"@type", type}, {"chat_list", Json{{"@type", "chatListMain"}}}, {"unread_count", 2},
                    {"unread_unmuted_count", QLatin1String(type) == QLatin1String("updateUnreadChatCount") ? 0 : 2}};
        if (QLatin1String(type) == QLatin1String("updateUnreadChatCount")) {
            update.insert("total_count", 2);
            update.insert("marked_as_unread_count", 0);
            update.insert("marked_as_unread_unmuted_count", 0);
        }
        control(Json{{"@type", "kelmStandinPushUpdate"}, {"client_id", active}, {"update", update}});
    }
    // The expected counts are the two unread_unmuted_count values: chat 0 and message 2.
    ASSERT_TRUE(waitFor([&] { return c.unreadCountsForActiveSlot() == TdUnreadCounts(0, 2); }));
    int changes = 0;
    auto watch = c.onUnreadCacheChanged([&] { ++changes; });
    _seen.clear();
    // Worked case: chat 0 + (-1) and message 2 + (-3) both fall below zero and each stops at 0,
    // giving (0, 0). The cache-changed callback fires once, and the local update itself is
    // published on the stream once.
    c.emitLocalUpdate(Json{{"@type", "kelmUnreadDelta"}, {"chat_list", Json{{"@type", "chatListMain"}}}, {"chat_id", 1002},
                           {"chat_delta", -1}, {"message_delta", -3}});
    EXPECT_EQ(c.unreadCountsForActiveSlot(), TdUnreadCounts(0, 0));
    EXPECT_EQ(changes, 1);
    ASSERT_EQ(_seen.size(), 1);
    EXPECT_EQ(_seen[0].value("@type").toString(), "kelmUnreadDelta");
}

TEST_F(TdClientStandinTest, SlotChangesArePersistedAndAClosedSlotIsWipedAfterClosed)
{
    TdClient& c = start();
    // The first added slot gets index 1, and the slot list in the preferences is updated at once.
    const int added = c.addSlot();
    EXPECT_EQ(added, 1);
    EXPECT_EQ(_prefs->getStringList("vorsk.accountSlots"), QStringList({"0", "1"}));
    const int32_t second = *c.clientId(1);
    ASSERT_TRUE(waitFor([&] { return !requestsOfType(second, "setTdlibParameters").isEmpty(); }));
    // Each added slot keeps its database in its own account-N folder under tdlib.
    EXPECT_EQ(requestsOfType(second, "setTdlibParameters")[0].value("database_directory").toString(), _tmp.path() + "/tdlib/account-1");

    c.setActive(1);
    EXPECT_EQ(_prefs->getInt("vorsk.activeSlot"), 1);
    // The fresh slot takes the next index, 2, and replaces slot 1 in both the saved list and the
    // active slot. The replaced client is sent close exactly once.
    const int fresh = c.replaceActiveWithFreshLoginSlot();
    EXPECT_EQ(fresh, 2);
    EXPECT_EQ(_prefs->getStringList("vorsk.accountSlots"), QStringList({"0", "2"}));
    EXPECT_EQ(_prefs->getInt("vorsk.activeSlot"), 2);
    EXPECT_EQ(requestsOfType(second, "close").size(), 1);

    // A nested folder makes the wipe remove a non-empty tree.
    QDir().mkpath(_tmp.path() + "/tdlib/account-1/files");
    auto wipe = track(c.deleteSlotData(1));
    ASSERT_TRUE(waitFor([&] { return wipe->finished; }));
    EXPECT_TRUE(wipe->errorKind.empty()) << wipe->errorText;
    EXPECT_FALSE(QDir(_tmp.path() + "/tdlib/account-1").exists());
    // Only the slot's own folder goes; the shared tdlib parent stays.
    EXPECT_TRUE(QDir(_tmp.path() + "/tdlib").exists());
}

TEST_F(TdClientStandinTest, ProxyIsAddedOnceThenEnabledById)
{
    TdClient& c = start();
    ASSERT_TRUE(waitFor([&] { return sawAuthState("authorizationStateWaitPhoneNumber"); }));
    ProxyConfig socks;
    socks.configured = true;
    socks.enabled = true;
    socks.server = "127.0.0.1";
    socks.port = 1080;
    socks.username = "u";
    socks.password = "p";
    // The same SOCKS config is applied twice, and each round must finish without error.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        auto apply = track(c.applyProxyConfig(socks));
        ASSERT_TRUE(waitFor([&] { return apply->finished; }));
        EXPECT_TRUE(apply->errorKind.empty()) << apply->errorText;
    }
    const int32_t client = c.activeClientId();
    // getProxies and enableProxy are sent every round, but addProxy only once: on the second round
    // the proxy already exists and is enabled by its id.
    EXPECT_EQ(requestsOfType(client, "getProxies").size(), 2);
    EXPECT_EQ(requestsOfType(client, "addProxy").size(), 1);
    EXPECT_EQ(requestsOfType(client, "enableProxy").size(), 2);
    // The pings are awaited separately from the apply outcomes, together with the pending table
    // emptying.
    ASSERT_TRUE(waitFor([&] { return requestsOfType(client, "pingProxy").size() == 2 && c.pendingCount() == 0; }));
}

TEST_F(TdClientStandinTest, ProxyStepsTimeOutOnTheClock)
{
    TdClient& c = start();
    ASSERT_TRUE(waitFor([&] { return sawAuthState("authorizationStateWaitPhoneNumber"); }));
    control(Json{{"@type", "kelmStandinNeverAnswer"}, {"function", "enableProxy"}});
    ProxyConfig http;
    http.configured = true;
    http.enabled = true;
    http.type = "http";
    http.server = "127.0.0.1";
    http.port = 3128;
    auto apply = track(c.applyProxyConfig(http));
    // The clock is advanced only after enableProxy is in the log, so the step being timed is
    // enableProxy.
    ASSERT_TRUE(waitFor([&] { return !requestsOfType(c.activeClientId(), "enableProxy").isEmpty(); }));
    // One millisecond short of kProxyStepTimeout the apply is still open, and it finishes exactly
    // at the timeout with TdTimeoutError. The unanswered request is dropped from the pending
    // table.
    _timers->advance(TdClient::kProxyStepTimeout - std::chrono::milliseconds(1));
    EXPECT_FALSE(apply->finished);
    _timers->advance(std::chrono::milliseconds(1));
    ASSERT_TRUE(apply->finished);
    EXPECT_EQ(apply->errorKind, "TdTimeoutError");
    EXPECT_EQ(c.pendingCount(), 0u);
}

TEST_F(TdClientStandinTest, ASavedSwitchedOffProxyIsDisabledOnFirstActivation)
{
    // Only server and port are set, so configured and enabled keep their default values when
    // saved.
    ProxyConfig saved;
    saved.server = "127.0.0.1";
    saved.port = 1080;
    ASSERT_TRUE(saved.saveTo(*_prefs, *_secrets));
    TdClient& c = start();
    const int32_t client = c.activeClientId();
    ASSERT_TRUE(waitFor([&] { return !requestsOfType(client, "disableProxy").isEmpty(); }));
    // Sending the parameters again and re-activating the same slot must not repeat the disable:
    // the count stays at one.
    c.sendParametersForActiveClient();
    c.setActive(0);
    ASSERT_TRUE(waitFor([&] { return c.pendingCount() == 0; }));
    EXPECT_EQ(requestsOfType(client, "disableProxy").size(), 1);
}
