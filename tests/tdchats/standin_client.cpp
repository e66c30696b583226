#include "standin_client.h"

#include "support/test_paths.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QJsonDocument>

#include <optional>


namespace {

// Shared between run and the await coroutine: finished is set whether or not the task threw, and
// object stays empty when it threw.
struct Reply {
    bool finished = false;
    std::optional<QJsonObject> object;
};

// Catches every exception from the task, so a failed query becomes an empty reply rather than
// propagating.
QCoro::Task<void> await(QCoro::Task<QJsonObject> task, std::shared_ptr<Reply> out)
{
    try {
        out->object = co_await task;
    } catch (...) {
    }
    // Set after the try block so that run's wait ends on failure as well as on success.
    out->finished = true;
}

std::optional<QJsonObject> run(QCoro::Task<QJsonObject> task)
{
    // Shared ownership keeps the reply alive for the coroutine even if waitFor gives up and run
    // returns first.
    auto out = std::make_shared<Reply>();
    await(std::move(task), out);
    // waitFor's result is ignored; if it gives up before the task finishes, object is still empty
    // and run returns no reply.
    waitFor([&] { return out->finished; });
    return out->object;
}

// Flips started only after client.start() completes, which lets SetUp poll for it.
QCoro::Task<void> startClient(TdClient& client, bool& started)
{
    co_await client.start();
    started = true;
}

// An absent reply gives an empty string, which matches no state, so the waits in signIn keep
// polling.
QString authState(const std::optional<QJsonObject>& reply)
{
    return reply ? reply->value(QStringLiteral("@type")).toString() : QString();
}

} // namespace

void StandinClientTest::SetUp()
{
    ASSERT_TRUE(_tmp.isValid());
    // Options receive raw pointers to these stores, so the fixture owns them and they must outlive
    // _client.
    _prefs = std::make_unique<Preferences>(_tmp.filePath(QStringLiteral("prefs.json")));
    _secrets = std::make_unique<SecretStore>(_tmp.filePath(QStringLiteral("secrets")));
    TdClient::Options options;
    options.library = TestPaths::libDir() + QStringLiteral("/libtdstandin.so");
    options.prefs = _prefs.get();
    options.secrets = _secrets.get();
    options.baseDirectory = _tmp.filePath(QStringLiteral("support"));
    options.timers = _clock;
    _client = std::make_unique<TdClient>(options);
    control({{"@type", "kelmStandinReset"}});
    const QJsonObject loaded = control(
        {{"@type", "kelmStandinLoadFixture"},
         {"path", TestPaths::sourceDir() + QStringLiteral("/tdchats/fixtures/world/downloads.json")}});
    // control turns a missing reply into an empty object, so that case also fails here, and the
    // reply is printed.
    ASSERT_EQ(loaded.value("@type").toString(), QStringLiteral("ok")) << QJsonDocument(loaded).toJson().toStdString();
    bool started = false;
    startClient(*_client, started);
    ASSERT_TRUE(waitFor([&] { return started; }));
    ASSERT_TRUE(signIn(0, QStringLiteral("+15550001001"), QStringLiteral("12345")));
}

void StandinClientTest::TearDown()
{
    // Violations are read before _client.reset(), because control goes through the client.
    const QJsonObject log = control({{"@type", "kelmStandinGetSchemaViolations"}});
    const QJsonArray violations = log.value("violations").toArray();
    EXPECT_TRUE(violations.isEmpty()) << QJsonDocument(violations).toJson().toStdString();
    _client.reset();
}

QJsonObject StandinClientTest::control(const QJsonObject& request)
{
    // An empty optional from execute becomes an empty object, so callers check "@type" instead of
    // an optional.
    return _client->execute(request).value_or(QJsonObject());
}

bool StandinClientTest::signIn(int slot, const QString& phone, const QString& code)
{
    // A slot without a client id fails at once, before any query.
    const auto clientId = _client->clientId(slot);
    if (!clientId) {
        return false;
    }
    const QJsonObject getState{{"@type", "getAuthorizationState"}};
    // The client receives its parameters from the routing as soon as it asks for them.
    if (!waitFor([&] {
            return authState(run(_client->queryTo(getState, *clientId))) == QLatin1String("authorizationStateWaitPhoneNumber");
        })) {
        return false;
    }
    // The replies to these two steps are not checked; only the later wait for
    // authorizationStateReady decides success.
    run(_client->queryTo({{"@type", "setAuthenticationPhoneNumber"}, {"phone_number", phone}}, *clientId));
    run(_client->queryTo({{"@type", "checkAuthenticationCode"}, {"code", code}}, *clientId));
    return waitFor([&] {
        return authState(run(_client->queryTo(getState, *clientId))) == QLatin1String("authorizationStateReady");
    });
}

int StandinClientTest::addSignedInSlot(const QString& phone, const QString& code)
{
    const int slot = _client->addSlot();
    // EXPECT, not ASSERT, so a failed sign-in marks the test failed but the slot is still
    // returned.
    EXPECT_TRUE(signIn(slot, phone, code));
    return slot;
}

QList<QJsonObject> StandinClientTest::requestsOf(int slot, const QString& type)
{
    // clientId(slot) is dereferenced unchecked, so the slot must exist; entries of other types are
    // dropped and the log's order is kept.
    const QJsonObject log = control({{"@type", "kelmStandinGetRequestLog"}, {"client_id", *_client->clientId(slot)}});
    QList<QJsonObject> out;
    for (const QJsonValue& v : log.value("requests").toArray()) {
        if (v.toObject().value("@type").toString() == type) {
            out.append(v.toObject());
        }
    }
    return out;
}
