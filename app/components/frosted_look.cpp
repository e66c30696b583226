/*
 * Computes the fill colours, shadow and blur radius of a frosted surface from inputs that QML can
 * set. Every output is recomputed when read, and every input change emits inputsChanged, the
 * notify signal of all outputs. tintedBase is the core: a chosen or blur-dependent fill with an
 * optional tint, then layered under a highlight or over the opaque background. Reduce transparency
 * replaces the gradient with one solid colour and the blur with 0.
 */
#include "components/frosted_look.h"

namespace {
QColor rgba(QRgb rgb, qreal opacity)
{
    QColor c(rgb);
    c.setAlphaF(opacity);
    return c;
}
} // namespace

FrostedLook::FrostedLook(QObject* parent)
    : QObject(parent)
    , _background(rgba(0xF2F2F7, 1.0))
    , _glassFill(rgba(0xFFFFFF, 0.42))
    , _glassFillThick(rgba(0xFFFFFF, 0.62))
    , _glassHighlight(rgba(0xFFFFFF, 0.48))
    , _glassBorder(rgba(0xFFFFFF, 0.65))
    , _shadow(rgba(0x000000, 0.12))
{
}

QColor FrostedLook::blendOver(const QColor& foreground, const QColor& background)
{
    const qreal fa = foreground.alphaF();
    const qreal ba = background.alphaF();
    // Source-over: white at alpha 0.5 over opaque black gives outA 0.5 + 1 × 0.5 = 1 and each
    // channel (1 × 0.5 + 0) / 1 = 0.5, a mid grey.
    const qreal outA = fa + ba * (1.0 - fa);
    if (outA <= 0.0) {
        // When both colours are fully transparent, the result is transparent black and nothing is
        // divided by zero.
        return QColor(0, 0, 0, 0);
    }
    auto channel = [&](qreal f, qreal b) { return (f * fa + b * ba * (1.0 - fa)) / outA; };
    QColor out;
    out.setRgbF(channel(foreground.redF(), background.redF()), channel(foreground.greenF(), background.greenF()),
                channel(foreground.blueF(), background.blueF()), outA);
    return out;
}

QColor FrostedLook::colourOf(const QVariant& value)
{
    if (!value.isValid() || value.isNull()) {
        return {};
    }
    if (value.metaType() == QMetaType::fromType<QColor>()) {
        return value.value<QColor>();
    }
    // Any other value is read as text; QColor::fromString gives an invalid colour when the text
    // names none.
    return QColor::fromString(value.toString());
}

QColor FrostedLook::withOpacity(const QColor& colour, qreal opacity)
{
    QColor c = colour;
    c.setAlphaF(opacity);
    return c;
}

qreal FrostedLook::blurRadius() const
{
    if (_reduceTransparency) {
        return 0;
    }
    switch (_blur) {
    case Blur::Thin: return _thinRadius;
    case Blur::Regular: return _regularRadius;
    case Blur::Thick: return _thickRadius;
    }
    // Reached only with a Blur value outside the three enumerators.
    return _regularRadius;
}

QColor FrostedLook::tintedBase() const
{
    // A set base colour wins over the blur level's fill; only Thick picks the thicker glass.
    QColor base = _baseColor.isValid() ? _baseColor : (_blur == Blur::Thick ? _glassFillThick : _glassFill);
    if (_accentTint.isValid() && !_reduceTransparency) {
        base = blendOver(withOpacity(_accentTint, 0.18), base);
    }
    return base;
}

QColor FrostedLook::solidColor() const
{
    // Composited over the palette background, which is opaque in the default palette, so the
    // result is opaque as well.
    return blendOver(tintedBase(), _background);
}

QColor FrostedLook::topColor() const
{
    return _reduceTransparency ? solidColor() : blendOver(_glassHighlight, tintedBase());
}

QColor FrostedLook::middleColor() const
{
    return _reduceTransparency ? solidColor() : tintedBase();
}

QColor FrostedLook::bottomColor() const
{
    return _reduceTransparency ? solidColor() : blendOver(withOpacity(_glassBorder, 0.08), tintedBase());
}

QColor FrostedLook::shadowColor() const
{
    return withOpacity(_shadow, 0.18);
}

QColor FrostedLook::barTopColor() const
{
    // The bar colours ignore the blur level, the base colour and the tint.
    return _reduceTransparency ? barColor() : blendOver(_glassHighlight, _glassFill);
}

QColor FrostedLook::barColor() const
{
    return _reduceTransparency ? blendOver(_glassFill, _background) : _glassFill;
}

qreal FrostedLook::barBlurRadius() const
{
    return _reduceTransparency ? 0 : _regularRadius;
}
