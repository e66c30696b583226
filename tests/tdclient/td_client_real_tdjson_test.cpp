// The client against the real libtdjson, offline, in a temporary data folder.
#include "td_client_fixture.h"

#include "support/test_paths.h"

#include <QFile>

TEST(TdClientRealTdjsonTest, StartReachesWaitPhoneNumberThroughRoutedParameters)
{
    if (!QFile::exists(TestPaths::realTdjson())) {
        GTEST_SKIP() << "libtdjson.so is not installed";
    }
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    Preferences prefs(tmp.path() + "/prefs.json");
    SecretStore secrets(tmp.path() + "/secrets");
    TdClient::Options options;
    options.library = TestPaths::realTdjson();
    options.prefs = &prefs;
    options.secrets = &secrets;
    qputenv("KELM_DATA_DIR", QFile::encodeName(tmp.path())); // the support folder start resolves
    auto client = std::make_unique<TdClient>(options);

    QStringList states;
    auto subscription = client->subscribe([&](const QJsonObject& o) {
        if (o.value("@type").toString() == QLatin1String("updateAuthorizationState")) {
            states.append(o.value("authorization_state").toObject().value("@type").toString());
        }
    });
    auto started = track(client->start());
    ASSERT_TRUE(started->finished) << started->errorText;
    ASSERT_TRUE(waitFor([&] { return states.contains("authorizationStateWaitPhoneNumber"); }, 30000))
        << states.join(", ").toStdString();
    EXPECT_EQ(states.first(), "authorizationStateWaitTdlibParameters");
    EXPECT_TRUE(QFile::exists(tmp.path() + "/tdlib/td.binlog"));

    // A request answered by the real library, matched by its "@extra".
    auto version = track(client->query(QJsonObject{{"@type", "getOption"}, {"name", "version"}}));
    ASSERT_TRUE(waitFor([&] { return version->finished; }, 10000));
    ASSERT_TRUE(version->reply.has_value()) << version->errorText;
    EXPECT_EQ(version->reply->value("value").toString(), "1.8.65");
    // Close TDLib's client before the process ends: its threads must not outlive the library's statics.
    client->send(QJsonObject{{"@type", "close"}});
    ASSERT_TRUE(waitFor([&] { return states.contains("authorizationStateClosed"); }, 30000));
    client.reset(); // the worker stops cleanly
}
