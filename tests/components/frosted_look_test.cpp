/*
 * Checks FrostedLook's colour maths: source-over blending, the blur radius and base alpha for each
 * blur level, the effect of an accent tint and of a transparent base, the single opaque colour
 * used when transparency is reduced, and how QML values are read as colours.
 */
#include "components/frosted_look.h"

#include <gmock/gmock.h>

namespace {

QColor rgba(QRgb rgb, qreal a)
{
    QColor c(rgb);
    c.setAlphaF(a);
    return c;
}

// Compares channels as fractions from 0 to 1 with a tolerance of 0.01, about 2.5 steps of an 8-bit
// channel, so rounding in the blend does not fail a check.
bool near(const QColor& a, const QColor& b)
{
    return std::abs(a.redF() - b.redF()) < 0.01 && std::abs(a.greenF() - b.greenF()) < 0.01
        && std::abs(a.blueF() - b.blueF()) < 0.01 && std::abs(a.alphaF() - b.alphaF()) < 0.01;
}

} // namespace

TEST(FrostedLook, BlendOverComposesAlpha)
{
    // Half-white over opaque black gives 0.5 grey, which is 0x80 at full alpha; a fully
    // transparent source leaves the destination as it was, and two transparent colours stay
    // transparent.
    EXPECT_TRUE(near(FrostedLook::blendOver(rgba(0xFFFFFF, 0.5), rgba(0x000000, 1.0)), rgba(0x808080, 1.0)));
    EXPECT_TRUE(near(FrostedLook::blendOver(rgba(0xFF0000, 0.0), rgba(0x0000FF, 0.4)), rgba(0x0000FF, 0.4)));
    EXPECT_EQ(FrostedLook::blendOver(QColor(0, 0, 0, 0), QColor(0, 0, 0, 0)).alpha(), 0);
}

TEST(FrostedLook, ReduceTransparencyGivesOneOpaqueColourNoBlurAndIgnoresTheTint)
{
    FrostedLook look;
    look.setBlur(FrostedLook::Blur::Thick);
    look.setAccentTint(QColor(0xFF2D55));
    EXPECT_DOUBLE_EQ(look.blurRadius(), 36);
    EXPECT_NE(look.topColor(), look.middleColor());
    look.setReduceTransparency(true);
    EXPECT_DOUBLE_EQ(look.blurRadius(), 0);
    EXPECT_EQ(look.topColor(), look.middleColor());
    EXPECT_EQ(look.bottomColor(), look.middleColor());
    EXPECT_EQ(look.middleColor().alpha(), 255);
    // White at 62 % over F2F2F7, no trace of the red tint.
    EXPECT_TRUE(near(look.middleColor(), FrostedLook::blendOver(rgba(0xFFFFFF, 0.62), QColor(0xF2F2F7))));
    EXPECT_TRUE(near(look.barColor(), FrostedLook::blendOver(rgba(0xFFFFFF, 0.42), QColor(0xF2F2F7))));
    EXPECT_DOUBLE_EQ(look.barBlurRadius(), 0);
}

TEST(FrostedLook, GlassColoursPerLevelTintAndTransparentBase)
{
    FrostedLook look;
    struct Row {
        FrostedLook::Blur blur;
        qreal radius;
        qreal baseAlpha;
    };
    for (const Row& row : std::vector<Row>{{FrostedLook::Blur::Thin, 14, 0.42}, {FrostedLook::Blur::Regular, 24, 0.42},
                                           {FrostedLook::Blur::Thick, 36, 0.62}}) {
        SCOPED_TRACE(row.radius);
        look.setBlur(row.blur);
        EXPECT_DOUBLE_EQ(look.blurRadius(), row.radius);
        EXPECT_NEAR(look.middleColor().alphaF(), row.baseAlpha, 0.01);
    }

    look.setAccentTint(QColor(0xFF2D55));
    // The tint at 18 % is blended over the Thick base of white at 62 %, which the loop left in
    // place.
    EXPECT_TRUE(near(look.middleColor(), FrostedLook::blendOver(rgba(0xFF2D55, 0.18), rgba(0xFFFFFF, 0.62))));

    // The adaptive sheet: only the highlight gradient over transparent.
    look.setAccentTint(QColor());
    look.setBaseColor(QColor(0, 0, 0, 0));
    EXPECT_EQ(look.middleColor().alpha(), 0);
    EXPECT_TRUE(near(look.topColor(), rgba(0xFFFFFF, 0.48)));
    EXPECT_TRUE(near(look.bottomColor(), rgba(0xFFFFFF, 0.08)));
    EXPECT_TRUE(near(look.shadowColor(), rgba(0x000000, 0.18)));
}

TEST(FrostedLook, ColoursFromQmlValues)
{
    // An empty variant and unparsable text both give an invalid colour, while a colour name or a
    // QColor is taken as it is.
    EXPECT_FALSE(FrostedLook::colourOf(QVariant()).isValid());
    EXPECT_EQ(FrostedLook::colourOf(QStringLiteral("transparent")).alpha(), 0);
    EXPECT_EQ(FrostedLook::colourOf(QColor(Qt::red)), QColor(Qt::red));
    EXPECT_FALSE(FrostedLook::colourOf(QStringLiteral("no colour")).isValid());
}
