/*
 * Drives EngineHostWindow inside the test process, with each test given its own placement file in
 * a temporary directory. The fixture opens windows in the order the host uses and waits for the
 * first frame before any checks. It calls the kelm/window channel of a ChannelRegistry and
 * captures each reply synchronously. The store is reopened on every access, so a record written
 * before opening, or saved on close, is what the next window or check reads. Further tests check
 * that MainThreadDispatcher queues work onto the GUI thread, and that TitleBarTheme sets or clears
 * the _GTK_THEME_VARIANT property of a window under X.
 */
#include "channels/channel_registry.h"
#include "channels/method_channel.h"
#include "engine_host_window.h"
#include "os/main_thread_dispatcher.h"
#include "os/title_bar_theme.h"
#include "os/window_placement.h"
#include "register_kelm_channels.h"

#include <gmock/gmock.h>

#include <QGuiApplication>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QPalette>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>

#include <cstring>

namespace {

class HostWindow : public ::testing::Test
{
protected:
    // A fresh store on the same file each time, so writes made before open() are what the window
    // reads.
    PlacementStore store() const { return PlacementStore(dir.filePath(QStringLiteral("Placement"))); }

    // Creates at the stored placement, colours, and only then asks to show after the first frame.
    // It waits up to 10 seconds with EXPECT rather than ASSERT, so the window is still returned on
    // a timeout.
    std::unique_ptr<EngineHostWindow> open()
    {
        auto window = std::make_unique<EngineHostWindow>(store());
        window->createAtPlacement();
        window->setColor(Qt::darkCyan);
        window->showAfterFirstFrame();
        EXPECT_TRUE(QTest::qWaitFor([&] { return window->firstFrameShown(); }, 10000));
        return window;
    }

    // The answer is captured by reference, which relies on the callback running before
    // invokeMethod returns. Otherwise a default reply is returned.
    MethodReply call(const std::string& method, EncodableValue arguments = {})
    {
        MethodReply answer;
        MethodChannel(registry.app(), "kelm/window").invokeMethod(method, std::move(arguments), [&answer](const MethodReply& r) {
            answer = r;
        });
        return answer;
    }

    // Gives the platform 100 ms to apply geometry, flag and visibility changes before they are
    // read back.
    void settle() { QTest::qWait(100); }

    QTemporaryDir dir;
    ChannelRegistry registry;
};

} // namespace

TEST_F(HostWindow, OpensAtTheStoredPlacementAndShowsWithTheFirstFrame)
{
    store().write(WindowPlacement::encode(QRect(40, 30, 800, 520)));
    auto window = open();
    EXPECT_EQ(window->title(), QStringLiteral("Kelm"));
    EXPECT_EQ(window->geometry(), QRect(40, 30, 800, 520));
    EXPECT_EQ(window->minimumSize(), QSize(720, 480));
    EXPECT_TRUE(window->isVisible());
    EXPECT_DOUBLE_EQ(window->opacity(), 1.0);
    EXPECT_EQ(EngineHostWindow::find(), window.get());
}

TEST_F(HostWindow, OffScreenRecordOpensAtTheDefault)
{
    // A record at 9000,9000 lies off every screen, so the default rectangle is used instead.
    store().write(WindowPlacement::encode(QRect(9000, 9000, 800, 520)));
    auto window = open();
    EXPECT_EQ(window->geometry(), QRect(10, 10, 1280, 720));
}

TEST_F(HostWindow, CloseHidesSavesAndTheNextWindowRestores)
{
    {
        auto window = open();
        window->setGeometry(QRect(60, 70, 900, 600));
        settle();
        // Closing both hides the window and writes its current geometry to the store.
        window->close();
        EXPECT_FALSE(window->isVisible());
        EXPECT_NE(window->handle(), nullptr) << "closing only hides";
        EXPECT_EQ(WindowPlacement::decode(store().read().value_or(QByteArray())), QRect(60, 70, 900, 600));
        window->show();
        EXPECT_TRUE(window->isVisible()) << "the tray can show it again";
    }
    // A new window on the same file reads the geometry that the closed one saved.
    auto reopened = open();
    EXPECT_EQ(reopened->geometry(), QRect(60, 70, 900, 600));
}

