#include "app_loader.h"
#include "channels/channel_registry.h"
#include "engine_host_window.h"
#include "os/quit_signal.h"
#include "register_kelm_channels.h"
#include "window_capture.h"

#include <QCommandLineParser>
#include <QGuiApplication>

#include <cstdio>

int main(int argc, char* argv[])
{
    QGuiApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Kelm"));
    QCoreApplication::setApplicationName(QStringLiteral("Kelm"));
    // Closing the window only hides it; the program ends from the tray's quit item (or SIGTERM).
    QGuiApplication::setQuitOnLastWindowClosed(false);

    QCommandLineParser parser;
    parser.addHelpOption();
    QCommandLineOption screenshot(QStringLiteral("screenshot"), QStringLiteral("Save the first frame as a PNG file."),
                                  QStringLiteral("file"));
    QCommandLineOption exitAfter(QStringLiteral("exit-after-screenshot"), QStringLiteral("Quit once the screenshot is saved."));
    parser.addOptions({screenshot, exitAfter});
    parser.process(app);

    // Lives until the process ends: the application keeps using its channels to the last event.
    static ChannelRegistry registry;
    EngineHostWindow window{PlacementStore()};
    window.createAtPlacement();
    RegisterKelmChannels(&registry);

    QString error;
    if (!AppLoader::start(&window, &registry, &error)) {
        std::fprintf(stderr, "kelm: %s\n", qPrintable(error));
        return 1;
    }

    QuitSignal quitSignal;
    QObject::connect(&quitSignal, &QuitSignal::quitRequested, &app, [&window] {
        // The same end as the tray's quit: the placement is saved once more before the window goes.
        window.savePlacement();
        window.destroy();
        QCoreApplication::exit(0);
    });

    if (parser.isSet(screenshot)) {
        WindowCapture::captureNextFrame(&window, parser.value(screenshot), parser.isSet(exitAfter));
    }
    window.showAfterFirstFrame();
    return app.exec();
}
