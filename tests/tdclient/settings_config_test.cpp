/*
 * Tests for the stores behind proxy and API credentials. SecretStore seals values under a key file
 * that only its owner may access, and ProxyConfig and ApiCredentialsConfig save plain fields to
 * Preferences and secrets to the SecretStore, then load both back. Each test gets a fresh
 * temporary folder with prefs.json and a secrets folder. everythingOnDisk joins the bytes of every
 * file there, so a secret missing from them was never written in the clear. Tables cover proxy
 * usability, the TDLib proxy objects ProxyConfig builds and matches, and each stored form of the
 * API id.
 */
#include "platform/preferences.h"
#include "settings/api_credentials_config.h"
#include "settings/proxy_config.h"
#include "settings/secret_store.h"

#include <gmock/gmock.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QJsonObject>
#include <QTemporaryDir>

using Json = QJsonObject;

class SettingsConfigTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(_tmp.isValid()); }
    QString path(const QString& name) const { return _tmp.path() + "/" + name; }
    // Every byte the stores wrote, to prove a secret is nowhere in the clear.
    QByteArray everythingOnDisk()
    {
        _prefs.flush();
        QByteArray all;
        // QDir::Hidden includes dot files and Subdirectories reaches secrets/, so the key file and
        // sealed values are scanned too; files that cannot be opened are skipped.
        QDirIterator it(_tmp.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile f(it.next());
            if (f.open(QIODevice::ReadOnly)) {
                all += f.readAll();
            }
        }
        return all;
    }

    QTemporaryDir _tmp;
    // Declared after _tmp so that path() sees the folder already created; both stores are built
    // before SetUp's check runs.
    Preferences _prefs{path("prefs.json")};
    SecretStore _secrets{path("secrets")};
};

TEST_F(SettingsConfigTest, SecretStoreSealsValuesUnderAnOwnerOnlyKey)
{
    ASSERT_TRUE(_secrets.write("kelm.proxy.password", "hunter2-secret"));
    EXPECT_EQ(_secrets.read("kelm.proxy.password"), QString("hunter2-secret"));
    EXPECT_FALSE(_secrets.read("missing").has_value());
    // The plain value must appear in no file, the key file included.
    EXPECT_FALSE(everythingOnDisk().contains("hunter2-secret"));
    const auto others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther
                        | QFileDevice::WriteOther | QFileDevice::ExeOther;
    // Neither the key file nor its folder may grant any group or other permission bit.
    EXPECT_FALSE(QFile::permissions(path("secrets/store.key")) & others);
    EXPECT_FALSE(QFile::permissions(path("secrets")) & others);

    // A store with another key (another user's, or a lost key file) cannot open the value.
    QFile::remove(path("secrets/store.key"));
    // A write after the key file is removed still succeeds, yet the earlier value then reads as
    // absent: a sealed value opens only under the key it was sealed with.
    ASSERT_TRUE(_secrets.write("other", "v"));
    EXPECT_FALSE(_secrets.read("kelm.proxy.password").has_value());
    // remove reports true for an existing key, and the value is gone afterwards.
    EXPECT_TRUE(_secrets.remove("other"));
    EXPECT_FALSE(_secrets.read("other").has_value());
}

TEST_F(SettingsConfigTest, ProxyConfigRoundTripKeepsCredentialsOutOfThePreferences)
{
    // With nothing stored, a load gives socks5, port 0, and neither configured nor enabled, so it
    // is not usable.
    const ProxyConfig fresh = ProxyConfig::loadFrom(_prefs, _secrets);
    EXPECT_FALSE(fresh.configured);
    EXPECT_FALSE(fresh.enabled);
    EXPECT_EQ(fresh.type, "socks5");
    EXPECT_EQ(fresh.port, 0);
    EXPECT_FALSE(fresh.isUsable());

    ProxyConfig saved;
    saved.enabled = true;
    saved.type = "mtproto";
    saved.server = "  proxy.example.org ";
    saved.port = 443;
    saved.username = "u";
    saved.password = "p4ss-secret";
    saved.secret = "ee00secret-value";
    ASSERT_TRUE(saved.saveTo(_prefs, _secrets));
    // The server is trimmed on save, while the password and the secret reach only the SecretStore.
    EXPECT_EQ(_prefs.getString("kelm.proxy.server"), QString("proxy.example.org"));
    const QByteArray disk = everythingOnDisk();
    EXPECT_FALSE(disk.contains("p4ss-secret"));
    EXPECT_FALSE(disk.contains("ee00secret-value"));

    ProxyConfig loaded = ProxyConfig::loadFrom(_prefs, _secrets);
    // A loaded config equals the saved one except that configured becomes true and the server
    // comes back trimmed.
    ProxyConfig expected = saved;
    expected.configured = true;
    expected.server = "proxy.example.org";
    EXPECT_EQ(loaded, expected);

    // disableIn clears enabled but keeps the server and the sealed secret, so the config still
    // counts as configured.
    ProxyConfig::disableIn(_prefs, _secrets);
    loaded = ProxyConfig::loadFrom(_prefs, _secrets);
    EXPECT_TRUE(loaded.configured);
    EXPECT_FALSE(loaded.enabled);
    EXPECT_EQ(loaded.server, "proxy.example.org");
    EXPECT_EQ(loaded.secret, "ee00secret-value");
}

