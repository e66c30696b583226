/*
 * Tests the wallpaper list, id lookup and the painting helpers. ChatWallpapers::all gives the four
 * entries in a fixed order, and byId falls back to aurora for any id that is not an exact match.
 * WallpaperPainting::orbs places three orbs from a size alone, scaling with it. Each wallpaper's
 * painter is checked for repeatable output, darker dark mode, full coverage and gradient direction
 * on small images.
 */
#include "theme/chat_wallpaper.h"
#include "theme/wallpaper_painting.h"

#include <gmock/gmock.h>

#include <QImage>
#include <QPainter>

namespace {

QImage paint(const ChatWallpaper& wallpaper, QSize size, bool dark)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    // Starts transparent so any pixel the painter leaves uncovered keeps alpha 0.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    wallpaper.painter(painter, QSizeF(size), dark);
    painter.end();
    return image;
}

double meanLightness(const QImage& image)
{
    double sum = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            sum += QColor(image.pixel(x, y)).lightnessF();
        }
    }
    // Mean of per-pixel lightness in 0 to 1, weighting every pixel equally.
    return sum / (image.width() * image.height());
}

} // namespace

TEST(ChatWallpapersTest, ListAndLookup)
{
    const QList<ChatWallpaper>& all = ChatWallpapers::all();
    ASSERT_EQ(all.size(), 4);
    const QStringList ids{all[0].id, all[1].id, all[2].id, all[3].id};
    EXPECT_EQ(ids, (QStringList{"gradient", "aurora", "dusk", "mist"}));
    EXPECT_EQ(all[2].labelKey, QStringLiteral("wallpaperDusk"));
    // label() returns its key unchanged here, so the check compares it with the key text.
    EXPECT_EQ(all[2].label(), QStringLiteral("wallpaperDusk")) << "keys come back as themselves until the tables exist";
    EXPECT_EQ(all[1].swatch[1].rgba(), 0xFF3B82F6u);

    struct Row {
        QString id;
        const char* expected;
    };
    // Lookup is exact and case-sensitive with no trimming: an empty id, an unknown one, "Dusk" and
    // " mist" all give aurora.
    const std::vector<Row> rows{
        {QStringLiteral("gradient"), "gradient"}, {QStringLiteral("aurora"), "aurora"},
        {QStringLiteral("dusk"), "dusk"},         {QStringLiteral("mist"), "mist"},
        {QString(), "aurora"},                    {QStringLiteral("space"), "aurora"},
        {QStringLiteral("Dusk"), "aurora"},       {QStringLiteral(" mist"), "aurora"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.id.toStdString());
        EXPECT_EQ(ChatWallpapers::byId(row.id).id, QString::fromLatin1(row.expected));
    }
}

TEST(WallpaperPaintingTest, OrbsLieInsideTheirBoundsAt1000x600)
{
    // At 1000x600 each orb's radius and centre must fall inside these bounds.
    const auto orbs = WallpaperPainting::orbs(QSizeF(1000, 600));
    for (const WallpaperOrb& orb : orbs) {
        SCOPED_TRACE(orb.radius);
        EXPECT_GE(orb.radius, 168);
        EXPECT_LE(orb.radius, 300);
        EXPECT_GE(orb.centre.x(), 150);
        EXPECT_LE(orb.centre.x(), 850);
        EXPECT_GE(orb.centre.y(), 60);
        EXPECT_LE(orb.centre.y(), 540);
    }
    // Three different places, not one orb three times.
    EXPECT_NE(orbs[0].centre, orbs[1].centre);
    EXPECT_NE(orbs[1].centre, orbs[2].centre);
}

TEST(WallpaperPaintingTest, OrbsKeepTheirPlacesAndMoveWithTheSize)
{
    const auto first = WallpaperPainting::orbs(QSizeF(1000, 600));
    const auto again = WallpaperPainting::orbs(QSizeF(1000, 600));
    const auto doubled = WallpaperPainting::orbs(QSizeF(2000, 1200));
    // A negative width checks that the size's sign does not change the radius.
    const auto negative = WallpaperPainting::orbs(QSizeF(-1000, 600));
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(first[i].centre, again[i].centre);
        EXPECT_EQ(first[i].radius, again[i].radius);
        // Placement scales linearly: doubling both sides doubles each centre and radius.
        EXPECT_DOUBLE_EQ(doubled[i].centre.x(), 2 * first[i].centre.x());
        EXPECT_DOUBLE_EQ(doubled[i].centre.y(), 2 * first[i].centre.y());
        EXPECT_DOUBLE_EQ(doubled[i].radius, 2 * first[i].radius);
        // The shorter side of 1000x600 and -1000x600 is 600 either way, so radii match.
        EXPECT_DOUBLE_EQ(negative[i].radius, first[i].radius) << "the shortest side is taken without sign";
    }
}

TEST(WallpaperPaintingTest, EveryWallpaperPaintsTheSameTwiceAndDarkIsDarker)
{
    for (const ChatWallpaper& wallpaper : ChatWallpapers::all()) {
        SCOPED_TRACE(wallpaper.id.toStdString());
        const QImage light = paint(wallpaper, {200, 120}, false);
        // The same wallpaper, size and brightness must paint identical images.
        EXPECT_EQ(light, paint(wallpaper, {200, 120}, false));
        const QImage dark = paint(wallpaper, {200, 120}, true);
        // Dark must be darker by more than 0.3 in mean lightness on the 0 to 1 scale.
        EXPECT_LT(meanLightness(dark) + 0.3, meanLightness(light));
        EXPECT_EQ(qAlpha(light.pixel(0, 0)), 255) << "the gradient covers the canvas";
        // Opposite corners are checked, one in light and one in dark, so coverage is tested at
        // both edges.
        EXPECT_EQ(qAlpha(dark.pixel(199, 119)), 255);
    }
}

TEST(WallpaperPaintingTest, GradientsRunTheirWay)
{
    // Dusk runs from top to bottom: warm peach above, cool blue below.
    const QImage dusk = paint(ChatWallpapers::byId(QStringLiteral("dusk")), {400, 400}, false);
    // Sampled near the top and bottom edges, one or two pixels in, to compare the ends of the
    // gradient.
    const QColor top(dusk.pixel(2, 1));
    const QColor bottom(dusk.pixel(2, 398));
    EXPECT_GT(top.red(), bottom.red());
    EXPECT_LT(top.blue(), bottom.blue());
    // Aurora runs from bottom left (mint) to top right (lavender).
    const QImage aurora = paint(ChatWallpapers::byId(QStringLiteral("aurora")), {400, 400}, false);
    const QColor bottomLeft(aurora.pixel(1, 398));
    // Opposite corners, one pixel in, compare the two ends of the diagonal gradient.
    const QColor topRight(aurora.pixel(398, 1));
    EXPECT_GT(bottomLeft.green(), topRight.green());
    EXPECT_LT(bottomLeft.red(), topRight.red());
}
