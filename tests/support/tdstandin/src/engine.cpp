/*
 * Runs the emulated service behind the C entry points. A td_send request reaches handle(), which
 * parses, logs and schema-checks it, then answers through a planted fault, a registered handler or
 * the real library's synchronous execute. Answers and updates are queued as compact JSON strings
 * tagged with "@client_id". A client's output waits in its own buffer until its first request
 * starts it, then joins the shared queue that receive drains. Scheduled tasks live in a
 * time-ordered multimap and run only from receive, under the same mutex as send and execute, so
 * handlers and tasks never run at the same time.
 */
#include "engine.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>

namespace TdStandin {

namespace {
// Backing storage for the pointer execute returns. Being thread_local, the pointer stays valid
// until the same thread calls execute again.
thread_local std::string t_executeResult;

std::string encode(const QJsonObject& o)
{
    return QJsonDocument(o).toJson(QJsonDocument::Compact).toStdString();
}
} // namespace

// The success answer every control request and several handlers return: an object whose only field
// is "@type" set to "ok".
QJsonObject ok()
{
    return QJsonObject{{QStringLiteral("@type"), QStringLiteral("ok")}};
}

// Builds TDLib's error shape. The code is stored as a JSON number and the message as given, for
// example {"@type":"error","code":400,"message":"Chat not found"}.
QJsonObject errorObject(int code, const QString& message)
{
    return QJsonObject{{QStringLiteral("@type"), QStringLiteral("error")}, {QStringLiteral("code"), code},
                       {QStringLiteral("message"), message}};
}

// Gives the same two refusals as the fallback path in handle: 400 while setTdlibParameters has not
// been applied, then 401 until the client is ready. The caller must return at once on false,
// because the error reply has already been queued.
bool requireReady(Engine& e, ClientState& c, const Request& r)
{
    if (!c.parametersSet) {
        e.replyError(c, r, 400, QStringLiteral("Initialization parameters are needed: call setTdlibParameters first"));
        return false;
    }
    if (!c.isReady()) {
        e.replyError(c, r, 401, QStringLiteral("Unauthorized"));
        return false;
    }
    return true;
}

// A function-local static, so the engine is built on the first call from any entry point and
// handlers are registered exactly once.
Engine& Engine::shared()
{
    static Engine engine;
    return engine;
}

Engine::Engine()
{
    // Each register function fills the shared name-to-handler map; a name registered twice keeps
    // the later function.
    registerAuthHandlers(_handlers);
    registerChatHandlers(_handlers);
    registerMessageHandlers(_handlers);
    registerFileHandlers(_handlers);
    registerProxyHandlers(_handlers);
    registerMiscHandlers(_handlers);
}

// Ids start at 1 and only grow; 0 stays free for "any client" in faults and for execute's schema
// reports. The client is not started here, so nothing is queued for it until its first request.
qint32 Engine::createClient()
{
    std::lock_guard lock(_mutex);
    const qint32 id = ++_lastClientId;
    ClientState& c = _clients[id];
    c.id = id;
    c.authState = QJsonObject{{QStringLiteral("@type"), QStringLiteral("authorizationStateWaitTdlibParameters")}};
    return id;
}

ClientState* Engine::client(qint32 id)
{
    auto it = _clients.find(id);
    return it == _clients.end() ? nullptr : &it->second;
}

// Closed clients are skipped, so forced log-outs and resets stop a client from receiving
// account-wide updates.
std::vector<ClientState*> Engine::readyClientsOf(int account)
{
    std::vector<ClientState*> out;
    for (auto& [id, c] : _clients)
        if (!c.closed && c.account == account && c.isReady())
            out.push_back(&c);
    return out;
}

// setClock stores both values, so with the clock frozen the fixed time wins. Otherwise the offset
// shifts the real clock: with a real clock of 5000 and unix_time 2000 the offset is -3000, and 10
// s later this returns 2010.
qint64 Engine::unixTime() const
{
    if (clockFrozen)
        return frozenTime;
    return QDateTime::currentSecsSinceEpoch() + clockOffset;
}

void Engine::recordProblem(qint32 clientId, const QString& function, const QString& direction, const SchemaProblem& p)
{
    problems.append(QJsonObject{{QStringLiteral("client_id"), clientId},
                                {QStringLiteral("function"), function},
                                {QStringLiteral("direction"), direction},
                                {QStringLiteral("path"), p.path},
                                {QStringLiteral("problem"), p.problem}});
}

// Runs the whole request under the mutex and then wakes a waiting receive, since handling may have
// queued output or tasks.
void Engine::send(qint32 clientId, const char* text)
{
    std::lock_guard lock(_mutex);
    ClientState* c = client(clientId);
    if (!c)
        return; // TDLib drops requests to client ids it never created
    // A null request becomes an empty string, which fails to parse and is answered with the 400
    // parse error.
    handle(*c, QByteArray(text ? text : ""));
    _wake.notify_all();
}

// started is set first, so the option and authorization-state updates go straight to the shared
// queue. Output buffered before the start is appended after them, so a client always sees these
// updates before anything else.
void Engine::start(ClientState& c)
{
    c.started = true;
    auto option = [&](const char* name, const char* value) {
        QJsonObject v{{QStringLiteral("@type"), QStringLiteral("optionValueString")}, {QStringLiteral("value"), QLatin1String(value)}};
        c.options[QLatin1String(name)] = v;
        update(c, QJsonObject{{QStringLiteral("@type"), QStringLiteral("updateOption")},
                              {QStringLiteral("name"), QLatin1String(name)}, {QStringLiteral("value"), v}});
    };
    option("version", "1.8.65");
    option("commit_hash", "GITDIR-NOTFOUND");
    update(c, QJsonObject{{QStringLiteral("@type"), QStringLiteral("updateAuthorizationState")},
                          {QStringLiteral("authorization_state"), c.authState}});
    for (auto& s : c.beforeStart)
        _out.push_back(std::move(s));
    c.beforeStart.clear();
}

// Order matters. The start comes first so the initial updates precede the reply. A closed client
// only gets "Request aborted". Schema problems are recorded even when the request is then
// rejected. A planted fault overrides a handler, and the real library is tried only for functions
// with no handler.
void Engine::handle(ClientState& c, const QByteArray& text)
{
    if (!c.started)
        start(c);
    Request r;
    QJsonParseError pe{};
    const QJsonDocument doc = QJsonDocument::fromJson(text, &pe);
    if (pe.error != QJsonParseError::NoError) {
        // Unparsable text is logged as {"raw": text}, so the request log still shows what was
        // sent.
        c.requestLog.append(QJsonObject{{QStringLiteral("raw"), QString::fromUtf8(text)}});
        reply(c, r, errorObject(400, QStringLiteral("Failed to parse request as JSON object: ") + pe.errorString()));
        return;
    }
    if (!doc.isObject()) {
        reply(c, r, errorObject(400, QStringLiteral("Expected a JSON object")));
        return;
    }
    r.object = doc.object();
    r.type = r.object.value(QStringLiteral("@type")).toString();
    if (r.object.contains(QStringLiteral("@extra"))) {
        r.hasExtra = true;
        r.extra = r.object.value(QStringLiteral("@extra"));
    }
    c.requestLog.append(r.object);
    if (c.closed) {
        replyError(c, r, 500, QStringLiteral("Request aborted"));
        return;
    }
    std::vector<SchemaProblem> found;
    const auto parseError = TdSchema::shared().checkRequest(r.object, found);
    for (const auto& p : found)
        recordProblem(c.id, r.type, QStringLiteral("request"), p);
    if (parseError) {
        replyError(c, r, 400, QStringLiteral("Failed to parse JSON object as TDLib request: ") + *parseError);
        return;
    }
    if (applyFault(c, r))
        return;
    auto h = _handlers.find(r.type);
    if (h != _handlers.end()) {
        h->second(*this, c, r);
        return;
    }
    // Functions TDLib can run synchronously are exact when the real library runs them.
    QJsonObject plain = r.object;
    plain.remove(QStringLiteral("@extra"));
    const char* real = realExecute(encode(plain).c_str());
    if (real) {
        const QJsonObject answer = QJsonDocument::fromJson(QByteArray(real)).object();
        // The real library answers functions it can't run synchronously with this exact message;
        // only then does the request fall through to the readiness checks and the unemulated
        // error.
        const bool notSync = answer.value(QStringLiteral("message")).toString() == QLatin1String("The method can't be executed synchronously");
        if (!notSync) {
            reply(c, r, answer);
            return;
        }
    }
    // Before parameters or sign-in TDLib refuses nearly everything the same way, emulated or not.
    if (!c.parametersSet) {
        replyError(c, r, 400, QStringLiteral("Initialization parameters are needed: call setTdlibParameters first"));
        return;
    }
    if (!c.isReady()) {
        replyError(c, r, 401, QStringLiteral("Unauthorized"));
        return;
    }
    recordProblem(c.id, r.type, QStringLiteral("unemulated"), SchemaProblem{QString(), QStringLiteral("function not emulated")});
    replyError(c, r, 400, QStringLiteral("Method %1 is not emulated by the TDLib stand-in").arg(r.type));
}

// Only the first matching fault is used. clientId 0 matches every client. A positive remaining
// count goes down by one and the fault is removed at 0, while a negative count is never
// decremented and so stays forever. The fault is copied before erase because erase invalidates the
// iterator.
bool Engine::applyFault(ClientState& c, const Request& r)
{
    for (auto it = faults.begin(); it != faults.end(); ++it) {
        if ((it->clientId != 0 && it->clientId != c.id) || it->function != r.type)
            continue;
        const Fault f = *it;
        if (it->remaining > 0 && --it->remaining == 0)
            faults.erase(it);
        // A neverAnswer fault swallows the request: true is returned with nothing queued, so the
        // caller waits forever for the answer.
        if (!f.neverAnswer)
            replyError(c, r, f.code, f.message);
        return true;
    }
    return false;
}

// The schema check runs on the object before "@client_id" is added, and can be turned off by the
// SetOutputChecks control request. The context names the request type for replies and the update
// type for updates.
void Engine::emitObject(ClientState& c, QJsonObject object, const QString& context)
{
    if (checkOutput) {
        std::vector<SchemaProblem> found;
        TdSchema::shared().checkOutput(object, found);
        for (const auto& p : found)
            recordProblem(c.id, context, QStringLiteral("output"), p);
    }
    object.insert(QStringLiteral("@client_id"), c.id);
    std::string json = encode(object);
    if (c.started)
        _out.push_back(std::move(json));
    else
        c.beforeStart.push_back(std::move(json));
}

void Engine::reply(ClientState& c, const Request& r, QJsonObject object)
{
    // "@extra" is copied back unchanged so the caller can match the reply to its request.
    if (r.hasExtra)
        object.insert(QStringLiteral("@extra"), r.extra);
    emitObject(c, std::move(object), r.type);
}

void Engine::replyError(ClientState& c, const Request& r, int code, const QString& message)
{
    reply(c, r, errorObject(code, message));
}

void Engine::update(ClientState& c, QJsonObject object)
{
    const QString type = object.value(QStringLiteral("@type")).toString();
    emitObject(c, std::move(object), type);
}

// Skips both the schema check and the "@client_id" tagging, so the caller passes finished JSON, as
// pushUpdate does.
void Engine::pushRaw(ClientState& c, std::string json)
{
    if (c.started)
        _out.push_back(std::move(json));
    else
        c.beforeStart.push_back(std::move(json));
}

void Engine::setAuthState(ClientState& c, QJsonObject state)
{
    // The state is completed through the schema before it is stored, so later reads of authState
    // and the update carry the filled-in form.
    c.authState = TdSchema::shared().complete(state.value(QStringLiteral("@type")).toString(), state);
    update(c, QJsonObject{{QStringLiteral("@type"), QStringLiteral("updateAuthorizationState")},
                          {QStringLiteral("authorization_state"), c.authState}});
}

// Tasks with the same due time stay in the order they were scheduled, since the multimap inserts
// equal keys after the existing ones. The notify lets a waiting receive shorten its sleep to the
// new due time.
void Engine::schedule(int delayMs, qint32 clientId, Task task)
{
    _tasks.emplace(std::chrono::steady_clock::now() + std::chrono::milliseconds(delayMs),
                   std::make_pair(clientId, std::move(task)));
    _wake.notify_all();
}

void Engine::runDueTasks(std::chrono::steady_clock::time_point now)
{
    while (!_tasks.empty() && _tasks.begin()->first <= now) {
        // The node is extracted before the task runs, so the task can schedule more tasks without
        // invalidating this loop. Tasks of unknown or closed clients are dropped unrun.
        auto node = _tasks.extract(_tasks.begin());
        ClientState* c = client(node.mapped().first);
        if (c && !c->closed)
            node.mapped().second(*this, *c);
    }
}

// A negative timeout counts as 0: due tasks run once and nullptr comes back if nothing is queued.
// The returned text lives in _received and stays valid until the next receive.
const char* Engine::receive(double timeout)
{
    std::unique_lock lock(_mutex);
    const auto deadline = std::chrono::steady_clock::now()
        + std::chrono::microseconds(static_cast<qint64>(std::max(0.0, timeout) * 1e6));
    for (;;) {
        runDueTasks(std::chrono::steady_clock::now());
        if (!_out.empty()) {
            _received = std::move(_out.front());
            _out.pop_front();
            return _received.c_str();
        }
        auto wakeAt = deadline;
        if (!_tasks.empty() && _tasks.begin()->first < wakeAt)
            wakeAt = _tasks.begin()->first;
        if (std::chrono::steady_clock::now() >= deadline)
            return nullptr;
        // Sleeps until the earlier of the deadline and the next task's due time. Send, execute and
        // schedule notify, so new output ends the wait early.
        _wake.wait_until(lock, wakeAt);
    }
}

const char* Engine::execute(const char* text)
{
    const QByteArray bytes(text ? text : "");
    QJsonParseError pe{};
    const QJsonDocument doc = QJsonDocument::fromJson(bytes, &pe);
    // Control requests are recognized by the "kelmStandin" type prefix and run under the mutex.
    // They never reach the real library.
    if (pe.error == QJsonParseError::NoError && doc.isObject()
        && doc.object().value(QStringLiteral("@type")).toString().startsWith(QLatin1String("kelmStandin"))) {
        std::lock_guard lock(_mutex);
        QJsonObject answer = runControl(*this, doc.object());
        if (doc.object().contains(QStringLiteral("@extra")))
            answer.insert(QStringLiteral("@extra"), doc.object().value(QStringLiteral("@extra")));
        t_executeResult = encode(answer);
        _wake.notify_all();
        return t_executeResult.c_str();
    }
    if (pe.error == QJsonParseError::NoError && doc.isObject()) {
        std::vector<SchemaProblem> found;
        // The schema check runs before the lock is taken; problems are then recorded under client
        // id 0, since execute has no client.
        TdSchema::shared().checkRequest(doc.object(), found);
        std::lock_guard lock(_mutex);
        for (const auto& p : found)
            recordProblem(0, doc.object().value(QStringLiteral("@type")).toString(), QStringLiteral("request"), p);
    }
    if (const char* real = realExecute(text ? text : "")) {
        t_executeResult = real;
        return t_executeResult.c_str();
    }
    // The same message the real library gives for asynchronous functions, so callers see one
    // answer whether the library loaded or not.
    t_executeResult = encode(errorObject(400, QStringLiteral("The method can't be executed synchronously")));
    return t_executeResult.c_str();
}

} // namespace TdStandin
