/*
 * Pins the concrete values of the theme's static design tables: the light and dark palettes,
 * palette interpolation, the avatar colour picked from a seed, brand application, the text type
 * scale and the glass blur radii. Table-driven cases hold pointers to AppColors members, so one
 * loop can read any palette entry. AppTheme's brand is process-wide state, so the test that
 * changes it puts the default back before it ends.
 */
#include "theme/app_colors.h"
#include "theme/app_glass_blur.h"
#include "theme/app_text_style.h"
#include "theme/app_theme.h"

#include <gmock/gmock.h>

#include <QMetaProperty>
#include <QSet>

namespace {

// Gives the colour as one 32-bit ARGB number, so alpha is compared along with the colour channels.
QRgb argb(const QColor& c)
{
    return c.rgba();
}

} // namespace

TEST(AppColorsTest, EntriesCarryTheirOpacityAsAlpha)
{
    struct Row {
        const char* what;
        const AppColors& palette;
        QColor AppColors::*field;
        QRgb expected;
    };
    // Opacity becomes alpha as round(opacity × 255). For example, 0.55 gives 140.25 → 0x8C, 0.10
    // gives 25.5 → 0x1A, 0.45 gives 114.75 → 0x73 and 0.22 gives 56.1 → 0x38.
    const std::vector<Row> rows{
        {"light background", AppColors::light(), &AppColors::background, 0xFFF2F2F7},
        {"light surface, white at 0.55", AppColors::light(), &AppColors::surface, 0x8CFFFFFF},
        {"light clear", AppColors::light(), &AppColors::clear, 0x00000000},
        {"light pressedOverlay, black at 0.10", AppColors::light(), &AppColors::pressedOverlay, 0x1A000000},
        {"light selectionTint", AppColors::light(), &AppColors::selectionTint, 0x24007AFF},
        {"light link", AppColors::light(), &AppColors::link, 0xFF007AFF},
        {"dark background", AppColors::dark(), &AppColors::background, 0xFF000000},
        {"dark scrim, black at 0.45", AppColors::dark(), &AppColors::scrim, 0x73000000},
        {"dark glassBorder, white at 0.22", AppColors::dark(), &AppColors::glassBorder, 0x38FFFFFF},
        {"dark incomingBubble", AppColors::dark(), &AppColors::incomingBubble, 0xC73A3A3C},
        {"dark link", AppColors::dark(), &AppColors::link, 0xFF0A84FF},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        EXPECT_EQ(argb(row.palette.*row.field), row.expected);
    }
}

TEST(AppColorsTest, FieldTablesCoverEveryEntryOnce)
{
    QSet<QString> names;
    for (const char* name : AppColors::fieldNames()) {
        names.insert(QString::fromLatin1(name));
    }
    // A set of names as large as kCount proves that fieldNames holds no duplicates.
    EXPECT_EQ(names.size(), AppColors::kCount);
    const QMetaObject& meta = AppColors::staticMetaObject;
    EXPECT_EQ(meta.propertyCount(), AppColors::kCount);
    // The meta-object's properties must match fieldNames one to one and in the same order. A new
    // entry therefore has to be added to both, at the same place.
    for (int i = 0; i < meta.propertyCount(); ++i) {
        EXPECT_EQ(QString::fromLatin1(meta.property(i).name()), QString::fromLatin1(AppColors::fieldNames()[i]));
    }
}

TEST(AppColorsTest, LerpInterpolatesEveryChannelIncludingAlpha)
{
    struct Row {
        const char* what;
        double t;
        QColor AppColors::*field;
        QRgb expected;
    };
    // light → dark
    const std::vector<Row> rows{
        {"t 0 is the first palette", 0.0, &AppColors::background, 0xFFF2F2F7},
        {"t 1 is the second palette", 1.0, &AppColors::background, 0xFF000000},
        {"half way, rounded", 0.5, &AppColors::background, 0xFF79797C},
        {"alpha interpolates too (140 → 184)", 0.5, &AppColors::surface, 0xA2969697},
        {"t beyond 1 stays inside the channel range", 2.0, &AppColors::textPrimary, 0xFFFFFFFF},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const AppColors mixed = AppColors::light().lerp(AppColors::dark(), row.t);
        EXPECT_EQ(argb(mixed.*row.field), row.expected);
    }
    // The endpoints must reproduce the whole palettes exactly, not just the sampled fields.
    EXPECT_EQ(AppColors::light().lerp(AppColors::dark(), 0.0), AppColors::light());
    EXPECT_EQ(AppColors::light().lerp(AppColors::dark(), 1.0), AppColors::dark());
}

TEST(AppColorsTest, LerpWithSomethingElseGivesThisPalette)
{
    struct Row {
        const char* what;
        QVariant other;
        AppColors expected;
    };
    // Only a variant holding an AppColors is mixed toward. An empty variant, a colour or a text
    // leaves this palette as it is, even at t 1.
    const std::vector<Row> rows{
        {"a palette", QVariant::fromValue(AppColors::dark()), AppColors::dark()},
        {"nothing", QVariant(), AppColors::light()},
        {"a colour", QVariant::fromValue(QColor(Qt::red)), AppColors::light()},
        {"a text", QVariant(QStringLiteral("dark")), AppColors::light()},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        EXPECT_EQ(AppColors::light().lerp(row.other, 1.0), row.expected);
    }
}

