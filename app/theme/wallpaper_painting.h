#pragma once

#include <QColor>
#include <QPointF>
#include <QSizeF>

#include <array>
#include <span>

class QPainter;

// One soft coloured disc of a painted wallpaper.
struct WallpaperOrb {
    QPointF centre;
    qreal radius = 0;
};

// The drawing steps every built-in wallpaper is made of.
namespace WallpaperPainting {

// Fills the canvas with a linear gradient of opaque colours at the given stops.
void fillLinearGradient(QPainter& painter, const QSizeF& size, QPointF from, QPointF to,
                        std::span<const QRgb> colours, std::span<const qreal> stops);

// Where the three orbs lie on a canvas: a generator seeded with 42, created afresh on every call,
// so they lie at the same relative places on every paint.
std::array<WallpaperOrb, 3> orbs(const QSizeF& size);

// Paints the three orbs, each a radial gradient from its colour to the same colour at alpha 0.
void paintSoftOrbs(QPainter& painter, const QSizeF& size, const std::array<QRgb, 3>& colours);

} // namespace WallpaperPainting
