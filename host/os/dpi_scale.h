#pragma once

#include <QPoint>
#include <QRect>

class QScreen;

// What the Windows build gets from its per-monitor DPI query: the factor DPI / 96 of a screen, and the mapping
// between Qt's device-independent coordinates and the physical pixels the placement record is kept in.
namespace DpiScale {
// The screen's DPI over 96 (1.0 without a screen).
double factor(const QScreen* screen);
// The screen nearest to a point given in physical pixels (the primary screen when there are none).
QScreen* screenNearest(const QPoint& physical);
QRect toPhysical(const QRect& logical, const QScreen* screen);
QRect toLogical(const QRect& physical, const QScreen* screen);
// Every current screen's rectangle in physical pixels.
QList<QRect> physicalScreens();
} // namespace DpiScale
