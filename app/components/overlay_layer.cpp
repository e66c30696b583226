/*
 * Provides the full-window item that modal views are placed on, and finds the one nearest to a
 * given item or makes one.
 */
#include "components/overlay_layer.h"

#include <QQuickWindow>

OverlayLayer::OverlayLayer(QQuickItem* parent)
    : QQuickItem(parent)
{
}

void OverlayLayer::setFrostedBackdrop(QQuickItem* item)
{
    if (_frostedBackdrop == item) {
        return;
    }
    // The signal is emitted only on a real change.
    _frostedBackdrop = item;
    emit frostedBackdropChanged();
}

namespace {

OverlayLayer* layerAmongChildren(QQuickItem* item)
{
    const QList<QQuickItem*> children = item->childItems();
    // The last child is drawn on top, so it is the nearest.
    for (auto it = children.crbegin(); it != children.crend(); ++it) {
        if (auto* layer = qobject_cast<OverlayLayer*>(*it)) {
            return layer;
        }
    }
    return nullptr;
}

} // namespace

OverlayLayer* OverlayLayer::find(QQuickItem* context)
{
    if (context == nullptr) {
        return nullptr;
    }
    // Walks up from the context and, at each level, checks the item and then its children. An
    // overlay that is a sibling of an ancestor is therefore found too.
    for (QQuickItem* item = context; item != nullptr; item = item->parentItem()) {
        if (auto* layer = qobject_cast<OverlayLayer*>(item)) {
            return layer;
        }
        if (auto* layer = layerAmongChildren(item)) {
            return layer;
        }
    }
    QQuickWindow* window = context->window();
    if (window == nullptr) {
        return nullptr;
    }
    QQuickItem* top = window->contentItem();
    // When no overlay exists, one is made on the window's content item. It is stacked at z 1e6
    // above its siblings and kept at the content item's size. The connections end with the layer,
    // which is their context.
    auto* layer = new OverlayLayer(top);
    layer->setParent(top);
    layer->setZ(1e6);
    layer->setSize(top->size());
    QObject::connect(top, &QQuickItem::widthChanged, layer, [layer, top] { layer->setWidth(top->width()); });
    QObject::connect(top, &QQuickItem::heightChanged, layer, [layer, top] { layer->setHeight(top->height()); });
    // The first other child of the content item becomes the frosted backdrop.
    for (QQuickItem* child : top->childItems()) {
        if (child != layer) {
            layer->setFrostedBackdrop(child);
            break;
        }
    }
    return layer;
}
