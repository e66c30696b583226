/*
 * Drives ThemeContext through a ThemeController backed by preferences in a temporary file. It
 * checks dark mode, palette, brand and text scale as the controller and the system's dark setting
 * change. Palette switches animate unless transitionMs is 0, so most checks set it to 0 first,
 * while the animation test waits on the event loop. A final test loads a QML scene and reads
 * pixels back to show that a change reaches a live window.
 */
#include "platform/preferences.h"
#include "theme/app_theme.h"
#include "theme/theme_context.h"
#include "theme/theme_controller.h"

#include <gmock/gmock.h>

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {

class ThemeContextTest : public ::testing::Test
{
protected:
    // Setting the brand through the controller changes AppTheme's process-wide brand, so the
    // default is restored after each test.
    void TearDown() override { AppTheme::applyBrand(QColor::fromRgba(0xFF007AFF)); }
    // Members are built in declaration order. The directory exists before Preferences takes a path
    // in it, and the controller is built after the Preferences it reads.
    QTemporaryDir _dir;
    Preferences _prefs{_dir.filePath(QStringLiteral("prefs.json"))};
    ThemeController _controller{_prefs};
};

} // namespace

TEST_F(ThemeContextTest, WithoutAControllerItIsTheLightTheme)
{
    // With no controller, the system's dark setting is ignored and the theme stays light at text
    // scale 1.
    ThemeContext theme(nullptr);
    theme.setSystemDark(true);
    EXPECT_FALSE(theme.dark());
    EXPECT_EQ(theme.colors(), AppColors::light());
    EXPECT_EQ(theme.textScale(), 1.0);
}

TEST_F(ThemeContextTest, FollowsTheModeAndInModeSystemTheSystem)
{
    _controller.setMode(AppearanceMode::dark);
    ThemeContext theme(&_controller);
    EXPECT_TRUE(theme.dark());
    EXPECT_EQ(theme.colors(), AppColors::dark()) << "the first palette is not animated";

    theme.setTransitionMs(0);
    QSignalSpy dark(&theme, &ThemeContext::darkChanged);
    struct Step {
        const char* what;
        std::function<void()> change;
        bool dark;
    };
    // Starting from dark, the steps go to light, stay light, go dark, go light and stay light, so
    // darkChanged must total 3. Forced light overrides a dark system and ignores later system
    // changes.
    const std::vector<Step> steps{
        {"light", [&] { _controller.setMode(AppearanceMode::light); }, false},
        {"system, which is light", [&] { theme.setSystemDark(false); _controller.setMode(AppearanceMode::system); }, false},
        {"the system turns dark", [&] { theme.setSystemDark(true); }, true},
        {"forced light wins over the system", [&] { _controller.setMode(AppearanceMode::light); }, false},
        {"the system turns light under forced light", [&] { theme.setSystemDark(false); }, false},
    };
    // Counts expected flips against the previous step, so each step checks that darkChanged fired
    // only when dark actually changed.
    int flips = 0;
    bool was = true;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.change();
        flips += step.dark != was ? 1 : 0;
        was = step.dark;
        EXPECT_EQ(theme.dark(), step.dark);
        EXPECT_EQ(theme.colors(), step.dark ? AppColors::dark() : AppColors::light());
        EXPECT_EQ(dark.count(), flips);
    }
}

TEST_F(ThemeContextTest, AnimatesBetweenThePalettes)
{
    ThemeContext theme(&_controller);
    // With a 120 ms transition the palette sits between the two right after the switch. qWaitFor
    // spins the event loop for up to 3 s until the palette arrives, which takes at least one
    // intermediate and one final colorsChanged.
    theme.setTransitionMs(120);
    QSignalSpy colours(&theme, &ThemeContext::colorsChanged);
    _controller.setMode(AppearanceMode::dark);
    EXPECT_TRUE(theme.dark());
    EXPECT_NE(theme.colors(), AppColors::dark()) << "the palette moves over, it does not jump";
    EXPECT_TRUE(QTest::qWaitFor([&] { return theme.colors() == AppColors::dark(); }, 3000));
    EXPECT_GE(colours.count(), 2);
}