TEST(AppThemeTest, AvatarColorSumsCodePoints)
{
    struct Row {
        const char* what;
        QString seed;
        QRgb expected;
    };
    // The sum of code points mod 8 picks one of eight entries. "777000" is 3 × 55 + 3 × 48 = 309,
    // and 309 mod 8 = 5. Were the emoji summed as its two surrogate units, 55357 + 56832 = 112189
    // would give 5 instead of 0.
    const std::vector<Row> rows{
        {"empty seed gives the first entry", QString(), 0xFF007AFF},
        {"A is 65, 65 mod 8 = 1", QStringLiteral("A"), 0xFF34C759},
        {"AB is 131, mod 8 = 3", QStringLiteral("AB"), 0xFFFF2D55},
        {"an id as text: 309 mod 8 = 5", QStringLiteral("777000"), 0xFF5AC8FA},
        {"U+1F600 counts once as 128512 (mod 8 = 0), not as two surrogates", QString::fromUcs4(U"\U0001F600"), 0xFF007AFF},
        {"a lone surrogate counts as its unit (55296 mod 8 = 0)", QString(QChar(0xD800)), 0xFF007AFF},
        {"Cyrillic Ж is 1046, mod 8 = 6", QStringLiteral("Ж"), 0xFFFFCC00},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        EXPECT_EQ(argb(AppTheme::avatarColor(row.seed)), row.expected);
    }
}

TEST(AppThemeTest, ApplyBrandSetsBrandBubbleAndBothGradientStops)
{
    // applyBrand sets the brand, the outgoing bubble and both gradient stops to the one colour.
    AppTheme::applyBrand(QColor::fromRgba(0xFFFF2D55));
    EXPECT_EQ(argb(AppTheme::brand()), 0xFFFF2D55u);
    EXPECT_EQ(argb(AppTheme::bubbleOutgoing()), 0xFFFF2D55u);
    EXPECT_EQ(argb(AppTheme::brandGradient().top), 0xFFFF2D55u);
    EXPECT_EQ(argb(AppTheme::brandGradient().bottom), 0xFFFF2D55u);
    EXPECT_EQ(argb(AppTheme::unreadBadge()), 0xFFFF3B30u); // not derived from the brand
    // AppTheme keeps this colour for every later test in the process, so the default brand is put
    // back.
    AppTheme::applyBrand(QColor::fromRgba(0xFF007AFF));
}

TEST(AppTextStyleTest, FactoriesGiveTheTypeScale)
{
    struct Row {
        const char* what;
        TextStyle style;
        qreal size;
        int weight;
    };
    const QColor c(Qt::black);
    // Sizes run from 10 to 17 pixels. Weight defaults to 400, except title's 500, and an explicit
    // weight replaces the default.
    const std::vector<Row> rows{
        {"tiny takes the caller's weight", AppTextStyle::tiny(c, 600), 10, 600},
        {"caption", AppTextStyle::caption(c), 12, 400},
        {"footnote", AppTextStyle::footnote(c), 13, 400},
        {"callout", AppTextStyle::callout(c), 14, 400},
        {"body", AppTextStyle::body(c), 15, 400},
        {"bodyLarge", AppTextStyle::bodyLarge(c), 16, 400},
        {"title defaults to 500", AppTextStyle::title(c), 17, 500},
        {"a named weight wins", AppTextStyle::body(c, 700), 15, 700},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        EXPECT_EQ(row.style.size, row.size);
        EXPECT_EQ(row.style.weight, row.weight);
        EXPECT_EQ(row.style.color, c);
        const QFont font = row.style.font();
        // The font's pixel size is the style size rounded to whole pixels.
        EXPECT_EQ(font.pixelSize(), qRound(row.size));
        EXPECT_EQ(font.weight(), row.weight);
        EXPECT_FALSE(font.underline() || font.strikeOut());
    }
    // font takes a scale, so body at 15 × 1.2 gives 18 pixels.
    EXPECT_EQ(AppTextStyle::body(c).font(1.2).pixelSize(), 18);
}

TEST(AppGlassBlurTest, DesktopBlursMore)
{
    struct Row {
        GlassBlur strength;
        bool desktop;
        double sigma;
    };
    // Desktop sigmas are 4, 6 and 8 larger than mobile ones for thin, regular and thick.
    const std::vector<Row> rows{
        {GlassBlur::thin, true, 14},  {GlassBlur::regular, true, 24},  {GlassBlur::thick, true, 36},
        {GlassBlur::thin, false, 10}, {GlassBlur::regular, false, 18}, {GlassBlur::thick, false, 28},
    };
    for (const Row& row : rows) {
        // The trace encodes the strength in the tens and the desktop flag in the units.
        SCOPED_TRACE(static_cast<int>(row.strength) * 10 + row.desktop);
        EXPECT_EQ(AppGlassBlur::radius(row.strength, row.desktop), row.sigma);
    }
    EXPECT_TRUE(AppGlassBlur::isDesktopPlatform()); // Linux
    // regular() uses the running platform, which is desktop here, so it matches the desktop row.
    EXPECT_EQ(AppGlassBlur::regular(), 24);
}
