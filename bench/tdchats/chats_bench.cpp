// The converters the chat and contact lists run once per row: a chat with its last message, a
// phone number through libphonenumber, a last-seen text.
#include "tdlib/td_parse_chat.h"
#include "tdlib/td_parse_user.h"

#include <benchmark/benchmark.h>

#include <QFile>
#include <QJsonDocument>

namespace {

// A failed open is not checked. A missing file gives an empty object, and BM_ParseChat then times
// zero chats instead of stopping.
QJsonObject fixtures(const char* name)
{
    QFile f(QStringLiteral(KELM_TDCHATS_FIXTURES "/") + QLatin1String(name));
    f.open(QIODevice::ReadOnly);
    return QJsonDocument::fromJson(f.readAll()).object();
}

void BM_ParseChat(benchmark::State& state)
{
    const QJsonObject all = fixtures("chats.json");
    QList<QJsonObject> chats;
    // Iterating a QJsonObject yields its values, so the keys are dropped and each value is taken
    // as one chat.
    for (const QJsonValue& v : all) {
        chats.append(v.toObject());
    }
    for (auto _ : state) {
        for (const QJsonObject& chat : chats) {
            benchmark::DoNotOptimize(TDParse::chat(chat));
        }
    }
    // Items are iterations times chats, so the rate is chats parsed per second.
    state.SetItemsProcessed(state.iterations() * chats.size());
}
BENCHMARK(BM_ParseChat);

void BM_FormatPhone(benchmark::State& state)
{
    const QList<QString> phones = {QStringLiteral("4930123456"), QStringLiteral("79991234567"),
                                   QStringLiteral("16502530000"), QStringLiteral("447911123456")};
    for (auto _ : state) {
        for (const QString& phone : phones) {
            benchmark::DoNotOptimize(TDParse::formatPhone(phone));
        }
    }
    state.SetItemsProcessed(state.iterations() * phones.size());
}
BENCHMARK(BM_FormatPhone);

void BM_UserStatusLastSeen(benchmark::State& state)
{
    // A fixed zone and a fixed instant keep the result independent of the machine's clock and
    // zone. was_online is 90000 s, which is 25 hours, before now, so the last-seen time falls on
    // the previous day.
    const QTimeZone zone("Europe/Berlin");
    const QDateTime now(QDate(2026, 6, 15), QTime(14, 30), zone);
    const QJsonObject user{{"id", 1},
                           {"status", QJsonObject{{"@type", "userStatusOffline"}, {"was_online", now.toSecsSinceEpoch() - 90000}}}};
    for (auto _ : state) {
        benchmark::DoNotOptimize(TDParse::userStatus(user, now, zone));
    }
}
BENCHMARK(BM_UserStatusLastSeen);

} // namespace

BENCHMARK_MAIN();
