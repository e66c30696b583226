/*
 * Tracks and toggles a borderless full-screen mode for the main window. Turning it on remembers
 * the window's geometry, flags and states, then covers its screen without a frame; turning it off
 * restores them. _fullScreen is what isFullScreen reports, and only setFullScreen changes it.
 */
#include "window_channel.h"

#include "engine_host_window.h"

#include <QScreen>
#include <QWindow>

MethodReply WindowChannel::handle(const MethodCall& call)
{
    if (call.method == "isFullScreen") {
        return MethodReply::success(_fullScreen);
    }
    if (call.method == "setFullScreen") {
        // Anything but true counts as false.
        const bool* wanted = call.arguments.as<bool>();
        const bool on = wanted != nullptr && *wanted;
        QWindow* window = EngineHostWindow::find();
        // A request that matches the current state, or one made with no main window, changes
        // nothing and still succeeds.
        if (window != nullptr && on != _fullScreen) {
            setFullScreen(window, on);
        }
        return MethodReply::success();
    }
    return MethodReply::notImplemented();
}

void WindowChannel::setFullScreen(QWindow* window, bool on)
{
    if (on) {
        _savedGeometry = window->geometry();
        _savedFlags = window->flags();
        _savedStates = window->windowStates();
        // Without a screen the window keeps its own geometry and only loses its frame.
        const QRect monitor = window->screen() != nullptr ? window->screen()->geometry() : window->geometry();
        window->setFlags(_savedFlags | Qt::FramelessWindowHint);
        // States are cleared so that a maximised window can take the monitor's geometry.
        window->setWindowStates(Qt::WindowNoState);
        window->setGeometry(monitor);
        window->show();
        window->raise();
    } else {
        window->setFlags(_savedFlags);
        window->setWindowStates(_savedStates);
        // A maximised or full-screen window gets its size back from the restored state, so the
        // saved geometry is reapplied only for a normal one.
        if ((_savedStates & (Qt::WindowMaximized | Qt::WindowFullScreen)) == 0) {
            window->setGeometry(_savedGeometry);
        }
        window->show();
    }
    _fullScreen = on;
}