TEST_F(ThemeContextTest, BrandAndTextScaleFollowTheController)
{
    ThemeContext theme(&_controller);
    QSignalSpy brand(&theme, &ThemeContext::brandChanged);
    QSignalSpy fonts(&theme, &ThemeContext::fontsChanged);
    _controller.setBrandColor(QColor::fromRgba(0xFFFF9500));
    EXPECT_EQ(brand.count(), 1);
    EXPECT_EQ(theme.brand().rgba(), 0xFFFF9500u);
    EXPECT_EQ(theme.bubbleOutgoing().rgba(), 0xFFFF9500u);

    _controller.setFontScale(1.2);
    _controller.setInterfaceScale(1.5);
    // Each scale setter emits fontsChanged once.
    EXPECT_EQ(fonts.count(), 2);
    // textScale is fontScale divided by interfaceScale: 1.2 / 1.5 = 0.8. So body at 15 gives 12
    // pixels, and title at 17 gives 13.6 → 14.
    EXPECT_DOUBLE_EQ(theme.textScale(), 0.8) << "the root scales by 1.5, so text is 1.2 on screen";
    EXPECT_EQ(theme.fonts().body.pixelSize(), 12);
    EXPECT_EQ(theme.fonts().style(QStringLiteral("tiny"), 600).weight(), 600);
    EXPECT_EQ(theme.fonts().style(QStringLiteral("title")).pixelSize(), qRound(17 * 0.8));
}

TEST(ThemeQmlTest, AThemeChangeRecoloursALiveScreen)
{
    QTemporaryDir data;
    qputenv("KELM_DATA_DIR", data.path().toLocal8Bit());
    ThemeController& controller = ThemeController::shared();
    controller.setMode(AppearanceMode::light);

    QQuickView view;
    view.engine()->addImportPath(QStringLiteral("qrc:/"));
    view.setResizeMode(QQuickView::SizeRootObjectToView);
    view.resize(120, 60);
    // The scene's left half shows the palette background and its right half, from x 60, shows the
    // brand. Setting transitionMs to 0 lets each change show on the next grab without waiting.
    QQmlComponent component(view.engine());
    component.setData(R"(
        import QtQuick
        import Kelm.Theme
        Rectangle {
            width: 120; height: 60
            color: Theme.colors.background
            Component.onCompleted: Theme.transitionMs = 0
            Rectangle { x: 60; width: 60; height: 60; color: Theme.brand }
            Text { text: ThemeController.formatUnreadCount(150); font: Theme.fonts.style("caption", 600) }
        })",
                      QUrl(QStringLiteral("qrc:/Scene.qml")));
    auto* root = qobject_cast<QQuickItem*>(component.create());
    ASSERT_NE(root, nullptr) << component.errorString().toStdString();
    root->setParentItem(view.contentItem());
    view.show();

    // Logical coordinates are scaled by the image's device pixel ratio, so the same point is read
    // on high-density screens.
    const auto pixel = [&view](int x, int y) {
        const QImage image = view.grabWindow();
        const qreal dpr = image.devicePixelRatio();
        return QColor(image.pixel(int(x * dpr), int(y * dpr))).rgba();
    };
    EXPECT_EQ(pixel(50, 50), 0xFFF2F2F7u);
    controller.setMode(AppearanceMode::dark);
    EXPECT_EQ(pixel(50, 50), 0xFF000000u);
    controller.setBrandColor(QColor::fromRgba(0xFF34C759));
    EXPECT_EQ(pixel(100, 30), 0xFF34C759u);
    // The shared controller outlives the test, so the default brand is put back after the scene is
    // destroyed.
    delete root;
    controller.setBrandColor(QColor::fromRgba(0xFF007AFF));
}
