/*
 * Runs the built kelm program as a child process and checks what it shows and stores, always with
 * a temporary directory as its data and config home so the user's own placement is never read or
 * written. The first test uses the offscreen platform, asks for a screenshot and an exit, and
 * inspects the saved image. The second runs on a real X server. It seeds a placement record, finds
 * the child's top-level window through the _NET_WM_PID property, checks its geometry, sends a
 * close request and expects the window to hide while the process keeps running. The third starts
 * the program at two font DPI values and reads back the default rectangle saved when the process
 * ends. The helpers in the anonymous namespace each make a blocking xcb round trip and free every
 * reply with free.
 */
#include "os/placement_store.h"
#include "os/window_placement.h"
#include "support/test_paths.h"

#include <gmock/gmock.h>

#include <QFile>
#include <QPixmap>
#include <QScreen>
#include <QGuiApplication>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>

#include <cstring>

// Starts the real program and checks that its first frame shows the root.
TEST(HostStart, ShowsTheRootAndSavesItsFirstFrame)
{
    // One temporary directory serves as both data and config home; it is deleted when the test
    // ends, together with the screenshot inside it.
    QTemporaryDir dir;
    const QString shot = dir.filePath(QStringLiteral("kelm.png"));
    QProcess kelm;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The offscreen platform needs no display, so this test also runs without X.
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("KELM_DATA_DIR"), dir.path());
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.path()); // never the user's own placement
    kelm.setProcessEnvironment(env);
    kelm.start(TestPaths::binDir() + QStringLiteral("/kelm"),
               {QStringLiteral("--screenshot"), shot, QStringLiteral("--exit-after-screenshot")});
    // Waits up to 60 seconds; on a timeout or a nonzero exit, whatever the child wrote to stderr
    // is printed with the failure.
    ASSERT_TRUE(kelm.waitForFinished(60000)) << kelm.readAllStandardError().toStdString();
    EXPECT_EQ(kelm.exitCode(), 0) << kelm.readAllStandardError().toStdString();

    const QImage image(shot);
    ASSERT_FALSE(image.isNull());
    EXPECT_GE(image.width(), 720);
    EXPECT_GE(image.height(), 480);
    // Background in the corner, dark text of the product name in the middle.
    EXPECT_EQ(image.pixelColor(5, 5).name(), QStringLiteral("#f4f6fa"));
    int dark = 0;
    // A 200x80 box centred on the image. For a 1280x720 image it starts at x 540 and y 320. The
    // loops stop before right() and bottom(), which are the last pixels inside the box, so 199x79
    // pixels are counted.
    const QRect middle(image.width() / 2 - 100, image.height() / 2 - 40, 200, 80);
    for (int y = middle.top(); y < middle.bottom(); ++y) {
        for (int x = middle.left(); x < middle.right(); ++x) {
            dark += image.pixelColor(x, y).lightness() < 128 ? 1 : 0;
        }
    }
    // Any lightness under 128 counts as dark, and more than 200 such pixels out of about 15,700
    // must be present.
    EXPECT_GT(dark, 200);
}

namespace {

// Interns the atom with only_if_exists 0, so the name is created if the server lacks it. A failed
// reply yields XCB_ATOM_NONE.
xcb_atom_t atom(xcb_connection_t* c, const char* name)
{
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr);
    const xcb_atom_t result = reply != nullptr ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    // The caller owns xcb replies and must release them with free; a null reply is fine to free.
    std::free(reply);
    return result;
}

