/*
 * Checks the three DateText label forms (bubble, list and separator) against a Clock that carries
 * both the current moment and the zone used to judge it, so results do not depend on the machine
 * running the tests. The two helpers turn a wall-clock time read in a zone into epoch seconds or
 * into a Clock. The cases cover today, the same year, other years and future dates, non-positive
 * and out-of-range moments, the zone that decides what counts as today, and offsets that change
 * with daylight saving.
 */
#include "theme/date_text.h"

#include <gmock/gmock.h>

namespace {

// India has no daylight saving time, so the offset never moves under the cases.
const QTimeZone kZone(5 * 3600 + 1800);

// Turns a wall-clock time read in zone into seconds since the epoch. For example, 00:00 on 1
// January 1970 at +05:30 gives -19800.
qint64 at(int y, int mo, int d, int h, int mi, const QTimeZone& zone = kZone)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi), zone).toSecsSinceEpoch();
}

// Builds a Clock whose current moment and judging zone both use zone. The brace order follows the
// fields of DateText::Clock: the moment first, then the zone.
DateText::Clock clockAt(int y, int mo, int d, int h, int mi, const QTimeZone& zone = kZone)
{
    return {QDateTime(QDate(y, mo, d), QTime(h, mi), zone), zone};
}

} // namespace

TEST(DateTextTest, LabelsAgainstAFixedClockAndZone)
{
    struct Row {
        const char* what;
        DateText::Clock clock;
        qint64 moment;
        const char* bubble;
        const char* list;
        const char* separator;
    };
    const DateText::Clock noon = clockAt(2024, 3, 15, 12, 0);
    // Unless a row says otherwise, the clock is noon on 15 March 2024. Bubble shows only HH:mm.
    // List shows HH:mm for today, MM/dd within the clock's year and yyyy/MM/dd otherwise.
    // Separator adds the time to the date. Epoch second 1 is 00:00:01 UTC, which reads 05:30 at
    // +05:30. Zero, negatives and a value no QDateTime can hold all give empty text.
    const std::vector<Row> rows{
        {"today", noon, at(2024, 3, 15, 7, 4), "07:04", "07:04", "07:04"},
        {"later today (a clock set wrong)", noon, at(2024, 3, 15, 23, 30), "23:30", "23:30", "23:30"},
        {"yesterday, this year", noon, at(2024, 3, 14, 23, 59), "23:59", "03/14", "03/14 23:59"},
        {"this year, zero-padded", noon, at(2024, 1, 2, 9, 5), "09:05", "01/02", "01/02 09:05"},
        {"an earlier year", noon, at(2019, 1, 2, 8, 30), "08:30", "2019/01/02", "2019/01/02 08:30"},
        {"31 December is not this year on 1 January", clockAt(2024, 1, 1, 0, 30), at(2023, 12, 31, 23, 59), "23:59",
         "2023/12/31", "2023/12/31 23:59"},
        {"a future year", noon, at(2031, 6, 7, 10, 0), "10:00", "2031/06/07", "2031/06/07 10:00"},
        {"0 is no date", noon, 0, "", "", ""},
        {"negative is no date", noon, -86400, "", "", ""},
        {"1 is a date", noon, 1, "05:30", "1970/01/01", "1970/01/01 05:30"},
        {"beyond what a date can hold", noon, std::numeric_limits<qint64>::max(), "", "", ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        EXPECT_EQ(DateText::bubbleLabel(row.moment, row.clock), QString::fromLatin1(row.bubble));
        EXPECT_EQ(DateText::listLabel(row.moment, row.clock), QString::fromLatin1(row.list));
        EXPECT_EQ(DateText::separatorLabel(row.moment, row.clock), QString::fromLatin1(row.separator));
    }
}

TEST(DateTextTest, TodayIsJudgedInTheClocksZone)
{
    // Now is 05:00 on 15 March at +05:30, still 23:30 on 14 March in UTC.
    const QDateTime now(QDate(2024, 3, 15), QTime(5, 0), kZone);
    // 18:00 UTC on 14 March is 23:30 on 14 March at +05:30: today in UTC, yesterday in India.
    const qint64 moment = at(2024, 3, 14, 18, 0, QTimeZone::utc());
    // In UTC the clock still reads 14 March, so the moment counts as today and only its time
    // shows.
    EXPECT_EQ(DateText::listLabel(moment, {now, QTimeZone::utc()}), QStringLiteral("18:00"));
    // Judged at +05:30 the clock is on 15 March, so the same moment, 23:30 on 14 March, falls on
    // the day before.
    EXPECT_EQ(DateText::listLabel(moment, {now, kZone}), QStringLiteral("03/14"));
    EXPECT_EQ(DateText::separatorLabel(moment, {now, kZone}), QStringLiteral("03/14 23:30"));
}

TEST(DateTextTest, NamedZonesFollowDaylightSaving)
{
    const QTimeZone berlin("Europe/Berlin");
    if (!berlin.isValid()) {
        // Without a time-zone database the named zone is invalid, so the case is skipped rather
        // than failed.
        GTEST_SKIP() << "no time-zone data";
    }
    const DateText::Clock summer{QDateTime(QDate(2024, 7, 1), QTime(12, 0), berlin), berlin};
    // The offset comes from the moment, not from the clock. 08:00 UTC is 10:00 under summer time
    // (+2) and 09:00 in January (+1), even though the clock sits in July.
    EXPECT_EQ(DateText::bubbleLabel(at(2024, 7, 1, 8, 0, QTimeZone::utc()), summer), QStringLiteral("10:00"));
    EXPECT_EQ(DateText::bubbleLabel(at(2024, 1, 1, 8, 0, QTimeZone::utc()), summer), QStringLiteral("09:00"));
}

TEST(DateTextTest, SystemClockGivesALabel)
{
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    // The one-argument form reads the running machine's clock, so only the shape of the result is
    // checked.
    EXPECT_EQ(DateText::bubbleLabel(now).size(), 5);
    EXPECT_THAT(DateText::bubbleLabel(now).toStdString(), ::testing::MatchesRegex("[0-2][0-9]:[0-5][0-9]"));
}
