// Random mutations and truncations of recorded messages: the parser either gives a value or
// reports a field of the wrong kind (TdJsonTypeError); it never crashes or throws anything else.
#include "fixtures.h"

#include "tdlib/td_json.h"
#include "tdlib/td_parse_message.h"

#include <gmock/gmock.h>

#include <QJsonArray>
#include <QJsonDocument>

#include <random>

namespace {

QJsonValue randomValue(std::mt19937& rng)
{
    // Each case gives the parser either a value of another kind or one far outside the usual
    // range: null, a small integer in [-1000, 999], a huge negative number, a table-like string, a
    // boolean, a mixed array, a bare typed object, or an overlong digit string.
    switch (rng() % 8) {
    case 0: return QJsonValue();
    case 1: return QJsonValue(int(rng() % 2000) - 1000);
    case 2: return QJsonValue(-1e300);
    case 3: return QJsonValue(QStringLiteral("**x** | y\n|---|---|\n| 1 | 2 |"));
    case 4: return QJsonValue(bool(rng() % 2));
    case 5: return QJsonArray{1, QStringLiteral("2"), QJsonObject{}};
    case 6: return QJsonObject{{QStringLiteral("@type"), QStringLiteral("richTextBold")}};
    default: return QJsonValue(QStringLiteral("99999999999999999999999"));
    }
}

QJsonValue mutate(const QJsonValue& v, std::mt19937& rng, int depth)
{
    // With odds of 1 in 12, any node at any level is swapped outright for a random value.
    if (rng() % 12 == 0) {
        return randomValue(rng);
    }
    if (v.isObject()) {
        QJsonObject o = v.toObject();
        const QStringList keys = o.keys();
        for (const QString& k : keys) {
            if (rng() % 10 == 0) {
                o.remove(k);   // a missing field
            } else if (k != QLatin1String("@type") || rng() % 20 == 0) {
                o.insert(k, mutate(o.value(k), rng, depth + 1));
            }
        }
        return o;
    }
    if (v.isArray()) {
        QJsonArray a = v.toArray();
        for (qsizetype i = 0; i < a.size(); ++i) {
            a[i] = mutate(a[i], rng, depth + 1);
        }
        return a;
    }
    if (v.isDouble() && rng() % 3 == 0) {
        // Example: an offset of 6 becomes 6 * 1000003 + 7 = 6000025.
        return QJsonValue(v.toDouble() * 1000003 + 7);   // offsets and lengths far beyond the text
    }
    return v;
}

void parseQuietly(const QJsonObject& o)
{
    // Only TdJsonTypeError is swallowed, so any other exception escapes and fails the test. A
    // parsed message must keep every entity inside its text.
    try {
        const auto m = TDParse::message(o);
        if (m) {
            for (const MessageTextEntity& e : m->textEntities) {
                ASSERT_GE(e.offset, 0);
                ASSERT_GE(e.length, 1);
                ASSERT_LE(qsizetype(e.offset) + e.length, m->text.size());
            }
        }
    } catch (const TdJsonTypeError&) {
    }
}

} // namespace

TEST(MessageParserFuzz, MutatedAndTruncatedFixtures)
{
    const QJsonObject all = Fixtures::file(QStringLiteral("messages.json"));
    // A fixed seed makes every run mutate the same way, so failures can be reproduced.
    std::mt19937 rng(20261215);
    for (auto it = all.begin(); it != all.end(); ++it) {
        SCOPED_TRACE(it.key().toStdString());
        const QJsonObject original = it.value().toObject();
        for (int round = 0; round < 40; ++round) {
            parseQuietly(mutate(original, rng, 0).toObject());
        }
        const QByteArray bytes = QJsonDocument(original).toJson(QJsonDocument::Compact);
        for (int cut = 0; cut < 10; ++cut) {
            // A truncated text does not decode; what the decoder still gives must parse safely.
            const QByteArray part = bytes.left(qsizetype(rng() % bytes.size()));
            // A failed decode gives an empty object, so these runs also feed the parser objects
            // with nothing in them.
            parseQuietly(QJsonDocument::fromJson(part).object());
        }
    }
}
