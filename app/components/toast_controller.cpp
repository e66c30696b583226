/*
 * One animation serves both directions. It runs forward from 0 to 1, and its end starts the
 * single-shot hold timer. The timeout reverses the animation, and the end of the reversed run
 * emits finished.
 */
#include "components/toast_controller.h"

ToastController::ToastController(QObject* parent)
    : QObject(parent)
{
    _animation.setStartValue(0.0);
    _animation.setEndValue(1.0);
    _animation.setDuration(kAnimationMs);
    _animation.setEasingCurve(QEasingCurve::OutCubic);
    connect(&_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        _position = value.toReal();
        emit positionChanged();
    });
    connect(&_animation, &QAbstractAnimation::finished, this, [this] {
        // _goingOut tells which of the two runs just ended, since both end in the same finished
        // signal.
        if (_goingOut) {
            emit finished();
        } else {
            _hold.start();
        }
    });
    _hold.setSingleShot(true);
    _hold.setInterval(kDisplayMs);
    connect(&_hold, &QTimer::timeout, this, [this] {
        _goingOut = true;
        _animation.setDirection(QAbstractAnimation::Backward);
        _animation.start();
    });
}

void ToastController::start()
{
    _goingOut = false;
    _animation.setDirection(QAbstractAnimation::Forward);
    _animation.start();
}
