/*
 * Keeps the QML theme in step with ThemeController and the platform. Mode changes, system palette
 * changes and scale changes all funnel into updateBrightness or updateFonts. updateBrightness
 * works out light or dark from the controller's mode and the system flag, then either starts the
 * animation or swaps the palette at once. updateFonts works out the text scale from the two
 * controller scales.
 */
#include "theme/theme_context.h"

#include "theme/app_theme.h"
#include "theme/theme_controller.h"

#include <QEvent>
#include <QGuiApplication>
#include <QPalette>
#include <QVariantAnimation>

#include <cmath>

ThemeContext::ThemeContext(ThemeController* controller, QObject* parent)
    : QObject(parent)
    , _controller(controller)
    , _animation(new QVariantAnimation(this))
    , _systemDark(detectSystemDark())
    , _colors(AppColors::light())
    , _from(AppColors::light())
{
    _animation->setStartValue(0.0);
    _animation->setEndValue(1.0);
    // Each step blends from the snapshot in _from toward the palette of the current _dark, with
    // the value running from 0 to 1.
    connect(_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        _colors = _from.lerp(_dark ? AppColors::dark() : AppColors::light(), value.toDouble());
        Q_EMIT colorsChanged();
    });
    // Without an application object no filter is installed, so system palette changes go unnoticed
    // and systemDark changes only through its setter.
    if (qGuiApp) {
        qGuiApp->installEventFilter(this);
    }
    if (_controller) {
        // Only a mode change animates; both scale signals lead to the same font recomputation.
        connect(_controller, &ThemeController::modeChanged, this, [this] { updateBrightness(true); });
        connect(_controller, &ThemeController::brandColorChanged, this, &ThemeContext::brandChanged);
        connect(_controller, &ThemeController::fontScaleChanged, this, &ThemeContext::updateFonts);
        connect(_controller, &ThemeController::interfaceScaleChanged, this, &ThemeContext::updateFonts);
    }
    // _dark and the palette start out light, so this call changes something only when the mode
    // resolves to dark, and then it swaps the palette at once.
    updateBrightness(false);
    updateFonts();
}

ThemeContext::~ThemeContext() = default;

// The QML engines are not used; every call wraps the shared controller.
ThemeContext* ThemeContext::create(QQmlEngine*, QJSEngine*)
{
    return new ThemeContext(&ThemeController::shared());
}

bool ThemeContext::detectSystemDark()
{
    // Qt 6.4 reports no colour scheme of its own; the platform palette's window colour tells.
    return QGuiApplication::palette().color(QPalette::Window).lightness() < 128;
}

void ThemeContext::setSystemDark(bool dark)
{
    if (dark == _systemDark) {
        return;
    }
    _systemDark = dark;
    Q_EMIT systemDarkChanged();
    // In a fixed light or dark mode, updateBrightness finds _dark unchanged and returns, so only
    // the system mode re-colours.
    updateBrightness(true);
}

void ThemeContext::setTransitionMs(int ms)
{
    // A negative length is clamped to 0, which makes brightness flips happen at once.
    ms = std::max(0, ms);
    if (ms == _transitionMs) {
        return;
    }
    _transitionMs = ms;
    Q_EMIT transitionMsChanged();
}

bool ThemeContext::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == qGuiApp && event->type() == QEvent::ApplicationPaletteChange) {
        setSystemDark(detectSystemDark());
    }
    // The event is never consumed; the base class decides as usual.
    return QObject::eventFilter(watched, event);
}

void ThemeContext::updateBrightness(bool animate)
{
    bool dark = false;
    // With no controller, or once it is destroyed, the mode reads as light.
    switch (_controller ? _controller->mode() : AppearanceMode::light) {
    case AppearanceMode::system:
        dark = _systemDark;
        break;
    case AppearanceMode::light:
        dark = false;
        break;
    case AppearanceMode::dark:
        dark = true;
        break;
    }
    if (dark == _dark) {
        return;
    }
    _dark = dark;
    // Stopping first keeps a running animation from writing over the new starting point.
    _animation->stop();
    _from = _colors; // a flip in the middle of an animation starts from what is on screen
    // With the default of 200 ms the palette blends over 200 ms; with 0, or when animate is false,
    // it jumps.
    if (animate && _transitionMs > 0) {
        _animation->setDuration(_transitionMs);
        _animation->start();
    } else {
        _colors = dark ? AppColors::dark() : AppColors::light();
        Q_EMIT colorsChanged();
    }
    Q_EMIT darkChanged();
}

void ThemeContext::updateFonts()
{
    qreal scale = 1.0;
    if (_controller) {
        const double interface = _controller->interfaceScale();
        // For example, fontScale 1.2 with interfaceScale 1.5 gives 0.8, which the root then scales
        // back up to 1.2; an interface scale of zero or below uses fontScale alone.
        scale = interface > 0 ? _controller->fontScale() / interface : _controller->fontScale();
    }
    // NaN, infinity or a scale of zero or below falls back to 1.0 so fonts stay usable.
    if (!std::isfinite(scale) || scale <= 0) {
        scale = 1.0;
    }
    _textScale = scale;
    _fonts = AppFonts::scaled(scale);
    Q_EMIT fontsChanged();
}

// The brand getters read AppTheme each time they are called; brandChanged, forwarded from the
// controller, tells QML to read them again.
QColor ThemeContext::brand() const
{
    return AppTheme::brand();
}

QColor ThemeContext::bubbleOutgoing() const
{
    return AppTheme::bubbleOutgoing();
}

QColor ThemeContext::brandGradientTop() const
{
    return AppTheme::brandGradient().top;
}

QColor ThemeContext::brandGradientBottom() const
{
    return AppTheme::brandGradient().bottom;
}

QColor ThemeContext::unreadBadge() const
{
    return AppTheme::unreadBadge();
}

QColor ThemeContext::tagRed() const
{
    return AppTheme::tagRed();
}

QColor ThemeContext::onlineDot() const
{
    return AppTheme::onlineDot();
}

QList<QColor> ThemeContext::avatarPalette() const
{
    return AppTheme::avatarPalette();
}

QColor ThemeContext::avatarColor(const QString& seed) const
{
    return AppTheme::avatarColor(seed);
}
