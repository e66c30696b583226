/*
 * Defines the light and dark palettes, each built once on first use, and blends between palettes
 * field by field. fields() lists member pointers in one fixed order, which lerp and operator==
 * iterate and fieldNames mirrors by index, so a new color belongs in both arrays at the same
 * position. Each color is given as 0xRRGGBB plus a separate opacity that becomes the alpha byte.
 */
#include "theme/app_colors.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr quint32 kWhite = 0xFFFFFF;
constexpr quint32 kBlack = 0x000000;

// Rounds the blend to the nearest integer and clamps it to 0..255, so a t outside 0..1 cannot
// overflow a channel; a=0, b=255, t=0.5 gives 127.5, rounded to 128.
int lerpChannel(int a, int b, double t)
{
    return std::clamp(static_cast<int>(std::lround(a + (b - a) * t)), 0, 255);
}

QColor lerpColor(const QColor& a, const QColor& b, double t)
{
    // Works on non-premultiplied RGBA, with alpha blended like the other channels.
    const QRgb x = a.rgba();
    const QRgb y = b.rgba();
    return QColor::fromRgba(qRgba(lerpChannel(qRed(x), qRed(y), t), lerpChannel(qGreen(x), qGreen(y), t),
                                  lerpChannel(qBlue(x), qBlue(y), t), lerpChannel(qAlpha(x), qAlpha(y), t)));
}

AppColors makeLight()
{
    AppColors c;
    c.background = AppColors::rgb(0xF2F2F7);
    c.surface = AppColors::rgb(kWhite, 0.55);
    c.headerSurface = AppColors::rgb(kWhite, 0.72);
    c.card = AppColors::rgb(kWhite, 0.72);
    c.bar = AppColors::rgb(kWhite, 0.55);
    c.secondaryBackground = AppColors::rgb(0xE8E8ED);
    // Fully transparent, with alpha 0.
    c.clear = AppColors::rgb(kBlack, 0.0);
    c.fieldFill = AppColors::rgb(kWhite, 0.45);
    c.bottomBar = AppColors::rgb(kWhite, 0.55);
    c.bannerFill = AppColors::rgb(kWhite, 0.72);
    c.incomingBubble = AppColors::rgb(kWhite, 0.72);
    c.incomingBubbleText = AppColors::rgb(kBlack);
    c.textPrimary = AppColors::rgb(kBlack);
    c.textSecondary = AppColors::rgb(0x636366);
    c.textTertiary = AppColors::rgb(0x8E8E93);
    c.separator = AppColors::rgb(0xC6C6C8, 0.55);
    c.link = AppColors::rgb(0x007AFF);
    c.hoverOverlay = AppColors::rgb(kBlack, 0.06);
    c.pressedOverlay = AppColors::rgb(kBlack, 0.10);
    c.selectionTint = AppColors::rgb(0x007AFF, 0.14);
    c.scrim = AppColors::rgb(kBlack, 0.28);
    c.shadow = AppColors::rgb(kBlack, 0.12);
    c.glassFill = AppColors::rgb(kWhite, 0.42);
    c.glassFillThick = AppColors::rgb(kWhite, 0.62);
    c.glassBorder = AppColors::rgb(kWhite, 0.65);
    c.glassHighlight = AppColors::rgb(kWhite, 0.48);
    c.accentGlass = AppColors::rgb(0x007AFF, 0.78);
    c.glassBorderOnAccent = AppColors::rgb(kWhite, 0.40);
    return c;
}

AppColors makeDark()
{
    AppColors c;
    c.background = AppColors::rgb(kBlack);
    c.surface = AppColors::rgb(0x2C2C2E, 0.72);
    c.headerSurface = AppColors::rgb(0x1C1C1E, 0.72);
    c.card = AppColors::rgb(0x2C2C2E, 0.72);
    c.bar = AppColors::rgb(0x1C1C1E, 0.55);
    c.secondaryBackground = AppColors::rgb(kBlack);
    c.clear = AppColors::rgb(kBlack, 0.0);
    c.fieldFill = AppColors::rgb(0x3A3A3C, 0.55);
    c.bottomBar = AppColors::rgb(0x1C1C1E, 0.55);
    c.bannerFill = AppColors::rgb(0x2C2C2E, 0.78);
    c.incomingBubble = AppColors::rgb(0x3A3A3C, 0.78);
    c.incomingBubbleText = AppColors::rgb(kWhite);
    c.textPrimary = AppColors::rgb(kWhite);
    c.textSecondary = AppColors::rgb(0x98989D);
    c.textTertiary = AppColors::rgb(0x636366);
    c.separator = AppColors::rgb(0x545458, 0.55);
    c.link = AppColors::rgb(0x0A84FF);
    c.hoverOverlay = AppColors::rgb(kWhite, 0.06);
    c.pressedOverlay = AppColors::rgb(kWhite, 0.10);
    c.selectionTint = AppColors::rgb(0x0A84FF, 0.22);
    c.scrim = AppColors::rgb(kBlack, 0.45);
    c.shadow = AppColors::rgb(kBlack, 0.45);
    c.glassFill = AppColors::rgb(0x1C1C1E, 0.42);
    c.glassFillThick = AppColors::rgb(0x2C2C2E, 0.58);
    c.glassBorder = AppColors::rgb(kWhite, 0.22);
    c.glassHighlight = AppColors::rgb(kWhite, 0.18);
    c.accentGlass = AppColors::rgb(0x0A84FF, 0.72);
    c.glassBorderOnAccent = AppColors::rgb(kWhite, 0.28);
    return c;
}

} // namespace

