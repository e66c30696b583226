#pragma once

#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

// Paints the selected built-in wallpaper across its area; children are shown on top. The painting
// is kept (in the item's texture) until the wallpaper or the brightness changes, or the size does.
class ChatWallpaperLayer : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT

    // the wallpaper to paint; an unknown id paints the default ("aurora")
    Q_PROPERTY(QString wallpaperId READ wallpaperId WRITE setWallpaperId NOTIFY wallpaperIdChanged)
    // the dark version of the wallpaper
    Q_PROPERTY(bool dark READ dark WRITE setDark NOTIFY darkChanged)
    // corner radius the painting is clipped to (0: square)
    Q_PROPERTY(qreal radius READ radius WRITE setRadius NOTIFY radiusChanged)
    // the id actually painted
    Q_PROPERTY(QString resolvedId READ resolvedId NOTIFY wallpaperIdChanged)

public:
    explicit ChatWallpaperLayer(QQuickItem* parent = nullptr);

    QString wallpaperId() const { return _wallpaperId; }
    void setWallpaperId(const QString& id);
    bool dark() const { return _dark; }
    void setDark(bool dark);
    qreal radius() const { return _radius; }
    void setRadius(qreal radius);
    QString resolvedId() const;

    void paint(QPainter* painter) override;
    // How often the wallpaper has been painted (for tests of the repaint rule).
    int paintCount() const { return _paintCount; }

Q_SIGNALS:
    void wallpaperIdChanged();
    void darkChanged();
    void radiusChanged();

protected:
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;

private:
    QString _wallpaperId = QStringLiteral("aurora");
    bool _dark = false;
    qreal _radius = 0;
    int _paintCount = 0;
};
