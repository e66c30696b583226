/*
 * Builds unread badge text; only capped mode shortens the count.
 */
#include "theme/display_modes.h"

QString format(UnreadBadgeOverflowMode mode, qint64 count)
{
    if (mode == UnreadBadgeOverflowMode::capped && count >= 100) {
        return QStringLiteral("99+");
    }
    return QString::number(count);
}
