/*
 * Encodes a rectangle into a 16-byte record of left, top, right and bottom, and decodes it back.
 * Also decides where the window first opens and how small it may be.
 */
#include "window_placement.h"

#include <QtEndian>

#include <cstring>

namespace WindowPlacement {

QByteArray encode(const QRect& rect)
{
    // Right and bottom are exclusive edges (left plus width), unlike QRect::right(): (10, 10) with
    // 1280×720 stores 10, 10, 1290, 730.
    const qint32 values[4] = {rect.left(), rect.top(), rect.left() + rect.width(), rect.top() + rect.height()};
    QByteArray record(16, '\0');
    for (int i = 0; i < 4; ++i) {
        qToLittleEndian(values[i], record.data() + 4 * i);
    }
    return record;
}

std::optional<QRect> decode(const QByteArray& record)
{
    if (record.size() != 16) {
        return std::nullopt;
    }
    // Read into 64 bits so the subtraction cannot overflow: left -2147483648 with right 2147483647
    // gives a width above INT32_MAX, and the record is rejected.
    qint64 v[4];
    for (int i = 0; i < 4; ++i) {
        v[i] = qFromLittleEndian<qint32>(record.constData() + 4 * i);
    }
    const qint64 width = v[2] - v[0];
    const qint64 height = v[3] - v[1];
    if (width <= 0 || height <= 0 || width > INT32_MAX || height > INT32_MAX) {
        return std::nullopt;
    }
    return QRect(int(v[0]), int(v[1]), int(width), int(height));
}

QRect initialRect(const std::optional<QByteArray>& stored, const QList<QRect>& screens, double defaultScale)
{
    if (stored) {
        // A stored rectangle smaller than 720×480 is dropped whole, not enlarged.
        if (const std::optional<QRect> rect = decode(*stored);
            rect && rect->width() >= 720 && rect->height() >= 480) {
            // A rectangle left over from a monitor that is gone would open the window where nobody sees it.
            for (const QRect& screen : screens) {
                if (screen.intersects(*rect)) {
                    return *rect;
                }
            }
        }
    }
    // int() truncates: at factor 1.25 the default is (12, 12) with 1600×900.
    return QRect(int(10 * defaultScale), int(10 * defaultScale), int(1280 * defaultScale), int(720 * defaultScale));
}

QSize minimumSize(double scale)
{
    return QSize(int(720 * scale), int(480 * scale));
}

} // namespace WindowPlacement
