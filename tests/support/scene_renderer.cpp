/*
 * Loads a QML scene into a QQuickView sized from the options and waits for the first frame to be
 * swapped, then for the settle time, and grabs the window. renderSource first writes the source to
 * a temporary Scene.qml, and renderToFile saves the grab as a PNG.
 */
#include "support/scene_renderer.h"

#include "app_entry.h"

#include <QDir>
#include <QFileInfo>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QTemporaryDir>
#include <QTimer>

namespace SceneRenderer {

namespace {

// A local event loop quit by a single-shot timer, so rendering and other events keep running while
// waiting.
void wait(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

} // namespace

QImage render(const QUrl& scene, const Options& options, QString* error)
{
    kelm_app_register_qml();
    QQuickView view;
    // Qt 6.4 does not search the resource root for modules; the app's QML modules live there.
    view.engine()->addImportPath(QStringLiteral("qrc:/"));
    view.setResizeMode(QQuickView::SizeRootObjectToView);
    // Set before setSource, since they are applied when the root object is created.
    view.setInitialProperties(options.initialProperties);
    view.resize(options.size);
    view.setSource(scene);
    // On a load failure each QML error becomes one line of `error`.
    if (view.status() != QQuickView::Ready) {
        if (error) {
            QStringList lines;
            for (const QQmlError& e : view.errors()) {
                lines.append(e.toString());
            }
            *error = lines.join(QLatin1Char('\n'));
        }
        return {};
    }
    bool swapped = false;
    QObject::connect(&view, &QQuickWindow::frameSwapped, &view, [&swapped] { swapped = true; });
    view.show();
    QElapsedTimer timer;
    timer.start();
    // Polled in 10 ms waits; after 5000 ms without a frame the grab happens anyway.
    while (!swapped && timer.elapsed() < 5000) {
        wait(10);
    }
    wait(options.settleMs);
    QImage image = view.grabWindow();
    if (image.isNull() && error) {
        *error = QStringLiteral("the window could not be grabbed");
    }
    return image;
}

QUrl writeScene(const QTemporaryDir& dir, const QByteArray& qml)
{
    const QString path = dir.filePath(QStringLiteral("Scene.qml"));
    QFile file(path);
    // A short write counts as a failure, just as a failed open does.
    if (!file.open(QIODevice::WriteOnly) || file.write(qml) != qml.size()) {
        return {};
    }
    return QUrl::fromLocalFile(path);
}

QImage renderSource(const QByteArray& qml, const Options& options, QString* error)
{
    // The directory and Scene.qml are removed when this function returns, after render has
    // finished with them.
    QTemporaryDir dir;
    const QUrl scene = writeScene(dir, qml);
    if (scene.isEmpty()) {
        if (error) {
            *error = QStringLiteral("cannot write the scene file");
        }
        return {};
    }
    return render(scene, options, error);
}

bool renderToFile(const QUrl& scene, const QString& pngPath, const Options& options, QString* error)
{
    const QImage image = render(scene, options, error);
    if (image.isNull()) {
        return false;
    }
    // The mkpath result is not checked; a directory that can't be made shows up as save returning
    // false.
    QDir().mkpath(QFileInfo(pngPath).absolutePath());
    return image.save(pngPath, "PNG");
}

} // namespace SceneRenderer
