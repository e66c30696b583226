#include <gmock/gmock.h>

#include <QGuiApplication>

#if defined(KELM_SANITIZE)
// Qt and Mesa keep caches alive until exit; only real errors matter here.
extern "C" const char* __asan_default_options() { return "detect_leaks=0:new_delete_type_mismatch=0"; }
#endif

// Every test binary runs with a Qt application, on the offscreen platform unless the test's
// environment chooses another (the picture tests run under Xvfb with "xcb").
int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1"); // Chromium's sandbox cannot start as root (tests only)
    QGuiApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("KelmTests"));
    QCoreApplication::setApplicationName(QStringLiteral("KelmTests"));
    ::testing::InitGoogleMock(&argc, argv);
    return RUN_ALL_TESTS();
}
