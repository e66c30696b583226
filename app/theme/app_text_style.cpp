/*
 * Implements the type scale: each factory returns a style with its fixed pixel size, and font()
 * turns a style into a QFont with no family set.
 */
#include "theme/app_text_style.h"

#include <algorithm>

QFont TextStyle::font(qreal scale) const
{
    QFont f;
    // The rounded size is floored at 1 pixel, so a very small scale never gives a zero size: 10 ×
    // 0.04 rounds to 0 and becomes 1.
    f.setPixelSize(std::max(1, qRound(size * scale)));
    f.setWeight(AppTextStyle::qtWeight(weight));
    return f;
}

QFont::Weight AppTextStyle::qtWeight(int weight)
{
    return static_cast<QFont::Weight>(std::clamp(weight, 1, 1000));
}

TextStyle AppTextStyle::tiny(const QColor& color, int weight)
{
    return {color, 10, weight};
}

TextStyle AppTextStyle::caption(const QColor& color, int weight)
{
    return {color, 12, weight};
}

TextStyle AppTextStyle::footnote(const QColor& color, int weight)
{
    return {color, 13, weight};
}

TextStyle AppTextStyle::callout(const QColor& color, int weight)
{
    return {color, 14, weight};
}

TextStyle AppTextStyle::body(const QColor& color, int weight)
{
    return {color, 15, weight};
}

TextStyle AppTextStyle::bodyLarge(const QColor& color, int weight)
{
    return {color, 16, weight};
}

TextStyle AppTextStyle::title(const QColor& color, int weight)
{
    return {color, 17, weight};
}
