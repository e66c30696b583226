#pragma once

#include <QObject>
#include <QTimer>
#include <QVariantAnimation>
#include <QtQml/qqmlregistration.h>

// The life of one toast: in over 220 ms, shown for 1400 ms, out over 220 ms, then `finished`.
// Torn down early it stops where it is and never reports.
class ToastController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    // 0 hidden (a quarter of its height below its place) to 1 in place, along an ease-out-cubic curve.
    Q_PROPERTY(qreal position READ position NOTIFY positionChanged)

public:
    static constexpr int kAnimationMs = 220;
    static constexpr int kDisplayMs = 1400;

    explicit ToastController(QObject* parent = nullptr);

    qreal position() const { return _position; }
    Q_INVOKABLE void start();

signals:
    void positionChanged();
    void finished();

private:
    QVariantAnimation _animation;
    QTimer _hold;
    qreal _position = 0;
    bool _goingOut = false;
};
