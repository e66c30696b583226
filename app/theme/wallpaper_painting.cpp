/*
 * Paints the parts of the built-in wallpapers with a QPainter: a linear gradient over the whole
 * canvas, and three soft discs placed by orbs and drawn by paintSoftOrbs as radial gradients that
 * fade to transparent. Because orbs seeds a fresh generator on each call, the discs depend only on
 * the canvas size.
 */
#include "theme/wallpaper_painting.h"

#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>

#include <algorithm>
#include <cmath>
#include <random>

namespace WallpaperPainting {

namespace {

// A uniform number in [0, 1) from the generator's top 24 bits, the same on every standard library.
double uniform(std::mt19937& generator)
{
    // The shift leaves 24 bits, from 0 to 16777215. Dividing by 2^24 gives at most 0.99999994, so
    // the result never reaches 1.
    return static_cast<double>(generator() >> 8) / static_cast<double>(1u << 24);
}

} // namespace

void fillLinearGradient(QPainter& painter, const QSizeF& size, QPointF from, QPointF to,
                        std::span<const QRgb> colours, std::span<const qreal> stops)
{
    QLinearGradient gradient(from, to);
    // If the spans differ in length, the extra colours or stops are ignored.
    const std::size_t count = std::min(colours.size(), stops.size());
    for (std::size_t i = 0; i < count; ++i) {
        gradient.setColorAt(stops[i], QColor::fromRgba(colours[i]));
    }
    painter.fillRect(QRectF(QPointF(0, 0), size), gradient);
}

std::array<WallpaperOrb, 3> orbs(const QSizeF& size)
{
    std::mt19937 generator(42);
    // Taking absolute values keeps the radius base non-negative for negative sizes. A canvas with
    // a zero side gives radius 0.
    const qreal shortest = std::min(std::abs(size.width()), std::abs(size.height()));
    std::array<WallpaperOrb, 3> out;
    for (WallpaperOrb& orb : out) {
        const double u1 = uniform(generator);
        const double u2 = uniform(generator);
        const double u3 = uniform(generator);
        // Centres fall within [0.15, 0.85) of the width and [0.1, 0.9) of the height. Radii fall
        // within [0.28, 0.5) of the shorter side: a 1000×600 canvas gives radii from 168 up to
        // 300.
        orb.centre = QPointF((0.15 + 0.7 * u1) * size.width(), (0.1 + 0.8 * u2) * size.height());
        orb.radius = shortest * (0.28 + 0.22 * u3);
    }
    return out;
}

void paintSoftOrbs(QPainter& painter, const QSizeF& size, const std::array<QRgb, 3>& colours)
{
    const std::array<WallpaperOrb, 3> placed = orbs(size);
    painter.save();
    painter.setPen(Qt::NoPen);
    painter.setRenderHint(QPainter::Antialiasing);
    for (std::size_t i = 0; i < placed.size(); ++i) {
        const WallpaperOrb& orb = placed[i];
        // Discs of zero radius are skipped, as happens on a canvas with a zero side.
        if (orb.radius <= 0) {
            continue;
        }
        const QColor colour = QColor::fromRgba(colours[i]);
        QColor transparent = colour;
        transparent.setAlpha(0);
        QRadialGradient gradient(orb.centre, orb.radius);
        gradient.setColorAt(0, colour);
        gradient.setColorAt(1, transparent);
        painter.setBrush(gradient);
        painter.drawEllipse(orb.centre, orb.radius, orb.radius);
    }
    painter.restore();
}

} // namespace WallpaperPainting
