#pragma once

#include "client_state.h"
#include "td_schema.h"
#include "world.h"

#include <QJsonObject>
#include <QJsonValue>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <unordered_map>

namespace TdStandin {

struct Request
{
    QJsonObject object;
    QString type;
    QJsonValue extra;
    bool hasExtra = false;
};

// A fault planted by a control request: the next matching request fails or is never answered.
struct Fault
{
    qint32 clientId = 0; // 0: any client
    QString function;
    int code = 0;
    QString message;
    bool neverAnswer = false;
    int remaining = 1; // -1: for ever
};

struct Timing
{
    int downloadStepMs = 20;
    int downloadSteps = 4;
    int sendDelayMs = 30;
    int closeDelayMs = 10;
};

class Engine;
using Handler = void (*)(Engine&, ClientState&, const Request&);
using Task = std::function<void(Engine&, ClientState&)>;

// The whole emulated service behind the four C functions. One mutex guards everything: td_send
// runs a request to the end under it, td_receive waits on it for output or a due scheduled task.
class Engine
{
public:
    static Engine& shared();

    qint32 createClient();
    void send(qint32 clientId, const char* text);
    const char* receive(double timeout);
    const char* execute(const char* text);

    // For handlers (the mutex is held).
    void reply(ClientState& c, const Request& r, QJsonObject object);
    void replyError(ClientState& c, const Request& r, int code, const QString& message);
    void update(ClientState& c, QJsonObject object);
    void pushRaw(ClientState& c, std::string json); // already has "@client_id"; no checks
    void schedule(int delayMs, qint32 clientId, Task task);
    void setAuthState(ClientState& c, QJsonObject state);
    ClientState* client(qint32 id);
    std::map<qint32, ClientState>& clients() { return _clients; }
    void dropQueuedOutput() { _out.clear(); _tasks.clear(); }
    std::vector<ClientState*> readyClientsOf(int account);
    qint64 unixTime() const;
    void recordProblem(qint32 clientId, const QString& function, const QString& direction, const SchemaProblem& p);

    World world;
    Timing timing;
    std::vector<Fault> faults;
    std::vector<Fault> sendFailures; // function unused: the next sendMessage of the client fails after its pending reply
    qint64 clockOffset = 0; // added to the real clock
    bool clockFrozen = false;
    qint64 frozenTime = 0;
    bool checkOutput = true;
    QJsonArray problems;

private:
    Engine();
    void handle(ClientState& c, const QByteArray& text);
    void start(ClientState& c);
    bool applyFault(ClientState& c, const Request& r);
    void emitObject(ClientState& c, QJsonObject object, const QString& context);
    void runDueTasks(std::chrono::steady_clock::time_point now);

    std::mutex _mutex;
    std::condition_variable _wake;
    std::deque<std::string> _out;
    std::string _received;
    std::map<qint32, ClientState> _clients;
    qint32 _lastClientId = 0;
    std::multimap<std::chrono::steady_clock::time_point, std::pair<qint32, Task>> _tasks;
    std::unordered_map<QString, Handler> _handlers;
};

// Registration of the emulated functions, one file per concern.
void registerAuthHandlers(std::unordered_map<QString, Handler>& h);
void registerChatHandlers(std::unordered_map<QString, Handler>& h);
void registerMessageHandlers(std::unordered_map<QString, Handler>& h);
void registerFileHandlers(std::unordered_map<QString, Handler>& h);
void registerProxyHandlers(std::unordered_map<QString, Handler>& h);
void registerMiscHandlers(std::unordered_map<QString, Handler>& h);

// Control requests (td_execute with "@type" starting "kelmStandin"); the engine's mutex is held.
QJsonObject runControl(Engine& e, const QJsonObject& request);

// Shared by the handlers: false after answering with TDLib's error for a client that is not signed in.
bool requireReady(Engine& e, ClientState& c, const Request& r);
QJsonObject ok();
QJsonObject errorObject(int code, const QString& message);

// The real libtdjson's td_execute, for synchronous text functions; null when it cannot be loaded.
const char* realExecute(const char* request);

} // namespace TdStandin
