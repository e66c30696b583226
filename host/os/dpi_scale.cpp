/*
 * Converts between Qt's logical coordinates and physical pixels using each screen's device-pixel
 * ratio, and computes a screen's DPI relative to 96. A null screen counts as ratio 1 and factor 1
 * throughout.
 */
#include "dpi_scale.h"

#include <QGuiApplication>
#include <QScreen>

#include <algorithm>

#include <cmath>
#include <limits>

namespace {
double ratio(const QScreen* screen)
{
    return screen != nullptr ? screen->devicePixelRatio() : 1.0;
}
} // namespace

namespace DpiScale {

// For example, a logical DPI of 96 on a screen with ratio 2 gives 96 × 2 / 96 = 2.0.
double factor(const QScreen* screen)
{
    if (screen == nullptr) {
        return 1.0;
    }
    // Qt reports the DPI left over after its own device-pixel ratio; together they give the screen's DPI.
    return screen->logicalDotsPerInch() * screen->devicePixelRatio() / 96.0;
}

QRect toPhysical(const QRect& logical, const QScreen* screen)
{
    // Each coordinate and size is scaled and rounded on its own, with halves rounded away from
    // zero: at ratio 1.5, logical (1, 1, 3, 3) becomes (2, 2, 5, 5).
    const double r = ratio(screen);
    return QRect(int(std::lround(logical.x() * r)), int(std::lround(logical.y() * r)),
                 int(std::lround(logical.width() * r)), int(std::lround(logical.height() * r)));
}

QRect toLogical(const QRect& physical, const QScreen* screen)
{
    // Dividing undoes toPhysical only up to rounding: physical (2, 2, 5, 5) at ratio 1.5 comes
    // back as (1, 1, 3, 3).
    const double r = ratio(screen);
    return QRect(int(std::lround(physical.x() / r)), int(std::lround(physical.y() / r)),
                 int(std::lround(physical.width() / r)), int(std::lround(physical.height() / r)));
}

QList<QRect> physicalScreens()
{
    QList<QRect> rects;
    for (const QScreen* screen : QGuiApplication::screens()) {
        rects.append(toPhysical(screen->geometry(), screen));
    }
    return rects;
}

QScreen* screenNearest(const QPoint& physical)
{
    // Starts from the primary screen, which is returned when the screen list is empty.
    QScreen* best = QGuiApplication::primaryScreen();
    double bestDistance = std::numeric_limits<double>::max();
    for (QScreen* screen : QGuiApplication::screens()) {
        const QRect rect = toPhysical(screen->geometry(), screen);
        // dx and dy are zero when the point lies inside the rectangle along that axis, so a screen
        // containing the point has distance 0. The strict comparison below keeps the first such
        // screen.
        const double dx = std::max({rect.left() - physical.x(), 0, physical.x() - rect.right()});
        const double dy = std::max({rect.top() - physical.y(), 0, physical.y() - rect.bottom()});
        const double distance = dx * dx + dy * dy;
        if (distance < bestDistance) {
            bestDistance = distance;
            best = screen;
        }
    }
    return best;
}

} // namespace DpiScale
