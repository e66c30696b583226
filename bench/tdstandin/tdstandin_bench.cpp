// How fast the stand-in hands small updates to td_receive, so it can drive the client's benchmarks.
#include "tdlib/td_bindings.h"

#include <benchmark/benchmark.h>

#include <QByteArray>

namespace {

std::shared_ptr<TdBindings> standin()
{
    static auto td = [] {
        auto b = TdBindings::open(QStringLiteral(KELM_STANDIN_LIBRARY));
        b->execute(R"({"@type":"kelmStandinReset"})");
        return b;
    }();
    return td;
}

// Pushes a batch of small updates through the control request, then drains them one by one.
void BM_ReceiveSmallUpdates(benchmark::State& state)
{
    auto td = standin();
    const int32_t client = td->createClientId();
    td->send(client, R"({"@type":"getOption","name":"version"})");
    auto receive = td->receiveFunction();
    while (receive(0.0)) {
    }
    const int batch = int(state.range(0));
    const QByteArray push = QByteArrayLiteral(R"({"@type":"kelmStandinPushUpdate","client_id":)") + QByteArray::number(client)
        + R"(,"count":)" + QByteArray::number(batch)
        + R"(,"update":{"@type":"updateChatReadInbox","chat_id":1002,"last_read_inbox_message_id":1048576,"unread_count":3}})";
    int64_t received = 0;
    for (auto _ : state) {
        td->execute(push);
        for (int i = 0; i < batch; ++i) {
            const char* text = receive(1.0);
            benchmark::DoNotOptimize(text);
            received += text ? 1 : 0;
        }
    }
    state.SetItemsProcessed(received);
}
BENCHMARK(BM_ReceiveSmallUpdates)->Arg(1000)->Arg(10000);

// A request answered by the emulated service: parse, schema check, reply, receive.
void BM_RequestRoundTrip(benchmark::State& state)
{
    auto td = standin();
    const int32_t client = td->createClientId();
    auto receive = td->receiveFunction();
    for (auto _ : state) {
        td->send(client, R"({"@type":"getOption","name":"version","@extra":1})");
        while (const char* text = receive(0.0))
            benchmark::DoNotOptimize(text);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RequestRoundTrip);

} // namespace

BENCHMARK_MAIN();
