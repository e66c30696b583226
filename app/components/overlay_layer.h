#pragma once

#include <QPointer>
#include <QQuickItem>

// The layer that toasts, dialogs and adaptive routes are put on: an item above a screen's content. Its
// `frostedBackdrop` is what the frosted surfaces on it blur (the content under the layer).
class OverlayLayer : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT
    // The item drawn under this layer; must not contain the layer.
    Q_PROPERTY(QQuickItem* frostedBackdrop READ frostedBackdrop WRITE setFrostedBackdrop NOTIFY frostedBackdropChanged)

public:
    explicit OverlayLayer(QQuickItem* parent = nullptr);

    QQuickItem* frostedBackdrop() const { return _frostedBackdrop; }
    void setFrostedBackdrop(QQuickItem* item);

    // The nearest layer above `context`: the context itself, or a layer among the children of it or of one
    // of its ancestors. Without one, a layer over the whole window is made once (its backdrop is the
    // window's root item).
    static OverlayLayer* find(QQuickItem* context);

signals:
    void frostedBackdropChanged();

private:
    QPointer<QQuickItem> _frostedBackdrop;
};