TEST_F(SettingsConfigTest, PlainCredentialsOfOlderBuildsAreReadThenMovedOnSave)
{
    // Preferences under the dravit prefix and a plain kelm.proxy.password still load as a
    // configured, usable proxy; port 1 is enough.
    _prefs.setBool("dravit.proxy.enabled", true);
    _prefs.setString("dravit.proxy.server", "h");
    _prefs.setInt("dravit.proxy.port", 1);
    _prefs.setString("kelm.proxy.password", "old-plain");
    ProxyConfig c = ProxyConfig::loadFrom(_prefs, _secrets);
    EXPECT_TRUE(c.configured);
    EXPECT_TRUE(c.isUsable());
    EXPECT_EQ(c.password, "old-plain");
    // Saving moves the password into the SecretStore and deletes the plain key, yet the next load
    // still returns it.
    ASSERT_TRUE(c.saveTo(_prefs, _secrets));
    EXPECT_FALSE(_prefs.contains("kelm.proxy.password"));
    EXPECT_FALSE(everythingOnDisk().contains("old-plain"));
    EXPECT_EQ(ProxyConfig::loadFrom(_prefs, _secrets).password, "old-plain");
}

TEST_F(SettingsConfigTest, ProxyUsability)
{
    struct Row {
        const char* name;
        bool enabled;
        QString server;
        qint64 port;
        bool usable;
    };
    // Each failing row breaks one condition: a server that is blank after trimming, port 0, or
    // enabled off.
    for (const Row& row : std::vector<Row>{{"usable", true, "h", 1, true},
                                           {"blank server", true, "   ", 1080, false},
                                           {"port 0", true, "h", 0, false},
                                           {"disabled", false, "h", 1080, false}}) {
        SCOPED_TRACE(row.name);
        ProxyConfig c;
        c.enabled = row.enabled;
        c.server = row.server;
        c.port = row.port;
        EXPECT_EQ(c.isUsable(), row.usable);
    }
}

