/*
 * Runs the main Quick window's life. The constructor keeps the minimum size tied to the current
 * screen's DPI. createAtPlacement sizes and creates the hidden window from the stored placement,
 * and showAfterFirstFrame maps it transparent and reveals it on the first swapped frame. event
 * tracks the normal geometry, saves the placement on close and reapplies the title bar theme when
 * the palette changes. _normalGeometry is seeded in createAtPlacement and updated by each move or
 * resize while the window is not maximised, minimised or full screen; savePlacement converts it to
 * physical pixels.
 */
#include "engine_host_window.h"

#include "os/dpi_scale.h"
#include "os/title_bar_theme.h"
#include "os/window_placement.h"

#include <QGuiApplication>
#include <QPalette>
#include <QScreen>

#include <cstdio>

EngineHostWindow::EngineHostWindow(PlacementStore store) : _store(std::move(store))
{
    setObjectName(QString::fromLatin1(kMainWindowClassName));
    // The minimum follows the DPI of the screen the window is on, also when that screen's DPI changes.
    connect(this, &QWindow::screenChanged, this, [this](QScreen* screen) {
        // Drops the old screen's DPI connection, so a window that moved listens only to its
        // current screen.
        disconnect(_dpiConnection);
        if (screen != nullptr) {
            _dpiConnection = connect(screen, &QScreen::logicalDotsPerInchChanged, this, &EngineHostWindow::updateMinimumSize);
        }
        updateMinimumSize();
    });
    if (screen() != nullptr) {
        _dpiConnection = connect(screen(), &QScreen::logicalDotsPerInchChanged, this, &EngineHostWindow::updateMinimumSize);
    }
}

EngineHostWindow* EngineHostWindow::find()
{
    for (QWindow* window : QGuiApplication::topLevelWindows()) {
        // The name is checked before the cast, so a window that carries the name but is another
        // type is skipped.
        if (window->objectName() == QLatin1String(kMainWindowClassName)) {
            if (auto* main = qobject_cast<EngineHostWindow*>(window)) {
                return main;
            }
        }
    }
    return nullptr;
}

void EngineHostWindow::createAtPlacement()
{
    setTitle(QStringLiteral("Kelm"));
    // The default rectangle starts at physical (10, 10), so the screen there supplies the scale.
    // At factor 1.5 the default becomes 1920×1080 at (15, 15).
    const double defaultScale = DpiScale::factor(DpiScale::screenNearest(QPoint(10, 10)));
    const QRect physical = WindowPlacement::initialRect(_store.read(), DpiScale::physicalScreens(), defaultScale);
    // The window is placed on the screen nearest its top-left, so the logical conversion below
    // uses that screen's ratio.
    QScreen* target = DpiScale::screenNearest(physical.topLeft());
    if (target != nullptr) {
        setScreen(target);
    }
    updateMinimumSize();
    setGeometry(DpiScale::toLogical(physical, target));
    // Seeds the normal rectangle, so closing before any Move or Resize event still saves this
    // placement.
    _normalGeometry = geometry();
    create();
    applyTitleBarTheme();
}

void EngineHostWindow::showAfterFirstFrame()
{
    // An X11 window draws nothing before it is mapped; transparent until then, so nobody sees an empty frame.
    setOpacity(0.0);
    // The connection lives in a shared pointer so that the lambda can disconnect itself on its
    // first call.
    auto connection = std::make_shared<QMetaObject::Connection>();
    *connection = connect(this, &QQuickWindow::frameSwapped, this, [this, connection] {
        disconnect(*connection);
        // Frames swapped on the render thread may already be queued behind the first.
        if (_firstFrameShown) {
            return;
        }
        setOpacity(1.0);
        _firstFrameShown = true;
        std::fprintf(stderr, "kelm: window shown\n");
        emit firstFrameReady();
    });
    showNormal();
}

void EngineHostWindow::savePlacement()
{
    _store.write(WindowPlacement::encode(normalPhysicalRect()));
}

QRect EngineHostWindow::normalPhysicalRect() const
{
    return DpiScale::toPhysical(_normalGeometry, screen());
}

bool EngineHostWindow::event(QEvent* event)
{
    switch (event->type()) {
    case QEvent::Close:
        savePlacement();
        hide();
        // Closing only hides: the application keeps running until the tray's quit.
        event->ignore();
        return true;
    case QEvent::Move:
    case QEvent::Resize:
        // Only geometry that is not maximised, minimised or full screen is recorded, so a window
        // closed while maximised reopens at its earlier normal size.
        if ((windowStates() & (Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen)) == 0) {
            _normalGeometry = geometry();
        }
        break;
    case QEvent::ThemeChange:
    case QEvent::ApplicationPaletteChange:
        applyTitleBarTheme();
        break;
    default:
        break;
    }
    // Every event, including the Move, Resize and theme events handled above, still reaches
    // QQuickView.
    return QQuickView::event(event);
}

void EngineHostWindow::updateMinimumSize()
{
    // At factor 1.25 the minimum is 900×600 physical; with a device-pixel ratio of 1.25 that
    // converts back to 720×480 logical.
    const QSize physical = WindowPlacement::minimumSize(DpiScale::factor(screen()));
    setMinimumSize(DpiScale::toLogical(QRect(QPoint(), physical), screen()).size());
}

void EngineHostWindow::applyTitleBarTheme()
{
    TitleBarTheme::apply(this, TitleBarTheme::prefersDark(QGuiApplication::palette()));
}
