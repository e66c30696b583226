#pragma once

#include <QDateTime>
#include <QString>
#include <QTimeZone>

// Short numeric labels of the service's Unix times (seconds), the same in every language:
// times as HH:mm, dates as MM/dd in the current year and yyyy/MM/dd otherwise. A time below 1
// means "no date" and gives the empty text.
namespace DateText {

// The moment "now" and the time zone that labels are judged in.
struct Clock {
    QDateTime now;
    QTimeZone zone;
    // The current time in the device's time zone.
    static Clock system();
};

// The time; on message bubbles.
QString bubbleLabel(qint64 unixSeconds, const Clock& clock = Clock::system());
// The time when the moment is today, otherwise the date; in chat-list rows.
QString listLabel(qint64 unixSeconds, const Clock& clock = Clock::system());
// The time when the moment is today, otherwise the date, a space and the time; on day separators.
QString separatorLabel(qint64 unixSeconds, const Clock& clock = Clock::system());

} // namespace DateText