TEST_F(SettingsConfigTest, TdlibFormsAndMatching)
{
    ProxyConfig http;
    http.type = "http";
    http.server = " h ";
    http.port = 8080;
    http.username = "u";
    http.password = "p";
    // tdProxy trims the server and nests the type object; for http the type also carries http_only
    // set to false.
    EXPECT_EQ(http.tdProxy(), (Json{{"@type", "proxy"}, {"server", "h"}, {"port", 8080},
                                    {"type", Json{{"@type", "proxyTypeHttp"}, {"username", "u"}, {"password", "p"}, {"http_only", false}}}}));
    EXPECT_EQ(http.addProxyRequest(), (Json{{"@type", "addProxy"}, {"proxy", http.tdProxy()}, {"enable", true}}));

    // socks and mt copy http's server, port and credentials, changing only the type and, for mt,
    // the secret.
    ProxyConfig socks = http;
    socks.type = "socks5";
    ProxyConfig mt = http;
    mt.type = "mtproto";
    mt.secret = "s";
    const Json socksType{{"@type", "proxyTypeSocks5"}, {"username", "u"}, {"password", "p"}};
    struct Row {
        const char* name;
        const ProxyConfig* config;
        Json tdProxy;
        bool matches;
    };
    // A TDLib proxy matches whether its fields are flat or nested under "proxy". Server, port and
    // the type's "@type" must agree; socks5 also compares username and password, while mtproto
    // compares only the secret. A proxy with only an id matches nothing.
    const std::vector<Row> rows = {
        {"flat socks", &socks, Json{{"id", 1}, {"server", "h"}, {"port", 8080}, {"type", socksType}}, true},
        {"nested socks", &socks, Json{{"id", 1}, {"proxy", Json{{"server", "h"}, {"port", 8080}, {"type", socksType}}}}, true},
        {"socks against http type", &socks, Json{{"server", "h"}, {"port", 8080}, {"type", http.tdType()}}, false},
        {"other user name", &socks,
         Json{{"server", "h"}, {"port", 8080}, {"type", Json{{"@type", "proxyTypeSocks5"}, {"username", "x"}, {"password", "p"}}}}, false},
        {"other port", &socks, Json{{"server", "h"}, {"port", 8081}, {"type", socksType}}, false},
        {"mtproto ignores user", &mt,
         Json{{"server", "h"}, {"port", 8080}, {"type", Json{{"@type", "proxyTypeMtproto"}, {"secret", "s"}}}}, true},
        {"mtproto other secret", &mt,
         Json{{"server", "h"}, {"port", 8080}, {"type", Json{{"@type", "proxyTypeMtproto"}, {"secret", "t"}}}}, false},
        {"missing fields", &socks, Json{{"id", 1}}, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(row.config->matchesTdProxy(row.tdProxy), row.matches);
    }
}

TEST_F(SettingsConfigTest, ApiCredentialsReadEveryStoredForm)
{
    struct Row {
        const char* name;
        std::function<void(Preferences&)> store;
        ApiCredentialsConfig expected;
        bool usable;
    };
    // An id stored as an integer or as decimal text reads the same; empty or non-numeric text
    // gives 0. A hash of only spaces comes back as stored but leaves the credentials unusable.
    const std::vector<Row> rows = {
        {"nothing stored", [](Preferences&) {}, {false, 0, ""}, false},
        {"id as integer", [](Preferences& p) { p.setBool("kelm.api_credentials.enabled", true); p.setInt("kelm.api_credentials.api_id", 12345); p.setString("kelm.api_credentials.api_hash", "h"); }, {true, 12345, "h"}, true},
        {"id as text", [](Preferences& p) { p.setString("kelm.api_credentials.api_id", "12345"); }, {false, 12345, ""}, false},
        {"empty id text", [](Preferences& p) { p.setString("kelm.api_credentials.api_id", ""); }, {false, 0, ""}, false},
        {"letters", [](Preferences& p) { p.setString("kelm.api_credentials.api_id", "abc"); }, {false, 0, ""}, false},
        {"blank hash", [](Preferences& p) { p.setBool("kelm.api_credentials.enabled", true); p.setInt("kelm.api_credentials.api_id", 42); p.setString("kelm.api_credentials.api_hash", "   "); }, {true, 42, "   "}, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Preferences are cleared for each row so one row's keys do not reach the next; the
        // SecretStore is not cleared.
        _prefs.clear();
        row.store(_prefs);
        const ApiCredentialsConfig c = ApiCredentialsConfig::fromPrefs(_prefs, _secrets);
        EXPECT_EQ(c.enabled, row.expected.enabled);
        EXPECT_EQ(c.apiId, row.expected.apiId);
        EXPECT_EQ(c.apiHash, row.expected.apiHash);
        EXPECT_EQ(c.isUsable(), row.usable);
    }
}

TEST_F(SettingsConfigTest, ApiHashIsSealedOnSave)
{
    ApiCredentialsConfig c{true, 42, "  a-hash-secret  "};
    // Saving seals the hash and stores the id as the text "42"; the hash comes back without its
    // surrounding spaces.
    ASSERT_TRUE(c.saveTo(_prefs, _secrets));
    EXPECT_EQ(_prefs.getString("kelm.api_credentials.api_id"), QString("42"));
    EXPECT_FALSE(everythingOnDisk().contains("a-hash-secret"));
    const ApiCredentialsConfig read = ApiCredentialsConfig::fromPrefs(_prefs, _secrets);
    EXPECT_EQ(read.apiHash, "a-hash-secret");
    EXPECT_TRUE(read.isUsable());
    ApiCredentialsConfig off{false, 0, ""};
    // A disabled config with id 0 saves an empty id text, which reads back as 0.
    ASSERT_TRUE(off.saveTo(_prefs, _secrets));
    EXPECT_EQ(_prefs.getString("kelm.api_credentials.api_id"), QString(""));
    EXPECT_EQ(ApiCredentialsConfig::fromPrefs(_prefs, _secrets).apiId, 0);
}
