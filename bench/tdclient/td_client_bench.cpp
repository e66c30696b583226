// Updates per second from the TDLib stand-in to one subscriber through the whole client (receive
// worker, decoding, hand-over to the GUI thread, routing), beside a bare td_receive + decode loop
// over the same objects.
#include "platform/preferences.h"
#include "settings/secret_store.h"
#include "tdlib/td_bindings.h"
#include "tdlib/td_client.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QFile>
#include <QJsonDocument>
#include <QTemporaryDir>

#include <cstring>
#include <memory>

namespace {

constexpr int kBatch = 20000;

QString standinPath()
{
    return QStringLiteral(KELM_BENCH_LIB_DIR "/libtdstandin.so");
}

// A small update of the kind that makes up most of TDLib's traffic.
QJsonObject smallUpdate()
{
    return QJsonObject{{"@type", "updateChatReadInbox"}, {"chat_id", 1002}, {"last_read_inbox_message_id", 1048576}, {"unread_count", 0}};
}

// A full incoming message, the heaviest common update.
QJsonObject messageUpdate()
{
    QFile f(QStringLiteral(KELM_BENCH_SHARED_FIXTURES "/update_new_message.json"));
    if (!f.open(QIODevice::ReadOnly)) {
        qFatal("missing fixture");
    }
    return QJsonDocument::fromJson(f.readAll()).object();
}

QJsonObject pushRequest(int32_t client, bool heavy)
{
    return QJsonObject{{"@type", "kelmStandinPushUpdate"}, {"client_id", client}, {"update", heavy ? messageUpdate() : smallUpdate()},
                       {"count", kBatch}};
}

QByteArray compact(const QJsonObject& o)
{
    return QJsonDocument(o).toJson(QJsonDocument::Compact);
}

void prepareStandin(const TdBindings& td)
{
    td.execute(compact(QJsonObject{{"@type", "kelmStandinReset"}}));
    td.execute(compact(QJsonObject{{"@type", "kelmStandinSetOutputChecks"}, {"enabled", false}}));
}

void BareReceiveAndDecode(benchmark::State& state)
{
    const auto td = TdBindings::open(standinPath());
    prepareStandin(*td);
    const int32_t client = td->createClientId();
    td->send(client, R"({"@type":"getAuthorizationState"})");
    const auto receive = td->receiveFunction();
    // Drains whatever the first request produced, stopping after a 0.05 s wait with nothing
    // received, so those objects are not counted in the first timed batch.
    while (receive(0.05) != nullptr) {
    }
    const QByteArray push = compact(pushRequest(client, state.range(0) != 0));
    for (auto _ : state) {
        td->execute(push);
        for (int received = 0; received < kBatch;) {
            const char* raw = receive(1.0);
            // Only non-null texts count toward kBatch. A timed-out wait simply repeats.
            if (raw == nullptr) {
                continue;
            }
            // fromRawData wraps the received text without copying it, and strlen supplies its
            // length, which ends at the terminating zero.
            const QJsonDocument doc = QJsonDocument::fromJson(QByteArray::fromRawData(raw, qsizetype(std::strlen(raw))));
            benchmark::DoNotOptimize(doc.isObject());
            ++received;
        }
    }
    state.SetItemsProcessed(state.iterations() * kBatch);
}

// Holds everything the client needs alive across both Arg runs. delivered is the subscriber's
// count of pushed updates in the current iteration.
struct ClientRig {
    QTemporaryDir tmp;
    std::unique_ptr<Preferences> prefs;
    std::unique_ptr<SecretStore> secrets;
    std::unique_ptr<TdClient> client;
    TdSubscription subscription;
    int delivered = 0;
};

ClientRig& rig()
{
    // The lambda runs only on the first call. Later calls return the same rig, so both arguments
    // share one started client.
    static ClientRig* r = [] {
        auto* made = new ClientRig;
        made->prefs = std::make_unique<Preferences>(made->tmp.path() + "/prefs.json");
        made->secrets = std::make_unique<SecretStore>(made->tmp.path() + "/secrets");
        TdClient::Options options;
        options.library = standinPath();
        options.prefs = made->prefs.get();
        options.secrets = made->secrets.get();
        options.baseDirectory = made->tmp.path();
        made->client = std::make_unique<TdClient>(options);
        prepareStandin(*TdBindings::open(standinPath()));
        made->client->start();
        made->subscription = made->client->subscribe([made](const QJsonObject& o) {
            const QString type = o.value(QLatin1String("@type")).toString();
            // Only the two pushed update types count, so start-up objects or other updates never
            // advance delivered.
            if (type == QLatin1String("updateNewMessage") || type == QLatin1String("updateChatReadInbox")) {
                ++made->delivered;
            }
        });
        // Let the start-up objects (options, authorization state, parameters) pass first.
        for (int i = 0; i < 50; ++i) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        }
        return made;
    }();
    return *r;
}

void ClientEndToEnd(benchmark::State& state)
{
    ClientRig& r = rig();
    // The push targets the client id the TdClient itself uses, so the copies arrive through its
    // receive path and its subscribers.
    const QJsonObject push = pushRequest(r.client->activeClientId(), state.range(0) != 0);
    for (auto _ : state) {
        r.delivered = 0;
        r.client->execute(push);
        // Updates reach the subscriber only while GUI-thread events are processed, so the loop
        // waits on the event loop until the whole batch has arrived.
        while (r.delivered < kBatch) {
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        }
    }
    state.SetItemsProcessed(state.iterations() * kBatch);
}

} // namespace

// Argument 0: small updates; 1: full incoming messages.
BENCHMARK(BareReceiveAndDecode)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(ClientEndToEnd)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
