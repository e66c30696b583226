/*
 * Tests how TdClient applies a proxy configuration: a test calls applyProxyConfig, answers the
 * getProxies, addProxy and enableProxy requests in turn with replyToLast, and checks what was sent
 * to the scripted library. Step timeouts are driven only by the fixture's hand-moved timers, so
 * time passes exactly as far as a test advances it. ProxyLogCapture records the client's proxy log
 * lines so tests can check the messages and that the password never appears in them.
 */
#include "td_client_fixture.h"

#include "settings/proxy_config.h"

#include <gmock/gmock.h>

#include <QJsonArray>

namespace {

using Json = QJsonObject;

// Collects the proxy log lines while alive.
struct ProxyLogCapture {
    // Static because qInstallMessageHandler takes a plain function pointer, and only a lambda
    // without captures converts to one; the handler reaches the live capture through this pointer.
    static inline QStringList* lines = nullptr;
    QStringList captured;
    QtMessageHandler previous;
    ProxyLogCapture()
    {
        lines = &captured;
        // Lines without the prefix are neither kept nor passed to the previous handler while the
        // capture lives.
        previous = qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& message) {
            if (message.startsWith(QStringLiteral("🌐 [Kelm]"))) {
                lines->append(message);
            }
        });
    }
    ~ProxyLogCapture()
    {
        qInstallMessageHandler(previous);
        lines = nullptr;
    }
};

ProxyConfig socks(const QString& user = QStringLiteral("alice"))
{
    ProxyConfig c;
    c.configured = true;
    c.enabled = true;
    c.type = QStringLiteral("socks5");
    c.server = QStringLiteral(" 10.0.0.5 ");
    c.port = 1080;
    c.username = user;
    c.password = QStringLiteral("pw-secret");
    return c;
}

// Serves both as an entry in a getProxies reply and as an addProxy reply, always switched off, so
// matching rests on the proxy fields and id alone.
Json listed(qint64 id, const ProxyConfig& c)
{
    Json p = c.tdProxy();
    return Json{{"@type", "addedProxy"}, {"id", id}, {"is_enabled", false}, {"proxy", p}};
}

// Used for lines whose tail varies, such as ping timings and error texts.
bool anyStartsWith(const QStringList& lines, const char* prefix)
{
    return std::any_of(lines.begin(), lines.end(), [&](const QString& l) { return l.startsWith(QString::fromUtf8(prefix)); });
}

} // namespace

class TdClientProxyTest : public TdClientFixture
{
};

TEST_F(TdClientProxyTest, MatchingProxyIsEnabledByIdAndPinged)
{
    ProxyLogCapture log;
    TdClient& c = started();
    auto apply = track(c.applyProxyConfig(socks()));
    // Entry 3 differs only in user name, so only entry 7 matches; enabling it by id means no
    // addProxy is sent.
    _td.replyToLast("getProxies", Json{{"@type", "addedProxies"}, {"proxies", QJsonArray{listed(3, socks("bob")), listed(7, socks())}}});
    ASSERT_TRUE(waitFor([&] { return !_td.sentOfType("enableProxy").isEmpty(); }));
    EXPECT_TRUE(_td.sentOfType("addProxy").isEmpty());
    EXPECT_EQ(_td.sentOfType("enableProxy").last().request.value("proxy_id").toInteger(), 7);
    _td.replyToLast("enableProxy", Json{{"@type", "ok"}});
    // Apply finishes when enableProxy is answered; the ping is sent afterwards, and its reply is
    // still open here.
    ASSERT_TRUE(waitFor([&] { return apply->finished; }));
    EXPECT_TRUE(apply->errorKind.empty()) << apply->errorText;
    ASSERT_EQ(_td.sentOfType("pingProxy").size(), 1);
    EXPECT_EQ(_td.sentOfType("pingProxy")[0].request.value("proxy").toObject(), socks().tdProxy());
    _td.replyToLast("pingProxy", Json{{"@type", "seconds"}, {"seconds", 0.25}});
    // The ping reply is consumed, which leaves nothing pending for the last check.
    settle();
    EXPECT_THAT(log.captured, ::testing::Contains(QString("🌐 [Kelm] proxy enabled: SOCKS5 10.0.0.5:1080 for client %1").arg(c.activeClientId())));
    EXPECT_TRUE(anyStartsWith(log.captured, "🌐 [Kelm] proxy ping result: ")) << log.captured.join("\n").toStdString();
    for (const QString& line : log.captured) {
        // The password from socks() must never reach any captured line.
        EXPECT_FALSE(line.contains("pw-secret")) << line.toStdString();
    }
    EXPECT_EQ(c.pendingCount(), 0u);
}

