#pragma once

#include <QColor>
#include <QObject>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

// The colours and blur radius of one frosted surface, worked out from its blur level, its optional base
// colour and accent tint, the palette and the reduce-transparency preference.
class FrostedLook : public QObject
{
    Q_OBJECT
    QML_ELEMENT

public:
    enum class Blur { Thin, Regular, Thick };
    Q_ENUM(Blur)

private:
    // Inputs.
    Q_PROPERTY(Blur blur MEMBER _blur NOTIFY inputsChanged)
    // Replaces the default glass colour; undefined for none (transparent is a colour).
    Q_PROPERTY(QVariant baseColor READ baseColorValue WRITE setBaseColorValue NOTIFY inputsChanged)
    // Mixed into the glass at 18 % while transparency is allowed; undefined for none.
    Q_PROPERTY(QVariant accentTint READ accentTintValue WRITE setAccentTintValue NOTIFY inputsChanged)
    Q_PROPERTY(bool reduceTransparency MEMBER _reduceTransparency NOTIFY inputsChanged)
    Q_PROPERTY(qreal thinRadius MEMBER _thinRadius NOTIFY inputsChanged)
    Q_PROPERTY(qreal regularRadius MEMBER _regularRadius NOTIFY inputsChanged)
    Q_PROPERTY(qreal thickRadius MEMBER _thickRadius NOTIFY inputsChanged)
    // Palette entries (light palette until the theme provides them).
    Q_PROPERTY(QColor background MEMBER _background NOTIFY inputsChanged)
    Q_PROPERTY(QColor glassFill MEMBER _glassFill NOTIFY inputsChanged)
    Q_PROPERTY(QColor glassFillThick MEMBER _glassFillThick NOTIFY inputsChanged)
    Q_PROPERTY(QColor glassHighlight MEMBER _glassHighlight NOTIFY inputsChanged)
    Q_PROPERTY(QColor glassBorder MEMBER _glassBorder NOTIFY inputsChanged)
    Q_PROPERTY(QColor shadow MEMBER _shadow NOTIFY inputsChanged)

    // Outputs.
    // Gaussian sigma of the backdrop blur; 0 with reduce transparency.
    Q_PROPERTY(qreal blurRadius READ blurRadius NOTIFY inputsChanged)
    // Base colour after the accent tint.
    Q_PROPERTY(QColor tintedBase READ tintedBase NOTIFY inputsChanged)
    // Stops of the vertical fill at 0, 0.45 and 1 (all the solid colour with reduce transparency).
    Q_PROPERTY(QColor topColor READ topColor NOTIFY inputsChanged)
    Q_PROPERTY(QColor middleColor READ middleColor NOTIFY inputsChanged)
    Q_PROPERTY(QColor bottomColor READ bottomColor NOTIFY inputsChanged)
    // Colour of the one shadow (the palette's shadow at 18 %).
    Q_PROPERTY(QColor shadowColor READ shadowColor NOTIFY inputsChanged)
    // Stops of a full-width bar's fill at 0 and from 0.45 on.
    Q_PROPERTY(QColor barTopColor READ barTopColor NOTIFY inputsChanged)
    Q_PROPERTY(QColor barColor READ barColor NOTIFY inputsChanged)
    Q_PROPERTY(qreal barBlurRadius READ barBlurRadius NOTIFY inputsChanged)

public:
    explicit FrostedLook(QObject* parent = nullptr);

    qreal blurRadius() const;
    QColor tintedBase() const;
    QColor solidColor() const;
    QColor topColor() const;
    QColor middleColor() const;
    QColor bottomColor() const;
    QColor shadowColor() const;
    QColor barTopColor() const;
    QColor barColor() const;
    qreal barBlurRadius() const;

    // Source-over compositing of `foreground` on `background`, alpha included.
    static QColor blendOver(const QColor& foreground, const QColor& background);
    static QColor withOpacity(const QColor& colour, qreal opacity);

    QVariant baseColorValue() const { return _baseColor.isValid() ? QVariant(_baseColor) : QVariant(); }
    void setBaseColorValue(const QVariant& v) { setBaseColor(colourOf(v)); }
    QVariant accentTintValue() const { return _accentTint.isValid() ? QVariant(_accentTint) : QVariant(); }
    void setAccentTintValue(const QVariant& v) { setAccentTint(colourOf(v)); }
    // An invalid colour for undefined, null or text that names no colour.
    static QColor colourOf(const QVariant& value);

    void setBlur(Blur blur) { _blur = blur; emit inputsChanged(); }
    void setBaseColor(const QColor& c) { _baseColor = c; emit inputsChanged(); }
    void setAccentTint(const QColor& c) { _accentTint = c; emit inputsChanged(); }
    void setReduceTransparency(bool on) { _reduceTransparency = on; emit inputsChanged(); }

signals:
    void inputsChanged();

private:
    Blur _blur = Blur::Regular;
    QColor _baseColor;
    QColor _accentTint;
    bool _reduceTransparency = false;
    qreal _thinRadius = 14;
    qreal _regularRadius = 24;
    qreal _thickRadius = 36;
    QColor _background;
    QColor _glassFill;
    QColor _glassFillThick;
    QColor _glassHighlight;
    QColor _glassBorder;
    QColor _shadow;
};
