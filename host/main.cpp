#include "app_loader.h"
#include "window_capture.h"

#include <QCommandLineParser>
#include <QGuiApplication>
#include <QQuickView>

#include <cstdio>

int main(int argc, char* argv[])
{
    QGuiApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Kelm"));
    QCoreApplication::setApplicationName(QStringLiteral("Kelm"));

    QCommandLineParser parser;
    parser.addHelpOption();
    QCommandLineOption screenshot(QStringLiteral("screenshot"), QStringLiteral("Save the first frame as a PNG file."),
                                  QStringLiteral("file"));
    QCommandLineOption exitAfter(QStringLiteral("exit-after-screenshot"), QStringLiteral("Quit once the screenshot is saved."));
    parser.addOptions({screenshot, exitAfter});
    parser.process(app);

    QQuickView view;
    view.setTitle(QStringLiteral("Kelm"));
    view.resize(1280, 720);
    view.setMinimumSize(QSize(720, 480));

    QString error;
    if (!AppLoader::start(&view, nullptr, &error)) {
        std::fprintf(stderr, "kelm: %s\n", qPrintable(error));
        return 1;
    }
    if (parser.isSet(screenshot)) {
        WindowCapture::captureNextFrame(&view, parser.value(screenshot), parser.isSet(exitAfter));
    }
    view.show();
    return app.exec();
}
