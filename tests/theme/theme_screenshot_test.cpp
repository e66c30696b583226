// Pictures of the painted wallpapers and the palette over them, for looking at; under Xvfb.
#include "platform/preferences.h"
#include "support/scene_renderer.h"
#include "support/test_paths.h"
#include "theme/chat_wallpaper.h"
#include "theme/theme_controller.h"

#include <gmock/gmock.h>

#include <QTemporaryDir>

namespace {

// Averages HSL lightness (0 to 1) over every fourth pixel in each direction, so a 1000x600 image
// gives 250 × 150 = 37500 samples. Both tests assert the image is non-null before using it,
// because an empty image would leave n at zero and divide by it.
double meanLightness(const QImage& image)
{
    double sum = 0;
    int n = 0;
    for (int y = 0; y < image.height(); y += 4) {
        for (int x = 0; x < image.width(); x += 4) {
            sum += QColor(image.pixel(x, y)).lightnessF();
            ++n;
        }
    }
    return sum / n;
}

// The root Item declares wallpaperId and dark as its own properties, so SceneRenderer's
// initialProperties can set them by name. The layer is bound to those properties and fills the
// root, which makes it take the render size.
const QByteArray kWallpaperScene = R"(
import QtQuick
import Kelm.Theme
Item {
    id: root
    property string wallpaperId
    property bool dark
    ChatWallpaperLayer { anchors.fill: parent; wallpaperId: root.wallpaperId; dark: root.dark }
})";

// The palette's translucent entries over a wallpaper, and the four picker tiles.
const QByteArray kPaletteScene = R"(
import QtQuick
import Kelm.Theme
ChatWallpaperLayer {
    wallpaperId: ThemeController.chatWallpaperId
    dark: Theme.dark
    Component.onCompleted: Theme.transitionMs = 0
    Rectangle {
        x: 0; y: 0; width: parent.width; height: 56; color: Theme.colors.bar
        Rectangle { anchors.bottom: parent.bottom; width: parent.width; height: 0.5; color: Theme.colors.separator }
        Text { anchors.centerIn: parent; text: "Chat title"; textFormat: Text.PlainText
               font: Theme.fonts.title; color: Theme.colors.textPrimary }
    }
    Rectangle {
        x: 40; y: 90; width: 300; height: 56; radius: 18; color: Theme.colors.incomingBubble
        border.width: 0.5; border.color: Theme.colors.glassBorder
        Text { x: 14; y: 10; text: "An incoming message"; textFormat: Text.PlainText
               font: Theme.fonts.body; color: Theme.colors.incomingBubbleText }
        Text { x: 14; y: 32; text: DateText.bubbleLabel(1700000000); textFormat: Text.PlainText
               font: Theme.fonts.caption; color: Theme.colors.textSecondary }
    }
    Rectangle {
        x: parent.width - 340; y: 160; width: 300; height: 56; radius: 18; color: Theme.bubbleOutgoing
        border.width: 0.5; border.color: Theme.colors.glassBorderOnAccent
        Text { x: 14; y: 10; text: "An outgoing message"; textFormat: Text.PlainText
               font: Theme.fonts.body; color: "white" }
    }
    Rectangle {
        x: 40; y: 250; width: 460; height: 180; radius: 20; color: Theme.colors.card
        border.width: 0.5; border.color: Theme.colors.glassBorder
        Row {
            x: 24; y: 24; spacing: 36
            Repeater {
                model: ChatWallpapers.ids
                WallpaperPreviewTile {
                    wallpaperId: modelData
                    selected: modelData === ThemeController.chatWallpaperId
                }
            }
        }
    }
    Rectangle {
        x: 560; y: 250; width: 60; height: 60; radius: 30; color: Theme.avatarColor("Kelm")
        Text { anchors.centerIn: parent; text: "K"; font: Theme.fonts.style("title", 600); color: "white" }
    }
    Rectangle {
        x: 640; y: 265; width: 34; height: 22; radius: 11; color: Theme.unreadBadge
        Text { anchors.centerIn: parent; text: ThemeController.formatUnreadCount(150)
               font: Theme.fonts.style("tiny", 600); color: "white" }
    }
    Rectangle {
        anchors.bottom: parent.bottom; width: parent.width; height: 64; color: Theme.colors.bottomBar
        Rectangle { x: 20; y: 12; width: parent.width - 40; height: 40; radius: 20; color: Theme.colors.fieldFill
            Text { x: 16; anchors.verticalCenter: parent.verticalCenter; text: "Message"; textFormat: Text.PlainText
                   font: Theme.fonts.body; color: Theme.colors.textTertiary } }
    }
})";

} // namespace

