/*
 * Table-driven tests for TDParse's user helpers. They cover userName's fallback from names to
 * @username to a localized text with the id, and userStatus and isUserOnline across status types.
 * They also cover lastSeenParts, which sorts a last-seen instant by calendar day in a given zone,
 * and formatPhone's international formatting. Expected texts are built through AppStrings::t and
 * telegramText with the same keys and arguments, so the tests check which key and argument values
 * are chosen, not the translations. Each row runs under SCOPED_TRACE so a failure names its case.
 */
#include "l10n/app_strings.h"
#include "l10n/telegram_text.h"
#include "tdlib/td_parse_user.h"

#include <gmock/gmock.h>

#include <QJsonDocument>

namespace {

// Malformed JSON or a top-level array yields an empty QJsonObject.
QJsonObject parse(const char* json)
{
    return QJsonDocument::fromJson(QByteArray(json)).object();
}

// Names the arguments value1, value2 and so on in order; for example, args({"09", "05"}) gives
// value1 = "09" and value2 = "05".
L10nArgs args(std::initializer_list<const char*> values)
{
    L10nArgs out;
    int n = 1;
    for (const char* v : values) {
        out.append({QStringLiteral("value%1").arg(n++), QString::fromUtf8(v)});
    }
    return out;
}

// Builds a wall-clock time in zone so rows read as local times; the rows avoid the hour that is
// skipped or repeated at a clock change.
QDateTime local(const QTimeZone& zone, int y, int mo, int d, int h, int mi)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi), zone);
}

// A user whose only status is offline since wasOnline, in seconds since the epoch.
QJsonObject offlineUser(qint64 wasOnline)
{
    return QJsonObject{{"@type", "user"},
                       {"id", 5},
                       {"status", QJsonObject{{"@type", "userStatusOffline"}, {"was_online", wasOnline}}}};
}

} // namespace

// The rows show the order: both names joined by one space, then whichever name is set, then "@"
// plus editable_username, and last the fallback text with the id. The id may be a number, a
// decimal string too large for a double to hold exactly, or absent, which reads as 0. Names are
// not trimmed: " Ada " and "L" give " Ada  L".
TEST(UserName, NamesUsernameAndFallback)
{
    struct Row {
        const char* what;
        const char* user;
        QString expected;
    };
    const std::vector<Row> rows = {
        {"both names", R"({"id":1,"first_name":"Ada","last_name":"Lovelace"})", "Ada Lovelace"},
        {"empty last name leaves no trailing space", R"({"id":1,"first_name":"Ada","last_name":""})", "Ada"},
        {"last name alone", R"({"id":1,"last_name":"Lovelace"})", "Lovelace"},
        {"names are not trimmed", R"({"id":1,"first_name":" Ada ","last_name":"L"})", " Ada  L"},
        {"username when both names are empty",
         R"({"id":1,"first_name":"","last_name":"","usernames":{"@type":"usernames","editable_username":"ada"}})", "@ada"},
        {"empty username falls back",
         R"({"id":77,"first_name":"","usernames":{"editable_username":""}})",
         AppStrings::t("chatUserFallbackName", args({"77"}))},
        {"id as decimal text", R"({"id":"9007199254740993"})",
         AppStrings::t("chatUserFallbackName", args({"9007199254740993"}))},
        {"no id at all", R"({})", AppStrings::t("chatUserFallbackName", args({"0"}))},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        EXPECT_EQ(TDParse::userName(parse(row.user)), row.expected);
    }
}