// The top-level window that the process `pid` created (there is no window manager under Xvfb to reparent it).
xcb_window_t windowOf(xcb_connection_t* c, qint64 pid)
{
    const xcb_atom_t pidAtom = atom(c, "_NET_WM_PID");
    // Only the first screen's root is searched, and only its direct children.
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    xcb_query_tree_reply_t* tree = xcb_query_tree_reply(c, xcb_query_tree(c, root), nullptr);
    xcb_window_t found = XCB_WINDOW_NONE;
    if (tree != nullptr) {
        const xcb_window_t* children = xcb_query_tree_children(tree);
        // The loop stops at the first child that matches both the pid and the mapped state.
        for (int i = 0; i < xcb_query_tree_children_length(tree) && found == XCB_WINDOW_NONE; ++i) {
            xcb_get_property_reply_t* prop =
                xcb_get_property_reply(c, xcb_get_property(c, 0, children[i], pidAtom, XCB_ATOM_CARDINAL, 0, 1), nullptr);
            // Four bytes means exactly one 32-bit value was returned; the pid is cut to 32 bits to
            // compare.
            if (prop != nullptr && xcb_get_property_value_length(prop) == 4
                && *static_cast<const quint32*>(xcb_get_property_value(prop)) == quint32(pid)) {
                xcb_get_window_attributes_reply_t* attrs =
                    xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, children[i]), nullptr);
                // An unmapped window with the same pid is skipped and the search goes on with the
                // next child.
                if (attrs != nullptr && attrs->map_state == XCB_MAP_STATE_VIEWABLE) {
                    found = children[i];
                }
                std::free(attrs);
            }
            std::free(prop);
        }
        std::free(tree);
    }
    return found;
}

bool isViewable(xcb_connection_t* c, xcb_window_t window)
{
    // A failed reply counts as not viewable, so polling on this treats a destroyed window as
    // hidden.
    xcb_get_window_attributes_reply_t* attrs = xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, window), nullptr);
    const bool viewable = attrs != nullptr && attrs->map_state == XCB_MAP_STATE_VIEWABLE;
    std::free(attrs);
    return viewable;
}

// What a window manager sends when the user clicks the close button.
void askToClose(xcb_connection_t* c, xcb_window_t window)
{
    // Zeroing first leaves the unused data words and the sequence field at zero.
    xcb_client_message_event_t event = {};
    event.response_type = XCB_CLIENT_MESSAGE;
    // Format 32 makes the receiver read data as five 32-bit words: the protocol atom and then the
    // timestamp.
    event.format = 32;
    event.window = window;
    event.type = atom(c, "WM_PROTOCOLS");
    event.data.data32[0] = atom(c, "WM_DELETE_WINDOW");
    event.data.data32[1] = XCB_CURRENT_TIME;
    // With propagate 0 and an empty event mask, X delivers the event to the client that created
    // the window, here the child process.
    xcb_send_event(c, 0, window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&event));
    // xcb buffers requests, so without the flush the event might not reach the server before the
    // test starts polling.
    xcb_flush(c);
}

} // namespace

