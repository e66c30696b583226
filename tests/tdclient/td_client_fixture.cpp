/*
 * Gives each test a TdClient over a scripted library in its own temporary folder, plus helpers
 * that turn coroutines into an Outcome a test can poll. track hands a task to runTracked, which
 * stores either the reply or the kind and text of the caught exception. client() builds the
 * TdClient lazily from the fixture's preferences, secrets and hand-moved timers, so preferences
 * can be written first. deliver and settle push objects into the scripted library and wait until
 * the started client has routed them.
 */
#include "td_client_fixture.h"

#include "tdlib/td_bindings.h"

namespace {

// The Outcome is shared with the caller so it outlives the test's copy; a task that ends without
// suspending marks it finished before track returns, which the not-yet-active tests rely on.
QCoro::Task<void> runTracked(QCoro::Task<QJsonObject> task, std::shared_ptr<Outcome> out)
{
    try {
        out->reply = co_await task;
    } catch (const TdError& e) {
        out->errorKind = "TdError";
        out->errorText = e.what();
        out->errorCode = e.code();
        out->errorMessage = e.message();
    } catch (const TdTimeoutError& e) {
        out->errorKind = "TdTimeoutError";
        out->errorText = e.what();
    } catch (const TdStateError& e) {
        out->errorKind = "TdStateError";
        out->errorText = e.what();
    } catch (const std::exception& e) {
        out->errorKind = "other";
        out->errorText = e.what();
    }
    out->finished = true;
}

// Lets void tasks reuse the same tracking path; on success reply holds an empty object.
QCoro::Task<QJsonObject> asObject(QCoro::Task<void> task)
{
    co_await task;
    co_return QJsonObject();
}

} // namespace

std::shared_ptr<Outcome> track(QCoro::Task<QJsonObject> task)
{
    auto out = std::make_shared<Outcome>();
    runTracked(std::move(task), out);
    return out;
}

std::shared_ptr<Outcome> track(QCoro::Task<void> task)
{
    return track(asObject(std::move(task)));
}

void TdClientFixture::SetUp()
{
    ASSERT_TRUE(_tmp.isValid());
    _td.reset();
    _prefs = std::make_unique<Preferences>(dir(QStringLiteral("prefs.json")));
    _secrets = std::make_unique<SecretStore>(dir(QStringLiteral("secrets")));
}

// Destroys the client while the scripted library, preferences and secrets still exist; members are
// destroyed in reverse order, so _td would otherwise go before _client.
void TdClientFixture::TearDown()
{
    _client.reset();
}

QString TdClientFixture::dir(const QString& relative) const
{
    // For example dir("prefs.json") gives "<tmp>/prefs.json", and an empty argument gives the
    // folder itself.
    return relative.isEmpty() ? _tmp.path() : _tmp.path() + QLatin1Char('/') + relative;
}

TdClient& TdClientFixture::client()
{
    if (!_client) {
        TdClient::Options options;
        options.library = ScriptedTd::libraryPath();
        options.prefs = _prefs.get();
        options.secrets = _secrets.get();
        options.baseDirectory = dir();
        options.timers = _timers;
        _client = std::make_unique<TdClient>(options);
    }
    return *_client;
}

TdClient& TdClientFixture::started()
{
    // With the scripted library start is expected to finish within this call; if it does not, the
    // failure shows the error text.
    auto done = track(client().start());
    EXPECT_TRUE(done->finished) << done->errorText;
    return *_client;
}

void TdClientFixture::deliver(const QJsonObject& object)
{
    _td.push(object);
    settle();
}

void TdClientFixture::settle()
{
    // A marker pushed behind everything else: once it reaches the stream, so has all before it.
    static int counter = 0;
    // The counter gives each marker a unique name, so a marker from an earlier settle cannot end
    // this wait.
    const QString marker = QStringLiteral("settle_%1").arg(++counter);
    const int32_t active = _client->activeClientId();
    ASSERT_NE(active, 0) << "settle needs a started client";
    bool seen = false;
    TdSubscription probe = _client->subscribe([&](const QJsonObject& o) {
        if (o.value(QStringLiteral("name")).toString() == marker) {
            seen = true;
        }
    });
    _td.push(QJsonObject{{"@type", "updateOption"}, {"name", marker}, {"@client_id", active}});
    ASSERT_TRUE(waitFor([&] { return seen; })) << "the receive worker did not hand the marker over";
}
