/*
 * Forwards each QML call to DateText with the default system clock, so labels use the device's
 * current time and zone.
 */
#include "theme/date_text_qml.h"

#include "theme/date_text.h"

QString DateTextQml::bubbleLabel(qint64 unixSeconds) const
{
    return DateText::bubbleLabel(unixSeconds);
}

QString DateTextQml::listLabel(qint64 unixSeconds) const
{
    return DateText::listLabel(unixSeconds);
}

QString DateTextQml::separatorLabel(qint64 unixSeconds) const
{
    return DateText::separatorLabel(unixSeconds);
}
