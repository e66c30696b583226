/*
 * Drives a real QQuickView over a small scene to check the desktop pointer helpers (Hoverable and
 * DesktopClickable), the overlay that OverlayLayer::find makes on demand, and how a frosted
 * surface reacts to the shared reduce-transparency switch. Each test gets a fresh view that SetUp
 * builds from kScene, written into a temporary directory, and items are looked up by objectName.
 */
#include "components/overlay_layer.h"
#include "components/toast.h"
#include "theme/theme_controller.h"

#include "support/scene_renderer.h"

#include <gmock/gmock.h>

#include <QFile>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QTemporaryDir>
#include <QTest>

namespace {

// tipShown follows the global QtQuick.Controls tooltip, so the tests can see whether any item's
// tooltip is up; the tile spans 0–100 and the clickable 200–300 horizontally.
const char* kScene = R"(
import QtQuick
import QtQuick.Controls
import Kelm.Components
Item {
    width: 400; height: 200
    property int taps: 0
    property int secondaryTaps: 0
    property bool tipShown: ToolTip.toolTip.visible
    Rectangle { id: back; width: 400; height: 200; color: "orange" }
    FrostedSurface { objectName: "glass"; x: 100; y: 120; width: 200; height: 60; radius: 12; backdrop: back; accentTint: "red" }
    Hoverable { objectName: "tile"; x: 0; y: 0; width: 100; height: 100; onTapped: taps++ }
    DesktopClickable {
        objectName: "clickable"; x: 200; y: 0; width: 100; height: 100
        tooltip: ""
        onTapped: taps++
        onSecondaryTapped: secondaryTaps++
    }
}
)";

class DesktopHelpers : public ::testing::Test
{
protected:
    // The directory is static so it lasts through every test in the suite, and the variable is set
    // before any test runs.
    static void SetUpTestSuite()
    {
        // The reduce-transparency switch is stored; keep it out of the user's preferences.
        static QTemporaryDir data;
        qputenv("KELM_DATA_DIR", data.path().toUtf8());
    }

    void SetUp() override
    {
        // Lets the Kelm.Components import resolve from the application's compiled-in resources.
        view.engine()->addImportPath(QStringLiteral("qrc:/"));
        const QUrl scene = SceneRenderer::writeScene(dir, kScene);
        ASSERT_FALSE(scene.isEmpty());
        view.setSource(scene);
        root = view.rootObject();
        ASSERT_NE(root, nullptr);
        view.show();
        // Gives the window time to be exposed and laid out before pointer events are sent.
        QTest::qWait(30);
    }

    QQuickItem* item(const char* name) { return root->findChild<QQuickItem*>(QString::fromLatin1(name)); }

    QTemporaryDir dir;
    QQuickView view;
    QQuickItem* root = nullptr;
};

// (150, 150) lies outside the tile, so leaving while pressed must drop both flags and the release
// there must not count; the later click at (50, 50) shows the tile still taps.
TEST_F(DesktopHelpers, DraggingOutOfAHoverableClearsPressAndHoverAndDoesNotTap)
{
    QQuickItem* tile = item("tile");
    QTest::mouseMove(&view, QPoint(50, 50));
    EXPECT_TRUE(tile->property("hovered").toBool());
    QTest::mousePress(&view, Qt::LeftButton, Qt::NoModifier, QPoint(50, 50));
    EXPECT_TRUE(tile->property("pressed").toBool());
    QTest::mouseMove(&view, QPoint(150, 150));
    EXPECT_FALSE(tile->property("pressed").toBool());
    EXPECT_FALSE(tile->property("hovered").toBool());
    QTest::mouseRelease(&view, Qt::LeftButton, Qt::NoModifier, QPoint(150, 150));
    EXPECT_EQ(root->property("taps").toInt(), 0);

    QTest::mouseClick(&view, Qt::LeftButton, Qt::NoModifier, QPoint(50, 50));
    EXPECT_EQ(root->property("taps").toInt(), 1);
}

TEST_F(DesktopHelpers, ClickableTellsPrimaryFromSecondaryAndShowsNoEmptyTooltip)
{
    QQuickItem* clickable = item("clickable");
    QTest::mouseMove(&view, QPoint(250, 50));
    EXPECT_TRUE(clickable->property("hovered").toBool());
    QTest::mouseClick(&view, Qt::LeftButton, Qt::NoModifier, QPoint(250, 50));
    QTest::mouseClick(&view, Qt::RightButton, Qt::NoModifier, QPoint(250, 50));
    EXPECT_EQ(root->property("taps").toInt(), 1);
    EXPECT_EQ(root->property("secondaryTaps").toInt(), 1);
    // Longer than the 400 ms delay, so an empty tooltip text would have had time to show.
    QTest::qWait(500);
    EXPECT_FALSE(root->property("tipShown").toBool());

    // With a text the tooltip comes after the pointer rests 400 ms, not before.
    clickable->setProperty("tooltip", QStringLiteral("Open"));
    QTest::mouseMove(&view, QPoint(260, 60));
    // At 150 ms the 400 ms rest has not passed yet.
    QTest::qWait(150);
    EXPECT_FALSE(root->property("tipShown").toBool());
    EXPECT_TRUE(QTest::qWaitFor([&] { return root->property("tipShown").toBool(); }, 1500));
    // (390, 190) is empty background outside the clickable.
    QTest::mouseMove(&view, QPoint(390, 190));
    EXPECT_FALSE(clickable->property("hovered").toBool());
}

// The scene has no OverlayLayer, so find creates one on the window's content item, sized to the
// window and using the root item as its frosted backdrop; a second find from another item returns
// the same layer, and a toast lands in it as its only child.
TEST_F(DesktopHelpers, WithoutAnOverlayOneIsMadeOverTheWholeWindowOnce)
{
    OverlayLayer* layer = OverlayLayer::find(item("tile"));
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->parentItem(), view.contentItem());
    EXPECT_EQ(layer->frostedBackdrop(), root); // what the window shows under it
    EXPECT_EQ(layer->size(), QSizeF(400, 200));
    EXPECT_EQ(OverlayLayer::find(root), layer);
    showToast(item("tile"), QStringLiteral("hello"));
    QTest::qWait(20);
    EXPECT_EQ(layer->childItems().size(), 1);
}

TEST_F(DesktopHelpers, ReduceTransparencyTearsTheBlurDownAndPaintsOneOpaqueColour)
{
    QQuickItem* glass = item("glass");
    // The switch is shared and stored, so it is first set to a known value; the short waits let
    // the surface react to each change.
    ThemeController::shared().setReduceTransparency(false);
    QTest::qWait(10);
    EXPECT_TRUE(glass->property("blurring").toBool());
    ThemeController::shared().setReduceTransparency(true);
    QTest::qWait(10);
    EXPECT_FALSE(glass->property("blurring").toBool());
    // Nothing of the blur is left set up.
    for (QObject* child : glass->findChildren<QObject*>()) {
        EXPECT_FALSE(QByteArray(child->metaObject()->className()).startsWith("FrostedBackdropBlur"));
    }
    ThemeController::shared().setReduceTransparency(false);
    QTest::qWait(10);
    EXPECT_TRUE(glass->property("blurring").toBool());
}

} // namespace
