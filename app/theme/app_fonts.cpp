/*
 * Builds the QML font set of the type scale. styleNamed maps a style name to an AppTextStyle
 * factory and can override its weight, and styleFont turns that style into a QFont at a text
 * scale. scaled fills all seven fonts with weight 0, so each keeps its factory default, and
 * records the scale so that style() builds further fonts at the same scale.
 */
#include "theme/app_fonts.h"

namespace {

TextStyle styleNamed(const QString& style, int weight)
{
    const QColor none;
    // A weight of 0 or below keeps the factory's weight: 500 for tiny and title, 400 for the rest.
    const auto pick = [weight](TextStyle s) {
        if (weight > 0) {
            s.weight = weight;
        }
        return s;
    };
    if (style == QLatin1String("tiny")) {
        return pick(AppTextStyle::tiny(none, 500));
    }
    if (style == QLatin1String("caption")) {
        return pick(AppTextStyle::caption(none));
    }
    if (style == QLatin1String("footnote")) {
        return pick(AppTextStyle::footnote(none));
    }
    if (style == QLatin1String("callout")) {
        return pick(AppTextStyle::callout(none));
    }
    if (style == QLatin1String("bodyLarge")) {
        return pick(AppTextStyle::bodyLarge(none));
    }
    if (style == QLatin1String("title")) {
        return pick(AppTextStyle::title(none));
    }
    // Any name not matched above, "body" included, falls through to body.
    return pick(AppTextStyle::body(none));
}

} // namespace

AppFonts AppFonts::scaled(qreal scale)
{
    AppFonts f;
    f.scale = scale;
    f.tiny = styleFont(QStringLiteral("tiny"), 0, scale);
    f.caption = styleFont(QStringLiteral("caption"), 0, scale);
    f.footnote = styleFont(QStringLiteral("footnote"), 0, scale);
    f.callout = styleFont(QStringLiteral("callout"), 0, scale);
    f.body = styleFont(QStringLiteral("body"), 0, scale);
    f.bodyLarge = styleFont(QStringLiteral("bodyLarge"), 0, scale);
    f.title = styleFont(QStringLiteral("title"), 0, scale);
    return f;
}

QFont AppFonts::styleFont(const QString& style, int weight, qreal scale)
{
    return styleNamed(style, weight).font(scale);
}

bool operator==(const AppFonts& a, const AppFonts& b)
{
    return a.tiny == b.tiny && a.caption == b.caption && a.footnote == b.footnote && a.callout == b.callout
        && a.body == b.body && a.bodyLarge == b.bodyLarge && a.title == b.title && a.scale == b.scale;
}
