/*
 * Builds the localized last-seen label: lastSeenParts picks a text key and its arguments by
 * comparing calendar days in the given zone, and lastSeenText hands them to telegramText.
 */
#include "tdlib/td_parse_user.h"

#include "l10n/telegram_text.h"

namespace TDParse {

namespace {

QString twoDigits(int n)
{
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

} // namespace

LocalizedText lastSeenParts(qint64 wasOnline, const QDateTime& now, const QTimeZone& zone)
{
    // A time of 0 or below means the moment is unknown.
    if (wasOnline < 1) {
        return {QStringLiteral("tdMessageLastSeenUnknown"), {}};
    }
    const QDateTime seen = QDateTime::fromSecsSinceEpoch(wasOnline, zone);
    const QDate seenDay = seen.date();
    // now is moved into the same zone, so both days are counted on one calendar.
    const QDate today = now.toTimeZone(zone).date();
    // Hour and minute are zero-padded, so 9:05 gives value1 "09" and value2 "05".
    const L10nArgs time = {{QStringLiteral("value1"), twoDigits(seen.time().hour())},
                           {QStringLiteral("value2"), twoDigits(seen.time().minute())}};
    if (seenDay == today) {
        return {QStringLiteral("tdMessageLastSeenTodayTime"), time};
    }
    // Calendar dates, not "midnight less 24 hours": a day next to a clock change has 23 or 25 hours.
    if (seenDay == today.addDays(-1)) {
        return {QStringLiteral("tdMessageLastSeenYesterdayTime"), time};
    }
    // Within the same year only month and day are given, unpadded, such as "3" and "14"; older
    // dates add the year as value1.
    if (seenDay.year() == today.year()) {
        return {QStringLiteral("tdMessageLastSeenMonthDay"),
                {{QStringLiteral("value1"), QString::number(seenDay.month())},
                 {QStringLiteral("value2"), QString::number(seenDay.day())}}};
    }
    return {QStringLiteral("tdMessageLastSeenYearMonthDay"),
            {{QStringLiteral("value1"), QString::number(seenDay.year())},
             {QStringLiteral("value2"), QString::number(seenDay.month())},
             {QStringLiteral("value3"), QString::number(seenDay.day())}}};
}

QString lastSeenText(qint64 wasOnline, const QDateTime& now, const QTimeZone& zone)
{
    const LocalizedText parts = lastSeenParts(wasOnline, now, zone);
    // The key and arguments are passed on unchanged.
    return telegramText(parts.key, parts.args);
}

} // namespace TDParse
