#include "theme/chat_wallpaper_layer.h"

#include "theme/chat_wallpaper.h"

#include <QPainter>
#include <QPainterPath>

ChatWallpaperLayer::ChatWallpaperLayer(QQuickItem* parent)
    : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
    setOpaquePainting(true);
}

void ChatWallpaperLayer::setWallpaperId(const QString& id)
{
    if (id == _wallpaperId) {
        return;
    }
    const QString before = resolvedId();
    _wallpaperId = id;
    Q_EMIT wallpaperIdChanged();
    // Another name for the same wallpaper (an unknown id after "aurora") changes nothing on screen.
    if (resolvedId() != before) {
        update();
    }
}

void ChatWallpaperLayer::setDark(bool dark)
{
    if (dark == _dark) {
        return;
    }
    _dark = dark;
    Q_EMIT darkChanged();
    update();
}

void ChatWallpaperLayer::setRadius(qreal radius)
{
    if (qFuzzyCompare(radius, _radius)) {
        return;
    }
    _radius = radius;
    setOpaquePainting(radius <= 0);
    Q_EMIT radiusChanged();
    update();
}

QString ChatWallpaperLayer::resolvedId() const
{
    return ChatWallpapers::byId(_wallpaperId).id;
}

void ChatWallpaperLayer::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry)
{
    QQuickPaintedItem::geometryChange(newGeometry, oldGeometry);
    if (newGeometry.size() != oldGeometry.size()) {
        update(); // the orbs keep their relative places, so a new size is a new picture
    }
}

void ChatWallpaperLayer::paint(QPainter* painter)
{
    ++_paintCount;
    const QSizeF area = size();
    if (area.isEmpty()) {
        return;
    }
    painter->save();
    ChatWallpapers::byId(_wallpaperId).painter(*painter, area, _dark);
    if (_radius > 0) {
        // Clearing what lies outside the rounded shape keeps the edge antialiased, which a clip
        // path on the raster engine would not.
        const QRectF whole(QPointF(0, 0), area);
        QPainterPath outside;
        outside.addRect(whole);
        outside.addRoundedRect(whole, _radius, _radius);
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setCompositionMode(QPainter::CompositionMode_Clear);
        painter->fillPath(outside, Qt::black);
    }
    painter->restore();
}
