#pragma once

#include <QString>
#include <QVariantMap>

class QQuickItem;
class OverlayLayer;

namespace ModalPresenter {
// Creates one of this module's QML files (e.g. "Toast.qml") as the top entry of `overlay`; the overlay owns it.
// Null (with a warning in the log) when the file cannot be built.
QQuickItem* present(OverlayLayer* overlay, const QString& qmlFile, const QVariantMap& properties,
                    QQuickItem* engineSource = nullptr);
} // namespace ModalPresenter
