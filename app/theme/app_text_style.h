#pragma once

#include <QColor>
#include <QFont>

// One text style of the type scale: colour, size in logical pixels and weight (CSS scale, 100-900).
// No family is set, so the font chain of the theme applies; no decoration.
struct TextStyle {
    QColor color;
    qreal size = 0;
    int weight = 400;

    // The style as a font; `scale` multiplies the size (the text scale of the interface).
    QFont font(qreal scale = 1.0) const;
};

// The type scale: static factories that take a colour and an optional weight.
class AppTextStyle
{
public:
    static TextStyle tiny(const QColor& color, int weight); // callers always choose a weight (500 or 600)
    static TextStyle caption(const QColor& color, int weight = 400);
    static TextStyle footnote(const QColor& color, int weight = 400);
    static TextStyle callout(const QColor& color, int weight = 400);
    static TextStyle body(const QColor& color, int weight = 400);
    static TextStyle bodyLarge(const QColor& color, int weight = 400);
    static TextStyle title(const QColor& color, int weight = 500);

    // A QFont weight (1-1000 in Qt 6) for a CSS-scale weight; Qt 6 uses the same numbers.
    static QFont::Weight qtWeight(int weight);
};