// Only userStatusOnline counts as online, even with expires at 1, long past. Empty and unknown
// types give no text. Offline with no was_online, or with 0, reads as an unknown last-seen time.
TEST(UserStatus, FixedStatusesAndOnlineTest)
{
    const QTimeZone zone("Europe/Berlin");
    const QDateTime now = local(zone, 2026, 6, 15, 14, 30);
    struct Row {
        const char* status;
        QString expected;
        bool online;
    };
    const std::vector<Row> rows = {
        {R"({"@type":"userStatusOnline","expires":1})", AppStrings::t("chatOnline"), true},
        {R"({"@type":"userStatusRecently","by_my_privacy_settings":false})", AppStrings::t("chatRecentlyOnline"), false},
        {R"({"@type":"userStatusLastWeek"})", AppStrings::t("chatOnlineWithinWeek"), false},
        {R"({"@type":"userStatusLastMonth"})", AppStrings::t("chatOnlineWithinMonth"), false},
        {R"({"@type":"userStatusEmpty"})", QString(), false},
        {R"({"@type":"userStatusSomethingNew"})", QString(), false},
        {R"({"@type":"userStatusOffline"})", telegramText("tdMessageLastSeenUnknown"), false},
        {R"({"@type":"userStatusOffline","was_online":0})", telegramText("tdMessageLastSeenUnknown"), false},
        {nullptr, QString(), false},
    };
    for (const Row& row : rows) {
        // A null status marks the row whose user has no status field at all.
        SCOPED_TRACE(row.status ? row.status : "no status");
        QJsonObject user{{"@type", "user"}, {"id", 3}};
        if (row.status) {
            user.insert("status", parse(row.status));
        }
        EXPECT_EQ(TDParse::userStatus(user, now, zone), row.expected);
        EXPECT_EQ(TDParse::isUserOnline(user), row.online);
    }
}

TEST(UserStatus, LastSeenByCalendarDateInTheGivenZone)
{
    const QTimeZone berlin("Europe/Berlin");
    const QTimeZone newYork("America/New_York");
    ASSERT_TRUE(berlin.isValid());
    ASSERT_TRUE(newYork.isValid());
    struct Row {
        const char* what;
        QTimeZone zone;
        QDateTime now;
        QDateTime seen;
        const char* key;
        L10nArgs args;
    };
    const QDateTime june15 = local(berlin, 2026, 6, 15, 14, 30);
    // Today and yesterday give hour and minute zero-padded; earlier days of the same year give
    // month and day unpadded; earlier years add the year. Example New York row: 01:30 in Berlin on
    // June 15 (UTC+2) is 23:30 UTC on June 14, so 19:30 on June 14 in New York, while now is 08:30
    // on June 15 there, which makes it yesterday at 19:30.
    const std::vector<Row> rows = {
        {"this morning, zero-padded", berlin, june15, local(berlin, 2026, 6, 15, 9, 5),
         "tdMessageLastSeenTodayTime", args({"09", "05"})},
        {"just after local midnight", berlin, june15, local(berlin, 2026, 6, 15, 0, 1),
         "tdMessageLastSeenTodayTime", args({"00", "01"})},
        {"yesterday evening", berlin, june15, local(berlin, 2026, 6, 14, 23, 59),
         "tdMessageLastSeenYesterdayTime", args({"23", "59"})},
        {"yesterday just after midnight", berlin, june15, local(berlin, 2026, 6, 14, 0, 0),
         "tdMessageLastSeenYesterdayTime", args({"00", "00"})},
        {"two days ago", berlin, june15, local(berlin, 2026, 6, 13, 23, 59),
         "tdMessageLastSeenMonthDay", args({"6", "13"})},
        {"earlier this year, no leading zeros", berlin, june15, local(berlin, 2026, 1, 2, 8, 0),
         "tdMessageLastSeenMonthDay", args({"1", "2"})},
        {"an earlier year", berlin, june15, local(berlin, 2025, 12, 31, 22, 0),
         "tdMessageLastSeenYearMonthDay", args({"2025", "12", "31"})},
        {"the same instant is yesterday in New York", newYork, june15, local(berlin, 2026, 6, 15, 1, 30),
         "tdMessageLastSeenYesterdayTime", args({"19", "30"})},
        {"now given in another zone", berlin, june15.toUTC(), local(berlin, 2026, 6, 15, 1, 30),
         "tdMessageLastSeenTodayTime", args({"01", "30"})},
        // The days after the clock changes are 23 and 25 hours away from the midnight before.
        {"day after the spring change", berlin, local(berlin, 2026, 3, 30, 10, 0), local(berlin, 2026, 3, 29, 0, 30),
         "tdMessageLastSeenYesterdayTime", args({"00", "30"})},
        {"day after the autumn change", berlin, local(berlin, 2026, 10, 26, 10, 0), local(berlin, 2026, 10, 25, 20, 0),
         "tdMessageLastSeenYesterdayTime", args({"20", "00"})},
        {"autumn change, early morning", berlin, local(berlin, 2026, 10, 26, 0, 30), local(berlin, 2026, 10, 25, 0, 10),
         "tdMessageLastSeenYesterdayTime", args({"00", "10"})},
        {"new year's day sees new year's eve as yesterday", berlin, local(berlin, 2027, 1, 1, 8, 0),
         local(berlin, 2026, 12, 31, 21, 0), "tdMessageLastSeenYesterdayTime", args({"21", "00"})},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // toSecsSinceEpoch drops the zone, so only the instant reaches the code; the row's zone
        // alone decides the calendar day, which is why the UTC now row still gives today.
        const qint64 wasOnline = row.seen.toSecsSinceEpoch();
        const TDParse::LocalizedText parts = TDParse::lastSeenParts(wasOnline, row.now, row.zone);
        EXPECT_EQ(parts.key, QString::fromLatin1(row.key));
        EXPECT_EQ(parts.args, row.args);
        // userStatus must give exactly the text formatted from the same key and arguments, which
        // ties the parts to the final string.
        EXPECT_EQ(TDParse::userStatus(offlineUser(wasOnline), row.now, row.zone), telegramText(row.key, row.args));
    }
}