TEST_F(TdClientProxyTest, ADifferentUserNameIsAddedAsANewProxy)
{
    TdClient& c = started();
    auto apply = track(c.applyProxyConfig(socks()));
    _td.replyToLast("getProxies", Json{{"@type", "addedProxies"}, {"proxies", QJsonArray{listed(3, socks("bob"))}}});
    ASSERT_TRUE(waitFor([&] { return !_td.sentOfType("addProxy").isEmpty(); }));
    Json sentAdd = _td.sentOfType("addProxy").last().request;
    // The client adds its own "@extra" request tag, which addProxyRequest does not contain.
    sentAdd.remove("@extra");
    EXPECT_EQ(sentAdd, socks().addProxyRequest());
    _td.replyToLast("addProxy", listed(11, socks()));
    ASSERT_TRUE(waitFor([&] { return !_td.sentOfType("enableProxy").isEmpty(); }));
    EXPECT_EQ(_td.sentOfType("enableProxy").last().request.value("proxy_id").toInteger(), 11);
}

TEST_F(TdClientProxyTest, EachStepTimesOutAfterEightSeconds)
{
    struct Row {
        const char* name;
        int answeredSteps; // 0: getProxies hangs, 1: addProxy hangs, 2: enableProxy hangs
    };
    for (const Row row : {Row{"getProxies", 0}, Row{"addProxy", 1}, Row{"enableProxy", 2}}) {
        SCOPED_TRACE(row.name);
        ProxyLogCapture log;
        // The scripted library's sent log accumulates across rows, so the waits below look only
        // for requests newer than these counts.
        const auto added = _td.sentOfType("addProxy").size();
        const auto enabled = _td.sentOfType("enableProxy").size();
        TdClient& c = started();
        auto apply = track(c.applyProxyConfig(socks()));
        if (row.answeredSteps >= 1) {
            _td.replyToLast("getProxies", Json{{"@type", "addedProxies"}, {"proxies", QJsonArray()}});
            ASSERT_TRUE(waitFor([&] { return _td.sentOfType("addProxy").size() > added; }));
        }
        if (row.answeredSteps >= 2) {
            _td.replyToLast("addProxy", listed(5, socks()));
            ASSERT_TRUE(waitFor([&] { return _td.sentOfType("enableProxy").size() > enabled; }));
        }
        // Earlier steps were answered without moving the clock, so 7999 ms plus 1 ms shows that
        // the hanging step alone times out at exactly eight seconds.
        _timers->advance(std::chrono::milliseconds(7999));
        EXPECT_FALSE(apply->finished);
        _timers->advance(std::chrono::milliseconds(1));
        ASSERT_TRUE(apply->finished);
        EXPECT_EQ(apply->errorKind, "TdTimeoutError");
        EXPECT_EQ(c.pendingCount(), 0u);
        EXPECT_TRUE(anyStartsWith(log.captured, "🌐 [Kelm] proxy apply failed: SOCKS5 10.0.0.5:1080: ")) << log.captured.join("\n").toStdString();
        EXPECT_TRUE(_td.sentOfType("pingProxy").isEmpty());
        // Clearing the client makes the next row's started() build and start a new one.
        _client.reset();
    }
}

