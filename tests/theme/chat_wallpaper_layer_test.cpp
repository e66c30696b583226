/*
 * Tests when ChatWallpaperLayer repaints and what it draws, inside a real QQuickWindow. The
 * fixture places a 240x160 layer in the window and grabs one frame, which must cause the first
 * paint. Each test then changes the layer, renders frames by grabbing the window, and reads the
 * paint counter, the resolved id or pixel colours.
 */
#include "theme/chat_wallpaper_layer.h"

#include <gmock/gmock.h>

#include <QQuickWindow>

namespace {

class ChatWallpaperLayerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        _window.resize(240, 160);
        // Parented to the window's content item, which owns it; the raw pointer is only used,
        // never deleted here.
        _layer = new ChatWallpaperLayer(_window.contentItem());
        _layer->setSize(QSizeF(240, 160));
        _window.show();
        // The first grab paints once, which is why the repaint test starts from a count of one.
        frame();
    }
    // Renders one frame synchronously, which paints the layer if it asked for it.
    QImage frame() { return _window.grabWindow(); }

    QQuickWindow _window;
    ChatWallpaperLayer* _layer = nullptr;
};

} // namespace

TEST_F(ChatWallpaperLayerTest, RepaintsOnlyWhenTheWallpaperOrBrightnessChanges)
{
    ASSERT_EQ(_layer->paintCount(), 1);
    struct Step {
        const char* what;
        std::function<void(ChatWallpaperLayer&)> change;
        // Counts are cumulative, so each row expects the previous total plus at most one.
        int paints; // total after the step
    };
    // An unknown id resolves to the already shown aurora, so no repaint; moving or fading leaves
    // the painted content unchanged.
    const std::vector<Step> steps{
        {"nothing changed", [](ChatWallpaperLayer&) {}, 1},
        {"the same id", [](ChatWallpaperLayer& l) { l.setWallpaperId(QStringLiteral("aurora")); }, 1},
        {"an unknown id still paints aurora", [](ChatWallpaperLayer& l) { l.setWallpaperId(QStringLiteral("space")); }, 1},
        {"another wallpaper", [](ChatWallpaperLayer& l) { l.setWallpaperId(QStringLiteral("dusk")); }, 2},
        {"dark", [](ChatWallpaperLayer& l) { l.setDark(true); }, 3},
        {"dark again", [](ChatWallpaperLayer& l) { l.setDark(true); }, 3},
        {"moved, not resized", [](ChatWallpaperLayer& l) { l.setPosition(QPointF(10, 10)); }, 3},
        {"faded", [](ChatWallpaperLayer& l) { l.setOpacity(0.5); }, 3},
        {"resized: the orbs move with the size", [](ChatWallpaperLayer& l) { l.setSize(QSizeF(200, 150)); }, 4},
        {"back to light", [](ChatWallpaperLayer& l) { l.setDark(false); }, 5},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.change(*_layer);
        // Two frames per step show a change is painted once, not on every frame.
        frame();
        frame();
        EXPECT_EQ(_layer->paintCount(), step.paints);
    }
}

TEST_F(ChatWallpaperLayerTest, PaintsTheResolvedWallpaperInItsBrightness)
{
    _layer->setWallpaperId(QStringLiteral("mist"));
    const QImage light = frame();
    _layer->setDark(true);
    const QImage dark = frame();
    EXPECT_EQ(_layer->resolvedId(), QStringLiteral("mist"));
    // Lightness runs 0 to 255, so at the centre light must exceed dark by more than 100.
    EXPECT_GT(QColor(light.pixel(120, 80)).lightness(), QColor(dark.pixel(120, 80)).lightness() + 100);
}

TEST_F(ChatWallpaperLayerTest, RoundedCornersAreCutAway)
{
    const auto pixels = [this] {
        const QImage image = frame().convertToFormat(QImage::Format_ARGB32);
        // Grabbed pixels are physical, so the logical centre (120, 80) is scaled by the device
        // pixel ratio; the corner stays at (0, 0).
        const qreal dpr = image.devicePixelRatio();
        return std::pair{image.pixel(0, 0), image.pixel(int(120 * dpr), int(80 * dpr))};
    };
    const auto [squareCorner, squareCentre] = pixels();
    _layer->setRadius(16);
    const auto [roundCorner, roundCentre] = pixels();
    EXPECT_NE(roundCorner, squareCorner) << "the window shows through outside the rounded shape";
    // Rounding must change only the corner; the centre pixel stays identical.
    EXPECT_EQ(roundCentre, squareCentre);
}
