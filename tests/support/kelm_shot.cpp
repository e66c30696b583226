// kelm-shot SCENE.qml OUT.png [--size WxH] [--wait MS]: renders a QML scene to a PNG file.
#include "support/scene_renderer.h"

#include <QCommandLineParser>
#include <QGuiApplication>

#include <cstdio>

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    parser.addPositionalArgument(QStringLiteral("scene"), QStringLiteral("QML file"));
    parser.addPositionalArgument(QStringLiteral("out"), QStringLiteral("PNG file"));
    QCommandLineOption size(QStringLiteral("size"), QStringLiteral("Window size WxH"), QStringLiteral("size"), QStringLiteral("800x600"));
    QCommandLineOption wait(QStringLiteral("wait"), QStringLiteral("Milliseconds to wait after the first frame"),
                            QStringLiteral("ms"), QStringLiteral("200"));
    parser.addOptions({size, wait});
    // Handles --help here, and on an unknown option prints an error and exits.
    parser.process(app);
    if (parser.positionalArguments().size() != 2) {
        // Exits with status 2, so nothing below runs unless there is exactly one scene and one
        // output path.
        parser.showHelp(2);
    }
    SceneRenderer::Options options;
    // "1024x768" gives 1024 by 768. A value that doesn't split into two parts keeps the 800x600
    // default, and a part that isn't a number becomes 0.
    const QStringList wh = parser.value(size).split(QLatin1Char('x'));
    if (wh.size() == 2) {
        options.size = QSize(wh[0].toInt(), wh[1].toInt());
    }
    // The option's default of 200 always replaces the Options default of 100.
    options.settleMs = parser.value(wait).toInt();
    QString error;
    const QString scene = parser.positionalArguments().at(0);
    // qrc: paths are kept as resource URLs; anything else is read as a local file path.
    const QUrl url = scene.startsWith(QLatin1String("qrc:")) ? QUrl(scene) : QUrl::fromLocalFile(scene);
    if (!SceneRenderer::renderToFile(url, parser.positionalArguments().at(1), options, &error)) {
        std::fprintf(stderr, "kelm-shot: %s\n", qPrintable(error));
        return 1;
    }
    return 0;
}
