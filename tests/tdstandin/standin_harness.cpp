/*
 * Wraps the TdBindings C interface for tests. Requests are sent as compact JSON; asynchronous
 * replies and updates are pulled one at a time by pump into a shared buffer. waitFor scans that
 * buffer for a client's matching object, pumping more until a deadline, and removes only the
 * object it returns, so objects for other waits stay queued. request tags each call with a fresh
 * "@extra" string and waits for its echo, and signIn chains such requests through the
 * authorization steps. Each client gets its own temporary database folder, kept for the harness's
 * lifetime.
 */
#include "standin_harness.h"

#include "support/test_paths.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>

#include <chrono>

// Opens the shared library at the given path; every call below goes through it.
StandinHarness::StandinHarness(const QString& library)
    : td(TdBindings::open(library))
{
}

QString StandinHarness::standinPath()
{
    return TestPaths::libDir() + QStringLiteral("/libtdstandin.so");
}

QString StandinHarness::fixture(const QString& name)
{
    return TestPaths::sourceDir() + QStringLiteral("/support/tdstandin/fixtures/") + name;
}

QJsonObject StandinHarness::execute(const QJsonObject& request) const
{
    // A missing reply gives an empty object, so callers reading a field get a default value rather
    // than an error.
    const auto reply = td->execute(QJsonDocument(request).toJson(QJsonDocument::Compact));
    return reply ? QJsonDocument::fromJson(*reply).object() : QJsonObject();
}

qint32 StandinHarness::createClient() const
{
    return td->createClientId();
}

void StandinHarness::send(qint32 client, const QJsonObject& request) const
{
    td->send(client, QJsonDocument(request).toJson(QJsonDocument::Compact));
}

bool StandinHarness::pump(double timeout)
{
    // Blocks up to timeout seconds for one object; a null pointer means nothing arrived in time.
    const char* text = td->receiveFunction()(timeout);
    if (!text)
        return false;
    // Text that is not a JSON object is buffered as an empty object, which no client id ever
    // matches.
    _buffer.push_back(QJsonDocument::fromJson(QByteArray(text)).object());
    return true;
}

QJsonObject StandinHarness::waitFor(qint32 client, const std::function<bool(const QJsonObject&)>& match, double timeout)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(qint64(timeout * 1000));
    // Kept across pumps so objects already checked are not tested again; each pump appends to the
    // end.
    size_t scanned = 0;
    for (;;) {
        for (; scanned < _buffer.size(); ++scanned) {
            const QJsonObject& o = _buffer[scanned];
            // Objects from other clients and non-matching ones are left in place for later waits.
            if (o.value(QStringLiteral("@client_id")).toInt() == client && match(o)) {
                QJsonObject found = o;
                // Only the match is removed, so the buffer keeps arrival order for the rest.
                _buffer.erase(_buffer.begin() + qsizetype(scanned));
                return found;
            }
        }
        const double left = std::chrono::duration<double>(deadline - std::chrono::steady_clock::now()).count();
        // Time-out returns an empty object, which callers see as a missing reply.
        if (left <= 0)
            return {};
        // Waits at most half a second per pump and never past the deadline: at 4.8 s into a 5 s
        // wait, pump gets 0.2 s.
        pump(std::min(left, 0.5));
    }
}

QJsonObject StandinHarness::request(qint32 client, QJsonObject request, double timeout)
{
    // A counter makes each tag unique per harness, e.g. "h_1" then "h_2", so a late reply to one
    // request never matches another.
    const QString extra = QStringLiteral("h_%1").arg(++_extra);
    request.insert(QStringLiteral("@extra"), extra);
    send(client, request);
    // The reply is recognised only by its echoed tag, whatever its type, errors included.
    return waitFor(client, [&](const QJsonObject& o) { return o.value(QStringLiteral("@extra")).toString() == extra; }, timeout);
}

QJsonObject StandinHarness::waitForUpdate(qint32 client, const QString& type, double timeout)
{
    return waitFor(client, [&](const QJsonObject& o) {
        // Replies carry "@extra", so excluding it keeps a request's reply from being taken for an
        // update.
        return !o.contains(QStringLiteral("@extra")) && o.value(QStringLiteral("@type")).toString() == type;
    }, timeout);
}

QString StandinHarness::waitForAuthState(qint32 client, const QString& type, double timeout)
{
    const QJsonObject u = waitFor(client, [&](const QJsonObject& o) {
        return o.value(QStringLiteral("@type")).toString() == QLatin1String("updateAuthorizationState")
            && o.value(QStringLiteral("authorization_state")).toObject().value(QStringLiteral("@type")).toString() == type;
    }, timeout);
    // On time-out this reads from an empty object and returns an empty string, which differs from
    // the requested type.
    return u.value(QStringLiteral("authorization_state")).toObject().value(QStringLiteral("@type")).toString();
}