TEST_F(HostWindow, FullScreenTwiceThenLeaveRestoresTheWindow)
{
    RegisterKelmChannels(&registry);
    store().write(WindowPlacement::encode(QRect(50, 40, 820, 540)));
    auto window = open();
    // Kept so that leaving full screen can be checked to restore the exact original flags.
    const Qt::WindowFlags flags = window->flags();

    EXPECT_EQ(call("setFullScreen", true).kind, MethodReply::Kind::Success);
    settle();
    EXPECT_TRUE(call("isFullScreen").value == EncodableValue(true));
    // Full screen covers the whole screen and drops the frame.
    EXPECT_EQ(window->geometry(), window->screen()->geometry());
    EXPECT_TRUE(window->flags().testFlag(Qt::FramelessWindowHint));

    // A second enter must not overwrite what was saved by the first.
    EXPECT_EQ(call("setFullScreen", true).kind, MethodReply::Kind::Success);
    settle();
    // Closing while full screen stores the screen's rectangle.
    window->close();
    EXPECT_EQ(WindowPlacement::decode(store().read().value_or(QByteArray())), window->screen()->geometry());
    window->show();

    // Anything but true leaves.
    EXPECT_TRUE(call("setFullScreen", EncodableMap{{EncodableValue("on"), EncodableValue(true)}}).value.isNull());
    settle();
    EXPECT_TRUE(call("isFullScreen").value == EncodableValue(false));
    EXPECT_EQ(window->geometry(), QRect(50, 40, 820, 540));
    EXPECT_EQ(window->flags(), flags);

    // "yes" is also not true; the window has already left, so the geometry stays as it was.
    EXPECT_EQ(call("setFullScreen", "yes").kind, MethodReply::Kind::Success) << "leaving twice changes nothing";
    EXPECT_EQ(window->geometry(), QRect(50, 40, 820, 540));
}

TEST(MainThreadDispatcher, HandsWorkFromAWorkerToTheGuiThread)
{
    QThread* ranOn = nullptr;
    std::unique_ptr<QThread> worker(QThread::create([&ranOn] {
        MainThreadDispatcher::post([&ranOn] { ranOn = QThread::currentThread(); });
    }));
    worker->start();
    // The worker is joined before the check, so a null ranOn proves the work was queued and did
    // not run on the worker.
    worker->wait();
    EXPECT_EQ(ranOn, nullptr) << "queued, not run on the worker";
    // qWaitFor spins the event loop, which is what lets the queued call run on the GUI thread.
    EXPECT_TRUE(QTest::qWaitFor([&ranOn] { return ranOn != nullptr; }, 5000));
    EXPECT_EQ(ranOn, QCoreApplication::instance()->thread());
}

namespace {
// Interns with only_if_exists 1, so if the atom was never created the result is empty bytes.
// Otherwise it reads up to 16 32-bit units of any type from the window. The caller has to make
// sure an X connection exists.
QByteArray themeVariant(QWindow* window)
{
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* c = x11->connection();
    const char* name = "_GTK_THEME_VARIANT";
    xcb_intern_atom_reply_t* atom = xcb_intern_atom_reply(c, xcb_intern_atom(c, 1, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr);
    QByteArray value;
    if (atom != nullptr && atom->atom != XCB_ATOM_NONE) {
        xcb_get_property_reply_t* prop = xcb_get_property_reply(
            c, xcb_get_property(c, 0, xcb_window_t(window->winId()), atom->atom, XCB_GET_PROPERTY_TYPE_ANY, 0, 16), nullptr);
        if (prop != nullptr) {
            value = QByteArray(static_cast<const char*>(xcb_get_property_value(prop)), xcb_get_property_value_length(prop));
        }
        std::free(prop);
    }
    std::free(atom);
    return value;
}
} // namespace

TEST(TitleBarTheme, AsksTheWindowManagerForTheDarkFrame)
{
    QPalette light;
    light.setColor(QPalette::Window, Qt::white);
    light.setColor(QPalette::WindowText, Qt::black);
    QPalette dark;
    dark.setColor(QPalette::Window, QColor(30, 30, 30));
    dark.setColor(QPalette::WindowText, QColor(230, 230, 230));
    // prefersDark is decided from the palette alone and needs no window.
    EXPECT_FALSE(TitleBarTheme::prefersDark(light));
    EXPECT_TRUE(TitleBarTheme::prefersDark(dark));

    if (qGuiApp->nativeInterface<QNativeInterface::QX11Application>() == nullptr) {
        GTEST_SKIP() << "needs an X server";
    }
    QWindow window;
    window.create();
    TitleBarTheme::apply(&window, true);
    EXPECT_EQ(themeVariant(&window), QByteArray("dark"));
    TitleBarTheme::apply(&window, false);
    // Turning dark off must leave no value on the property, so the read gives empty bytes.
    EXPECT_EQ(themeVariant(&window), QByteArray());
}
