/*
 * Builds a QML file of the components module as a child item of an overlay layer. The engine is
 * looked for on the overlay, then on engineSource and its ancestors, then on the window's
 * top-level items, since an overlay made from C++ belongs to no engine. Creation is split into
 * begin and complete, so the item is parented and given its initial properties before QML finishes
 * it.
 */
#include "components/modal_presenter.h"

#include "components/overlay_layer.h"
#include "platform/kelm_log.h"

#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>

namespace ModalPresenter {

QQuickItem* present(OverlayLayer* overlay, const QString& qmlFile, const QVariantMap& properties, QQuickItem* engineSource)
{
    if (overlay == nullptr) {
        // Without an overlay there is nowhere to show the view.
        return nullptr;
    }
    QQmlEngine* engine = qmlEngine(overlay);
    for (QQuickItem* item = engineSource; engine == nullptr && item != nullptr; item = item->parentItem()) {
        engine = qmlEngine(item);
    }
    if (engine == nullptr && overlay->window() != nullptr) {
        for (QQuickItem* child : overlay->window()->contentItem()->childItems()) {
            if ((engine = qmlEngine(child)) != nullptr) {
                break;
            }
        }
    }
    if (engine == nullptr) {
        KelmLog::component("ModalPresenter", QStringLiteral("no QML engine for %1").arg(qmlFile));
        return nullptr;
    }
    QQmlComponent component(engine, QUrl(QStringLiteral("qrc:/Kelm/Components/") + qmlFile));
    // Placed on the overlay before it completes, so that it finds its backdrop and its size at once.
    QObject* object = component.beginCreate(engine->rootContext());
    auto* item = qobject_cast<QQuickItem*>(object);
    if (item == nullptr) {
        KelmLog::component("ModalPresenter", QStringLiteral("cannot build %1: %2").arg(qmlFile, component.errorString()));
        // The file built something that is not an item, so it is deleted because nothing will own
        // it.
        delete object;
        return nullptr;
    }
    // C++ ownership keeps the engine's garbage collector away from the item; the overlay, as its
    // QObject parent, deletes it.
    QQmlEngine::setObjectOwnership(item, QQmlEngine::CppOwnership);
    item->setParent(overlay);
    item->setParentItem(overlay);
    component.setInitialProperties(item, properties);
    component.completeCreate();
    return item;
}

} // namespace ModalPresenter