std::vector<QJsonObject> StandinHarness::drain(double quiet)
{
    // Stops after the first pump that waits quiet seconds with nothing arriving.
    while (pump(quiet)) {
    }
    // Objects buffered before the call come first, then the new ones, for every client.
    std::vector<QJsonObject> out(_buffer.begin(), _buffer.end());
    _buffer.clear();
    return out;
}

void StandinHarness::resetWith(const QString& fixtureName)
{
    execute({{QStringLiteral("@type"), QStringLiteral("kelmStandinReset")}});
    if (!fixtureName.isEmpty())
        execute({{QStringLiteral("@type"), QStringLiteral("kelmStandinLoadFixture")}, {QStringLiteral("path"), fixture(fixtureName)}});
    execute({{QStringLiteral("@type"), QStringLiteral("kelmStandinSetTiming")}, {QStringLiteral("download_step_ms"), 5},
             {QStringLiteral("send_delay_ms"), 5}, {QStringLiteral("close_delay_ms"), 5}});
    // Anything buffered before the reset belongs to the old world and is dropped.
    _buffer.clear();
}

QJsonArray StandinHarness::schemaViolations() const
{
    return execute({{QStringLiteral("@type"), QStringLiteral("kelmStandinGetSchemaViolations")}})
        .value(QStringLiteral("violations")).toArray();
}

QString StandinHarness::databaseDir(qint32 client)
{
    // The same client always gets the same folder, so a later parameters request reuses the
    // database written earlier.
    auto it = _dirByClient.find(client);
    if (it != _dirByClient.end())
        return it->second;
    // The harness owns each folder, so it exists until the harness is destroyed.
    _dirs.push_back(std::make_unique<QTemporaryDir>());
    return _dirByClient[client] = _dirs.back()->path();
}

// Enables every database so that the binlog written by import or sign-in is used.
QJsonObject parametersRequest(const QString& dir)
{
    return {{QStringLiteral("@type"), QStringLiteral("setTdlibParameters")},
            {QStringLiteral("use_test_dc"), false},
            {QStringLiteral("database_directory"), dir},
            {QStringLiteral("files_directory"), dir + QStringLiteral("/files")},
            {QStringLiteral("use_file_database"), true},
            {QStringLiteral("use_chat_info_database"), true},
            {QStringLiteral("use_message_database"), true},
            {QStringLiteral("use_secret_chats"), true},
            {QStringLiteral("api_id"), 12345},
            {QStringLiteral("api_hash"), QStringLiteral("0123456789abcdef0123456789abcdef")},
            {QStringLiteral("system_language_code"), QStringLiteral("en")},
            {QStringLiteral("device_model"), QStringLiteral("Desktop")},
            {QStringLiteral("system_version"), QStringLiteral("linux")},
            {QStringLiteral("application_version"), QStringLiteral("1.0")}};
}

QString StandinHarness::signIn(qint32 client, const QString& phone, const QString& code, const QString& password)
{
    auto state = [](const QJsonObject& o) { return o.value(QStringLiteral("@type")).toString(); };
    request(client, {{QStringLiteral("@type"), QStringLiteral("getOption")}, {QStringLiteral("name"), QStringLiteral("version")}});
    request(client, parametersRequest(databaseDir(client)));
    // Each step is decided from the reported state rather than assumed, so an imported session
    // already ready skips phone and code.
    QString s = state(request(client, {{QStringLiteral("@type"), QStringLiteral("getAuthorizationState")}}));
    // Phone and code are sent only while waiting for a phone number; their replies are not
    // checked.
    if (s == QLatin1String("authorizationStateWaitPhoneNumber")) {
        request(client, {{QStringLiteral("@type"), QStringLiteral("setAuthenticationPhoneNumber")}, {QStringLiteral("phone_number"), phone}});
        request(client, {{QStringLiteral("@type"), QStringLiteral("checkAuthenticationCode")}, {QStringLiteral("code"), code}});
        s = state(request(client, {{QStringLiteral("@type"), QStringLiteral("getAuthorizationState")}}));
    }
    // The password step runs only when the state after the code asks for it.
    if (s == QLatin1String("authorizationStateWaitPassword")) {
        request(client, {{QStringLiteral("@type"), QStringLiteral("checkAuthenticationPassword")}, {QStringLiteral("password"), password}});
        s = state(request(client, {{QStringLiteral("@type"), QStringLiteral("getAuthorizationState")}}));
    }
    // Returns whatever type the last state query gave, e.g. an earlier waiting state, or empty if
    // that request timed out.
    return s;
}
