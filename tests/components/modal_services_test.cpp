/*
 * Exercises the overlay services against a real QQuickView: the confirm dialog's answer for each
 * way it can end, its single-button form, toasts (text, click-through, stacking, lifetime and
 * teardown) and the adaptive media route's backdrop and content results. The scene puts an
 * OverlayLayer over content whose MouseArea counts the clicks that get past the overlay. Coroutine
 * results are captured with keep, so a test can check whether an answer has arrived yet.
 */
#include "components/adaptive_routes.h"
#include "components/confirm_dialog.h"
#include "components/modal_request.h"
#include "components/overlay_layer.h"
#include "components/toast.h"

#include "support/scene_renderer.h"

#include <gmock/gmock.h>

#include <QFile>
#include <QQmlComponent>
#include <QTemporaryDir>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QTest>

#include <optional>

namespace {

// The media component's route property is where the shown content finds its ModalRequest, which
// the media-route test uses to finish it.
const char* kScene = R"(
import QtQuick
import Kelm.Components
Item {
    id: root
    width: 800; height: 600
    property int underClicks: 0
    Item {
        id: content
        anchors.fill: parent
        MouseArea { objectName: "under"; anchors.fill: parent; onClicked: root.underClicks++ }
    }
    OverlayLayer { objectName: "overlay"; anchors.fill: parent; frostedBackdrop: content }
    Component {
        id: media
        Item { objectName: "mediaContent"; property var route }
    }
    property Component mediaComponent: media
}
)";

// Awaits task and stores its result in out once it completes, so a test can poll has_value instead
// of awaiting.
template <typename T>
QCoro::Task<> keep(QCoro::Task<T> task, std::optional<T>* out)
{
    *out = co_await std::move(task);
}

class ModalServices : public ::testing::Test
{
protected:
    void SetUp() override
    {
        view.engine()->addImportPath(QStringLiteral("qrc:/"));
        // Keeps the root item at the view's 800 × 600, which the size checks below rely on.
        view.setResizeMode(QQuickView::SizeRootObjectToView);
        const QUrl scene = SceneRenderer::writeScene(dir, kScene);
        ASSERT_FALSE(scene.isEmpty());
        view.setSource(scene);
        root = view.rootObject();
        ASSERT_NE(root, nullptr);
        view.resize(800, 600);
        view.show();
        QTest::qWait(50);
        overlay = root->findChild<OverlayLayer*>(QStringLiteral("overlay"));
        ASSERT_NE(overlay, nullptr);
    }

    QQuickItem* find(const char* name) { return root->findChild<QQuickItem*>(QString::fromLatin1(name)); }

    // Clicks the item's centre in scene coordinates and waits briefly for the click to be handled.
    void click(QQuickItem* item)
    {
        ASSERT_NE(item, nullptr);
        const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
        QTest::mouseClick(&view, Qt::LeftButton, Qt::NoModifier, centre.toPoint());
        QTest::qWait(20);
    }

    QTemporaryDir dir;
    QQuickView view;
    QQuickItem* root = nullptr;
    OverlayLayer* overlay = nullptr;
};

