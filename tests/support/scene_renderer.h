#pragma once

#include <QImage>
#include <QSize>
#include <QString>
#include <QUrl>
#include <QVariantMap>

class QTemporaryDir;

// Renders a QML scene (with every module of the application importable) into an image.
// Under Xvfb (QT_QPA_PLATFORM=xcb) shader effects such as blur render; on the offscreen
// platform they do not.
namespace SceneRenderer {

struct Options {
    QSize size{800, 600};
    int settleMs = 100;                 // extra time after the first frame, for images and animations
    QVariantMap initialProperties;      // set on the root object before it completes
};

// A null image on failure, with `error` set (QML errors included).
QImage render(const QUrl& scene, const Options& options, QString* error = nullptr);
// Writes QML source text as Scene.qml in `dir` (so relative imports resolve there); empty on failure.
QUrl writeScene(const QTemporaryDir& dir, const QByteArray& qml);
// The same for QML source text (imports resolve as for a file in `baseDir`).
QImage renderSource(const QByteArray& qml, const Options& options, QString* error = nullptr);
// Renders and saves a PNG; false on failure.
bool renderToFile(const QUrl& scene, const QString& pngPath, const Options& options, QString* error = nullptr);

} // namespace SceneRenderer
