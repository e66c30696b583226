#include "standin_harness.h"

namespace {

// Builds a SOCKS5 proxy object with empty credentials, so each test varies only the server and
// port.
QJsonObject socks(const QString& server, int port)
{
    return obj({{"@type", "proxy"}, {"server", server}, {"port", port},
                {"type", obj({{"@type", "proxyTypeSocks5"}, {"username", ""}, {"password", ""}})}});
}

TEST_F(StandinTest, ProxiesAreAddedEnabledListedAndPinged)
{
    const qint32 c = h->createClient();
    h->request(c, obj({{"@type", "getOption"}, {"name", "version"}}));
    // Added with "enable" false, so the reply must report it disabled until enableProxy is sent.
    const QJsonObject added = h->request(c, obj({{"@type", "addProxy"}, {"proxy", socks("127.0.0.1", 1080)}, {"enable", false},
                                                 {"comment", ""}}));
    ASSERT_EQ(type(added), "addedProxy");
    // The returned id is what enableProxy names below; a reply without "id" would yield 0 here.
    const qint64 id = added.value("id").toInteger();
    EXPECT_FALSE(added.value("is_enabled").toBool());
    EXPECT_EQ(type(h->request(c, obj({{"@type", "enableProxy"}, {"proxy_id", id}}))), "ok");
    QJsonArray list = h->request(c, obj({{"@type", "getProxies"}})).value("proxies").toArray();
    ASSERT_EQ(list.size(), 1);
    EXPECT_TRUE(list.first().toObject().value("is_enabled").toBool());
    EXPECT_EQ(list.first().toObject().value("proxy").toObject().value("port").toInt(), 1080);
    // Ping takes a proxy object, not an id, and the test expects only the reply type, not a
    // duration value.
    EXPECT_EQ(type(h->request(c, obj({{"@type", "pingProxy"}, {"proxy", socks("127.0.0.1", 1080)}}))), "seconds");
    // No "proxy_id" is sent; the following list shows the one proxy is no longer enabled.
    EXPECT_EQ(type(h->request(c, obj({{"@type", "disableProxy"}}))), "ok");
    list = h->request(c, obj({{"@type", "getProxies"}})).value("proxies").toArray();
    EXPECT_FALSE(list.first().toObject().value("is_enabled").toBool());
}

TEST_F(StandinTest, BadProxiesAreRefused)
{
    struct Row { const char* name; QJsonObject request; const char* message; };
    // Each row reads only "message" from the reply; 70000 lies above the 16-bit port range, and 77
    // was never added in this fresh world.
    const std::vector<Row> rows{
        {"no proxy", obj({{"@type", "addProxy"}}), "Proxy must be non-empty"},
        {"no server", obj({{"@type", "addProxy"}, {"proxy", socks("", 1080)}}), "Server name can't be empty"},
        {"bad port", obj({{"@type", "addProxy"}, {"proxy", socks("h", 70000)}}), "Wrong port number"},
        {"unknown id", obj({{"@type", "enableProxy"}, {"proxy_id", 77}}), "Unknown proxy identifier"},
    };
    const qint32 c = h->createClient();
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(h->request(c, row.request).value("message").toString(), row.message);
    }
}

} // namespace