TEST_F(ModalServices, ConfirmDialogAnswersTrueFalseAndFalseWhenItGoesAway)
{
    struct Row {
        const char* name;
        const char* action; // "confirm", "cancel", "backdrop", "teardown"
        bool expected;
    };
    for (const Row& row : std::vector<Row>{{"confirm", "confirm", true}, {"cancel", "cancel", false},
                                           {"backdrop", "backdrop", false}, {"torn down", "teardown", false}}) {
        SCOPED_TRACE(row.name);
        std::optional<bool> answer;
        // Each row opens a fresh dialog, and the answer stays empty until one of the four actions
        // ends it.
        auto waiting = keep(confirmDialog(root, QStringLiteral("Delete?"), {}), &answer);
        QTest::qWait(20);
        QQuickItem* dialog = find("dialogFrame");
        ASSERT_NE(dialog, nullptr);
        EXPECT_FALSE(answer.has_value());
        // A tap on the frame's padding is not a tap on the backdrop.
        const QPointF padding = dialog->mapToScene(QPointF(6, 6));
        QTest::mouseClick(&view, Qt::LeftButton, Qt::NoModifier, padding.toPoint());
        QTest::qWait(20);
        EXPECT_FALSE(answer.has_value());
        const std::string action = row.action;
        if (action == "confirm") {
            click(find("confirmButton"));
        } else if (action == "cancel") {
            click(find("cancelButton"));
        } else if (action == "backdrop") {
            // (10, 10) is on the backdrop, outside the dialog frame.
            QTest::mouseClick(&view, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
        } else {
            delete overlay; // the screen that owned the overlay closed
        }
        QTest::qWait(20);
        ASSERT_TRUE(answer.has_value());
        EXPECT_EQ(*answer, row.expected);
        QTest::qWait(20);
        // After answering, the frame must also be gone from the scene.
        EXPECT_EQ(find("dialogFrame"), nullptr);
    }
}

// With no cancel button the confirm button takes the full width, 320 − 40 = 280, and the
// destructive option colours it FF3B30; finishing the request afterwards closes the dialog.
TEST_F(ModalServices, ConfirmDialogWithoutCancelShowsOneFullWidthButton)
{
    ConfirmDialogOptions options;
    options.showCancel = false;
    options.destructive = true;
    ModalRequest* request = startConfirmDialog(root, QStringLiteral("Done"), options);
    ASSERT_NE(request, nullptr);
    QTest::qWait(20);
    QQuickItem* confirm = find("confirmButton");
    ASSERT_NE(confirm, nullptr);
    EXPECT_FALSE(find("cancelButton")->isVisible());
    EXPECT_DOUBLE_EQ(confirm->width(), 320 - 40);
    EXPECT_EQ(confirm->property("color").value<QColor>(), QColor(0xFF3B30));
    request->finish(false);
}

TEST_F(ModalServices, ToastShowsAnUnknownKeyAsItIsAndLetsClicksThrough)
{
    // An unknown key is shown as its own text, and toasts are told apart from other overlay
    // children by their text property.
    showToast(root, QStringLiteral("someUnknownKey"));
    showToast(root, QStringLiteral("Ready text"));
    QTest::qWait(30);
    QList<QQuickItem*> toasts;
    for (QQuickItem* child : overlay->childItems()) {
        if (child->property("text").isValid()) {
            toasts.append(child);
        }
    }
    ASSERT_EQ(toasts.size(), 2);
    EXPECT_EQ(toasts[0]->property("text").toString(), QStringLiteral("someUnknownKey"));
    EXPECT_EQ(toasts[1]->property("text").toString(), QStringLiteral("Ready text"));
    QQuickItem* surface = toasts[1]->findChild<QQuickItem*>(QStringLiteral("toastSurface"));
    ASSERT_NE(surface, nullptr);
    // The click on the toast's surface reaches the MouseArea under the overlay, so the toast lets
    // it through.
    click(surface);
    EXPECT_EQ(root->property("underClicks").toInt(), 1);
}

TEST_F(ModalServices, ToastsStackInOnePlaceAndLeaveInTheOrderShown)
{
    auto toasts = [this] {
        QList<QQuickItem*> list;
        for (QQuickItem* child : overlay->childItems()) {
            if (child->property("text").isValid()) {
                list.append(child);
            }
        }
        return list;
    };
    // Three toasts are shown 300 ms apart; the first and the third must have the same surface y,
    // 600 − 96 − 11 − the surface height.
    for (const char* text : {"one", "two", "three"}) {
        showToastOverlay(overlay, QString::fromLatin1(text));
        QTest::qWait(300);
    }
    const QList<QQuickItem*> shown = toasts();
    ASSERT_EQ(shown.size(), 3);
    const auto surfaceY = [](QQuickItem* toast) {
        return toast->findChild<QQuickItem*>(QStringLiteral("toastSurface"))->y();
    };
    EXPECT_DOUBLE_EQ(surfaceY(shown[0]), surfaceY(shown[2]));
    EXPECT_DOUBLE_EQ(surfaceY(shown[0]), 600 - 96 - 11 - shown[0]->findChild<QQuickItem*>(QStringLiteral("toastSurface"))->height());

    // 1.84 s after the first one: it has gone, the later ones are still there.
    ASSERT_TRUE(QTest::qWaitFor([&] { return toasts().size() < 3; }, 2500));
    // Once one has gone exactly two remain, and the first of them is "two", so the toasts leave in
    // the order they were shown.
    ASSERT_EQ(toasts().size(), 2);
    EXPECT_EQ(toasts().first()->property("text").toString(), QStringLiteral("two"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return toasts().isEmpty(); }, 1500));
}

TEST_F(ModalServices, AToastWhoseOverlayClosesGoesWithIt)
{
    showToastOverlay(overlay, QStringLiteral("bye"));
    QTest::qWait(50);
    // The overlay is deleted 50 ms after the toast, and the wait runs past the toast's lifetime;
    // the test passes if nothing crashes.
    delete overlay;
    QTest::qWait(2000); // its timers must not fire into the destroyed overlay
    SUCCEED();
}

TEST_F(ModalServices, MediaRouteBackdropAndContentResults)
{
    auto* content = root->property("mediaComponent").value<QQmlComponent*>();
    ASSERT_NE(content, nullptr);

    // Not dismissible: the backdrop does nothing; the content closes it with its own result.
    AdaptiveMediaRouteOptions fixed;
    fixed.barrierDismissible = false;
    std::optional<QVariant> result;
    auto waiting = keep(showAdaptiveMediaRoute(root, content, 0.86, fixed), &result);
    QTest::qWait(20);
    QQuickItem* card = find("routeCard");
    ASSERT_NE(card, nullptr);
    // The card is 82 % of the 800 width and the requested 86 % of the 600 height, that is 656 ×
    // 516.
    EXPECT_DOUBLE_EQ(card->width(), 800 * 0.82);
    EXPECT_DOUBLE_EQ(card->height(), 600 * 0.86);
    // (5, 5) is on the backdrop, which does nothing while barrierDismissible is false.
    QTest::mouseClick(&view, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    QTest::qWait(20);
    EXPECT_FALSE(result.has_value());
    // The content reaches its route through the route property, and finishing it with 42 gives the
    // caller that result.
    auto* request = find("mediaContent")->property("route").value<ModalRequest*>();
    ASSERT_NE(request, nullptr);
    request->finish(42);
    QTest::qWait(20);
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(result->toInt(), 42);
    // Gives the card's closing time to complete before checking that it is gone.
    QTest::qWait(250);
    EXPECT_EQ(find("routeCard"), nullptr);

    // Dismissible: the backdrop closes it with no result.
    std::optional<QVariant> dismissed;
    // Default options are dismissible, so a backdrop click ends the route with an invalid QVariant
    // as its result.
    auto second = keep(showAdaptiveMediaRoute(root, content, 0.8), &dismissed);
    QTest::qWait(20);
    QTest::mouseClick(&view, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    QTest::qWait(20);
    ASSERT_TRUE(dismissed.has_value());
    EXPECT_FALSE(dismissed->isValid());
}

} // namespace
