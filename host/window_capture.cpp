#include "window_capture.h"

#include <QCoreApplication>
#include <QImage>
#include <QQuickWindow>
#include <QTimer>

#include <cstdio>

void WindowCapture::captureNextFrame(QQuickWindow* window, const QString& path, bool quitAfter)
{
    auto connection = std::make_shared<QMetaObject::Connection>();
    auto taken = std::make_shared<bool>(false);
    *connection = QObject::connect(window, &QQuickWindow::frameSwapped, window, [window, path, quitAfter, connection, taken] {
        QObject::disconnect(*connection);
        // Several swaps can be queued from the render thread before the first arrives: save once.
        if (*taken) {
            return;
        }
        *taken = true;
        // Grab after the swap has settled so that the picture is the frame the user sees.
        QTimer::singleShot(50, window, [window, path, quitAfter] {
            const QImage image = window->grabWindow();
            const bool ok = !image.isNull() && image.save(path, "PNG");
            std::fprintf(stderr, "kelm: screenshot %s %s\n", ok ? "saved to" : "failed for", qPrintable(path));
            if (quitAfter) {
                QCoreApplication::exit(ok ? 0 : 1);
            }
        });
    });
}
