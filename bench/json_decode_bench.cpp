// Baseline for decoding TDLib's JSON texts into Qt JSON objects, the first step of every update.
#include "tdlib/td_json.h"

#include <benchmark/benchmark.h>

#include <QFile>
#include <QJsonDocument>

namespace {

// qFatal stops the run when the file cannot be opened, so no benchmark ever times an empty input.
QByteArray fixture(const char* name)
{
    QFile f(QStringLiteral(KELM_BENCH_FIXTURES "/") + QLatin1String(name));
    if (!f.open(QIODevice::ReadOnly)) {
        qFatal("missing fixture %s", name);
    }
    return f.readAll();
}

void decode(benchmark::State& state, const char* name)
{
    const QByteArray text = fixture(name);
    for (auto _ : state) {
        const QJsonObject o = QJsonDocument::fromJson(text).object();
        benchmark::DoNotOptimize(TdJson::type(o));
    }
    // Each iteration counts the fixture's full size, so the bytes rate is JSON text decoded per
    // second, and the items rate is documents per second.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * text.size());
    state.SetItemsProcessed(state.iterations());
}

} // namespace

BENCHMARK_CAPTURE(decode, updateNewMessage, "update_new_message.json");
BENCHMARK_CAPTURE(decode, messages50, "messages_50.json");
BENCHMARK_MAIN();