const AppColors& AppColors::light()
{
    // Built by makeLight on the first call; later calls return the same object.
    static const AppColors palette = makeLight();
    return palette;
}

const AppColors& AppColors::dark()
{
    static const AppColors palette = makeDark();
    return palette;
}

// Opacity 0..1 maps to alpha by rounding, so 0.55 × 255 = 140.25 gives 140, and values outside
// 0..1 clamp to 0 or 255. The top byte of the input is masked off, so only 0xRRGGBB counts.
QColor AppColors::rgb(quint32 rgb, double opacity)
{
    const int alpha = std::clamp(static_cast<int>(std::lround(opacity * 255.0)), 0, 255);
    return QColor::fromRgba((static_cast<quint32>(alpha) << 24) | (rgb & 0xFFFFFFu));
}

AppColors AppColors::lerp(const QVariant& other, double t) const
{
    // A QVariant that does not hold an AppColors returns this palette unchanged.
    if (other.metaType() != QMetaType::fromType<AppColors>()) {
        return *this;
    }
    return lerp(other.value<AppColors>(), t);
}

// t=0 reproduces this palette and t=1 the other one; values in between blend each of the kCount
// fields independently.
AppColors AppColors::lerp(const AppColors& other, double t) const
{
    AppColors out;
    for (QColor AppColors::*field : fields()) {
        out.*field = lerpColor(this->*field, other.*field, t);
    }
    return out;
}

// Static, so the member-pointer table is built once; its order is the index it shares with
// fieldNames.
const std::array<QColor AppColors::*, AppColors::kCount>& AppColors::fields()
{
    static const std::array<QColor AppColors::*, kCount> all{
        &AppColors::background,     &AppColors::surface,        &AppColors::headerSurface,
        &AppColors::card,           &AppColors::bar,            &AppColors::secondaryBackground,
        &AppColors::clear,          &AppColors::fieldFill,      &AppColors::bottomBar,
        &AppColors::bannerFill,     &AppColors::incomingBubble, &AppColors::incomingBubbleText,
        &AppColors::textPrimary,    &AppColors::textSecondary,  &AppColors::textTertiary,
        &AppColors::separator,      &AppColors::link,           &AppColors::hoverOverlay,
        &AppColors::pressedOverlay, &AppColors::selectionTint,  &AppColors::scrim,
        &AppColors::shadow,         &AppColors::glassFill,      &AppColors::glassFillThick,
        &AppColors::glassBorder,    &AppColors::glassHighlight, &AppColors::accentGlass,
        &AppColors::glassBorderOnAccent,
    };
    return all;
}

// Same index as fields(): index 0 is background in both, and the last is glassBorderOnAccent.
const std::array<const char*, AppColors::kCount>& AppColors::fieldNames()
{
    static const std::array<const char*, kCount> names{
        "background",     "surface",        "headerSurface",      "card",          "bar",
        "secondaryBackground", "clear",     "fieldFill",          "bottomBar",     "bannerFill",
        "incomingBubble", "incomingBubbleText", "textPrimary",    "textSecondary", "textTertiary",
        "separator",      "link",           "hoverOverlay",       "pressedOverlay", "selectionTint",
        "scrim",          "shadow",         "glassFill",          "glassFillThick", "glassBorder",
        "glassHighlight", "accentGlass",    "glassBorderOnAccent",
    };
    return names;
}

// Compares the packed RGBA of each field, so colors with equal channels but different QColor
// specs, such as HSV against RGB, still compare equal.
bool operator==(const AppColors& a, const AppColors& b)
{
    for (QColor AppColors::*field : AppColors::fields()) {
        if ((a.*field).rgba() != (b.*field).rgba()) {
            return false;
        }
    }
    return true;
}