// The real program under Xvfb: opens at the stored placement, draws, hides on close and keeps running
// until it is told to quit.
TEST(HostStart, OpensAtTheStoredPlacementAndClosingOnlyHides)
{
    // nativeInterface returns null when the test process itself is not on the xcb platform.
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (x11 == nullptr) {
        GTEST_SKIP() << "needs an X server (run under xvfb-run)";
    }
    xcb_connection_t* c = x11->connection();
    QTemporaryDir dir;
    // Written under dir/config because the child gets dir/config as XDG_CONFIG_HOME, so it reads
    // this record on start.
    PlacementStore(dir.filePath(QStringLiteral("config/Kelm/Window/Placement")))
        .write(WindowPlacement::encode(QRect(30, 40, 900, 600)));
    const QString shot = TestPaths::screenshotDir() + QStringLiteral("/host_window_stored_placement.png");
    // Removes any earlier shot so that a stale file cannot pass the checks below.
    QFile::remove(shot);

    QProcess kelm;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.filePath(QStringLiteral("config")));
    env.insert(QStringLiteral("KELM_DATA_DIR"), dir.path());
    kelm.setProcessEnvironment(env);
    // No exit flag this time: the process must outlive the close request.
    kelm.start(TestPaths::binDir() + QStringLiteral("/kelm"), {QStringLiteral("--screenshot"), shot});
    ASSERT_TRUE(kelm.waitForStarted());
    QByteArray log;
    // Polls stderr for up to 30 seconds and stops early if the process exits. It returns true only
    // when the text was seen. The log accumulates across calls, so the second wait also finds text
    // that was read during the first.
    const auto logged = [&](const char* text) {
        return QTest::qWaitFor(
            [&] {
                log += kelm.readAllStandardError();
                return log.contains(text) || kelm.state() != QProcess::Running;
            },
            30000) && log.contains(text);
    };
    ASSERT_TRUE(logged("kelm: window shown")) << log.toStdString();
    ASSERT_TRUE(logged("kelm: screenshot saved")) << log.toStdString();

    const QImage image(shot);
    ASSERT_FALSE(image.isNull()) << log.toStdString() << QFile::exists(shot);
    // The screenshot is the window content, so its size equals the stored 900x600.
    EXPECT_EQ(image.size(), QSize(900, 600));
    xcb_window_t window = XCB_WINDOW_NONE;
    // Polls because the window may not be mapped yet; the assignment inside the lambda keeps the
    // id that was found.
    ASSERT_TRUE(QTest::qWaitFor([&] { return (window = windowOf(c, kelm.processId())) != XCB_WINDOW_NONE; }, 5000));
    xcb_get_geometry_reply_t* geometry = xcb_get_geometry_reply(c, xcb_get_geometry(c, window), nullptr);
    ASSERT_NE(geometry, nullptr);
    // With no window manager the window stays a child of the root, so these coordinates are screen
    // coordinates.
    EXPECT_EQ(QRect(geometry->x, geometry->y, geometry->width, geometry->height), QRect(30, 40, 900, 600));
    std::free(geometry);
    // The whole X screen, to see the window where the record put it.
    QGuiApplication::primaryScreen()->grabWindow(0).save(TestPaths::screenshotDir()
                                                         + QStringLiteral("/host_screen_stored_placement.png"));

    askToClose(c, window);
    // Waits until the window is unmapped after the close request.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !isViewable(c, window); }, 5000)) << "closing hides the window";
    // A grace period so that a delayed exit after hiding would still be caught.
    QTest::qWait(500);
    EXPECT_EQ(kelm.state(), QProcess::Running) << "and the program keeps running";
    EXPECT_EQ(WindowPlacement::decode(
                  PlacementStore(dir.filePath(QStringLiteral("config/Kelm/Window/Placement"))).read().value_or(QByteArray())),
              QRect(30, 40, 900, 600));

    // QProcess::terminate sends SIGTERM on Unix, and the checks below require a normal exit with
    // code 0.
    kelm.terminate();
    ASSERT_TRUE(kelm.waitForFinished(10000));
    EXPECT_EQ(kelm.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(kelm.exitCode(), 0);
}

// First start without a record: the default rectangle scales with the screen's DPI, and quitting saves it.
TEST(HostStart, FirstStartScalesTheDefaultByTheScreensDpi)
{
    struct Row
    {
        const char* dpi;
        QRect expected;
    };
    // At 144 DPI, 1.5 times the 96 DPI row, every value is scaled: 10 becomes 15, 1280 becomes
    // 1920 and 720 becomes 1080.
    const std::vector<Row> rows = {{"96", QRect(10, 10, 1280, 720)}, {"144", QRect(15, 15, 1920, 1080)}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.dpi);
        QTemporaryDir dir;
        QProcess kelm;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Keeps the caller's platform when QT_QPA_PLATFORM is set and falls back to offscreen
        // otherwise.
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), qEnvironmentVariable("QT_QPA_PLATFORM", QStringLiteral("offscreen")));
        env.insert(QStringLiteral("QT_FONT_DPI"), QString::fromLatin1(row.dpi));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.path());
        env.insert(QStringLiteral("KELM_DATA_DIR"), dir.path());
        kelm.setProcessEnvironment(env);
        // Without arguments the program runs until it is terminated below.
        kelm.start(TestPaths::binDir() + QStringLiteral("/kelm"), {});
        QByteArray log;
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                log += kelm.readAllStandardError();
                return log.contains("kelm: window shown") || kelm.state() == QProcess::NotRunning;
            },
            30000));
        ASSERT_TRUE(log.contains("kelm: window shown")) << log.toStdString();
        kelm.terminate();
        ASSERT_TRUE(kelm.waitForFinished(10000));
        EXPECT_EQ(kelm.exitCode(), 0);
        // Here XDG_CONFIG_HOME is the directory itself, so the record sits at
        // Kelm/Window/Placement directly under it, with no config level as in the previous test.
        EXPECT_EQ(WindowPlacement::decode(PlacementStore(dir.filePath(QStringLiteral("Kelm/Window/Placement")))
                                              .read()
                                              .value_or(QByteArray())),
                  row.expected);
    }
}
