// TDParse::message over a mixed history: texts with entities and markdown, tables, every media kind,
// forwards, replies, service and rich messages. Each message is made distinct (id, date, text).
#include "tdlib/td_parse_message.h"

#include <benchmark/benchmark.h>

#include <QFile>
#include <QJsonDocument>

namespace {

// Appends " #n" to text.text and caption.text wherever those are objects; other content is
// returned unchanged. For example, "hello" with n = 7 becomes "hello #7".
QJsonObject withText(QJsonObject content, int n)
{
    for (const char* key : {"text", "caption"}) {
        const QLatin1String k(key);
        if (content.value(k).isObject()) {
            QJsonObject text = content.value(k).toObject();
            text.insert(QStringLiteral("text"), text.value(QLatin1String("text")).toString() + QStringLiteral(" #%1").arg(n));
            content.insert(k, text);
        }
    }
    return content;
}

const QList<QJsonObject>& history()
{
    // Built once on first use: 1200 messages that cycle through the templates in the order of
    // templates.keys(). Every benchmark iteration reuses the same list.
    static const QList<QJsonObject> messages = [] {
        QFile f(QStringLiteral(KELM_TDMODELS_FIXTURES "/message_templates.json"));
        if (!f.open(QIODevice::ReadOnly)) {
            qFatal("missing message templates");
        }
        const QJsonObject templates = QJsonDocument::fromJson(f.readAll()).object();
        const QStringList names = templates.keys();
        QList<QJsonObject> out;
        for (int i = 0; i < 1200; ++i) {
            QJsonObject m = templates.value(names[i % names.size()]).toObject();
            // For example, message 2 gets id 1000002 and date 1700000074, so no two messages share
            // an id or a date.
            m.insert(QStringLiteral("id"), 1000000 + i);
            m.insert(QStringLiteral("date"), 1700000000 + i * 37);
            m.insert(QStringLiteral("content"), withText(m.value(QLatin1String("content")).toObject(), i));
            out.append(m);
        }
        return out;
    }();
    return messages;
}

void parseHistory(benchmark::State& state)
{
    const QList<QJsonObject>& messages = history();
    for (auto _ : state) {
        for (const QJsonObject& m : messages) {
            auto parsed = TDParse::message(m);
            benchmark::DoNotOptimize(parsed);
        }
    }
    // Items are iterations times 1200, so the rate is messages parsed per second.
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * messages.size());
}

} // namespace

BENCHMARK(parseHistory)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