TEST(UserStatus, NegativeTimeIsUnknown)
{
    const QTimeZone zone("Europe/Berlin");
    // Uses the current time, since a negative timestamp must read as unknown whatever now is.
    const auto parts = TDParse::lastSeenParts(-5, QDateTime::currentDateTime(), zone);
    EXPECT_EQ(parts.key, QStringLiteral("tdMessageLastSeenUnknown"));
    EXPECT_TRUE(parts.args.isEmpty());
}

// Everything but ASCII digits is dropped before formatting, so "+49 (30) 123-456" matches
// "4930123456". An unknown calling code or a number too short to parse still gets "+" and its
// digits. Input with no ASCII digits, an empty string or an absent value gives an empty string.
TEST(FormatPhone, DigitsAloneInInternationalFormat)
{
    struct Row {
        std::optional<QString> input;
        QString expected;
    };
    const std::vector<Row> rows = {
        {QStringLiteral("4930123456"), QStringLiteral("+49 30 123456")},
        {QStringLiteral("+49 (30) 123-456"), QStringLiteral("+49 30 123456")},
        {QStringLiteral("79991234567"), QStringLiteral("+7 999 123-45-67")},
        {QStringLiteral("1 650 253 0000"), QStringLiteral("+1 650-253-0000")},
        {QStringLiteral("447911123456"), QStringLiteral("+44 7911 123456")},
        {QStringLiteral("999123456"), QStringLiteral("+999123456")}, // no such country calling code
        {QStringLiteral("1"), QStringLiteral("+1")},                 // too short to parse
        {QStringLiteral("+ () -"), QString()},
        {QString(), QString()},
        {std::nullopt, QString()},
        {QStringLiteral("٤٩٣٠١٢٣٤٥٦"), QString()}, // only ASCII digits count
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.input.value_or(QStringLiteral("<none>")).toStdString());
        EXPECT_EQ(TDParse::formatPhone(row.input), row.expected);
    }
}
