/*
 * Formats Unix times as short numeric labels. Each label first turns the seconds into a moment in
 * the clock's zone. Values below 1, or too large to hold as milliseconds, count as no date and
 * give empty text. A moment that falls today shows only HH:mm. Any other date shows MM/dd, with
 * the year in front when it differs from the clock's current year. Because the clock is passed in,
 * the caller can fix both the current moment and the zone.
 */
#include "theme/date_text.h"

#include <limits>

namespace DateText {

namespace {

// Unix times beyond this (about the year 292,000,000) cannot be held as milliseconds by QDateTime.
constexpr qint64 kMaxSeconds = std::numeric_limits<qint64>::max() / 1000;

QString pad2(int n)
{
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

// The local moment, or an invalid one when the value is no date.
QDateTime localMoment(qint64 unixSeconds, const Clock& clock)
{
    // The kMaxSeconds bound keeps seconds × 1000 from overflowing qint64 inside QDateTime.
    if (unixSeconds < 1 || unixSeconds > kMaxSeconds) {
        return {};
    }
    return QDateTime::fromSecsSinceEpoch(unixSeconds, clock.zone);
}

QString timeOf(const QDateTime& moment)
{
    const QTime t = moment.time();
    return pad2(t.hour()) + QLatin1Char(':') + pad2(t.minute());
}

QString dateOf(const QDateTime& moment, const Clock& clock)
{
    const QDate d = moment.date();
    const QString monthDay = pad2(d.month()) + QLatin1Char('/') + pad2(d.day());
    // The current moment is converted into the label zone first, so both years are compared in the
    // same zone.
    if (d.year() == clock.now.toTimeZone(clock.zone).date().year()) {
        return monthDay;
    }
    return QString::number(d.year()) + QLatin1Char('/') + monthDay; // the year as is, unpadded
}

bool isToday(const QDateTime& moment, const Clock& clock)
{
    return moment.date() == clock.now.toTimeZone(clock.zone).date();
}

} // namespace

Clock Clock::system()
{
    return {QDateTime::currentDateTime(), QTimeZone::systemTimeZone()};
}

QString bubbleLabel(qint64 unixSeconds, const Clock& clock)
{
    const QDateTime moment = localMoment(unixSeconds, clock);
    return moment.isValid() ? timeOf(moment) : QString();
}

QString listLabel(qint64 unixSeconds, const Clock& clock)
{
    const QDateTime moment = localMoment(unixSeconds, clock);
    if (!moment.isValid()) {
        return {};
    }
    return isToday(moment, clock) ? timeOf(moment) : dateOf(moment, clock);
}

QString separatorLabel(qint64 unixSeconds, const Clock& clock)
{
    const QDateTime moment = localMoment(unixSeconds, clock);
    if (!moment.isValid()) {
        return {};
    }
    if (isToday(moment, clock)) {
        return timeOf(moment);
    }
    return dateOf(moment, clock) + QLatin1Char(' ') + timeOf(moment);
}

} // namespace DateText