// For each wallpaper, renders the light variant and then the dark one, saves both as PNGs, and
// compares their mean lightness.
TEST(ThemeScreenshotTest, FourWallpapersInLightAndDark)
{
    for (const ChatWallpaper& wallpaper : ChatWallpapers::all()) {
        // Reset for each wallpaper. It is filled by the light pass, which runs first because the
        // inner loop visits false before true.
        double light = 0;
        for (const bool dark : {false, true}) {
            // Tags any failure with the wallpaper id and variant, for example "gradient dark", so
            // a failing pair can be identified.
            SCOPED_TRACE((wallpaper.id + (dark ? QStringLiteral(" dark") : QStringLiteral(" light"))).toStdString());
            SceneRenderer::Options options;
            options.size = QSize(1000, 600);
            options.initialProperties = {{QStringLiteral("wallpaperId"), wallpaper.id},
                                         {QStringLiteral("dark"), dark}};
            QString error;
            const QImage image = SceneRenderer::renderSource(kWallpaperScene, options, &error);
            // ASSERT returns from the whole test, so a render failure also skips the remaining
            // wallpapers.
            ASSERT_FALSE(image.isNull()) << error.toStdString();
            const QString name = QStringLiteral("wallpaper-%1-%2.png").arg(wallpaper.id, dark ? "dark" : "light");
            ASSERT_TRUE(image.save(TestPaths::screenshotDir() + QLatin1Char('/') + name));
            const double mean = meanLightness(image);
            if (dark) {
                // The dark variant must be more than 0.3 darker than the light one. For example, a
                // light mean of 0.85 requires a dark mean below 0.55.
                EXPECT_LT(mean + 0.3, light);
            } else {
                light = mean;
            }
        }
    }
}

// Unlike the wallpaper test, this scene binds to the shared ThemeController and Theme instead of
// taking initial properties. Each render therefore shows whatever state the controller holds at
// that moment.
TEST(ThemeScreenshotTest, PaletteOverTheWallpaper)
{
    QTemporaryDir data;
    // The environment variable is set before ThemeController::shared() is first called in this
    // test. The directory is removed when data goes out of scope at the end of the test.
    qputenv("KELM_DATA_DIR", data.path().toLocal8Bit());
    ThemeController& controller = ThemeController::shared();
    // The wallpaper is chosen once and used for both modes; "gradient" is read by the scene
    // through ThemeController.chatWallpaperId.
    controller.setChatWallpaperId(QStringLiteral("gradient"));
    for (const bool dark : {false, true}) {
        SCOPED_TRACE(dark);
        // The mode has to change before renderSource, because the scene reads Theme.dark and the
        // palette colours when it is built.
        controller.setMode(dark ? AppearanceMode::dark : AppearanceMode::light);
        SceneRenderer::Options options;
        options.size = QSize(1000, 600);
        // Only this scene sets settleMs. The scene itself also sets Theme.transitionMs to 0 once
        // it has completed.
        options.settleMs = 300;
        QString error;
        const QImage image = SceneRenderer::renderSource(kPaletteScene, options, &error);
        ASSERT_FALSE(image.isNull()) << error.toStdString();
        // Writes theme-palette-light.png and then theme-palette-dark.png. Nothing checks their
        // pixels; the files are only for viewing.
        ASSERT_TRUE(image.save(TestPaths::screenshotDir()
                               + QStringLiteral("/theme-palette-%1.png").arg(dark ? "dark" : "light")));
    }
}