TEST_F(TdClientProxyTest, AMissingProxyIdIsAStateError)
{
    TdClient& c = started();
    auto apply = track(c.applyProxyConfig(socks()));
    // A reply with no "proxies" array is treated as an empty list, so the client falls through to
    // addProxy.
    _td.replyToLast("getProxies", Json{{"@type", "addedProxies"}});
    ASSERT_TRUE(waitFor([&] { return !_td.sentOfType("addProxy").isEmpty(); }));
    _td.replyToLast("addProxy", Json{{"@type", "addedProxy"}});
    ASSERT_TRUE(waitFor([&] { return apply->finished; }));
    EXPECT_EQ(apply->errorKind, "TdStateError");
    EXPECT_EQ(apply->errorText, "TDLib did not return a proxy id");
}

TEST_F(TdClientProxyTest, NoActiveClientIsAStateError)
{
    // client() is never started here, so the call fails before sending anything.
    auto apply = track(client().applyProxyConfig(socks()));
    ASSERT_TRUE(apply->finished);
    EXPECT_EQ(apply->errorKind, "TdStateError");
    EXPECT_EQ(apply->errorText, "TDLib client is not active yet");
}

TEST_F(TdClientProxyTest, SavedProxyReachesEachClientOnceWhenItFirstBecomesActive)
{
    ProxyConfig saved = socks();
    saved.enabled = false; // saved, switched off
    ASSERT_TRUE(saved.saveTo(*_prefs, *_secrets));
    _prefs->setStringList("vorsk.accountSlots", {"0", "1"});
    ProxyLogCapture log;
    TdClient& c = started();
    // Applying starts only when a client reports that it waits for its TDLib parameters.
    EXPECT_TRUE(_td.sentOfType("disableProxy").isEmpty()); // start itself applies nothing

    deliver(Json{{"@type", "updateAuthorizationState"},
                 {"authorization_state", Json{{"@type", "authorizationStateWaitTdlibParameters"}}},
                 {"@client_id", c.activeClientId()}});
    ASSERT_EQ(_td.sentOfType("disableProxy").size(), 1);
    EXPECT_EQ(_td.sentOfType("disableProxy")[0].client, c.activeClientId());
    _td.replyToLast("disableProxy", Json{{"@type", "ok"}});
    settle();
    EXPECT_THAT(log.captured, ::testing::Contains(QString("🌐 [Kelm] proxy disabled for client %1").arg(c.activeClientId())));

    // Slot 0's client has already been handled, so neither reactivating it nor resending
    // parameters sends a second disableProxy.
    c.setActive(0); // the same client again: nothing more
    c.sendParametersForActiveClient();
    EXPECT_EQ(_td.sentOfType("disableProxy").size(), 1);
    // Slot 1's client becomes active for the first time, so the saved, switched-off proxy is sent
    // to it at once.
    c.setActive(1);
    ASSERT_EQ(_td.sentOfType("disableProxy").size(), 2);
    EXPECT_EQ(_td.sentOfType("disableProxy")[1].client, *c.clientId(1));
    // That disableProxy is never answered; after one step timeout it fails, is logged, and leaves
    // nothing pending.
    _timers->advance(TdClient::kProxyStepTimeout);
    EXPECT_TRUE(anyStartsWith(log.captured, "🌐 [Kelm] failed to disable proxy: ")) << log.captured.join("\n").toStdString();
    EXPECT_EQ(c.pendingCount(), 0u);
}

TEST_F(TdClientProxyTest, NeverSavedProxyLeavesTdlibAlone)
{
    TdClient& c = started();
    auto apply = track(c.applySavedProxyToActive());
    ASSERT_TRUE(apply->finished);
    EXPECT_TRUE(apply->errorKind.empty());
    EXPECT_TRUE(_td.sentOfType("getProxies").isEmpty());
    EXPECT_TRUE(_td.sentOfType("disableProxy").isEmpty());
}
