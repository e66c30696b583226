/*
 * Sets or clears the _GTK_THEME_VARIANT property on a window's X11 id, choosing dark when the
 * palette's text is lighter than its background. It reaches the X server through Qt's native X11
 * interface and calls xcb directly.
 */
#include "title_bar_theme.h"

#include <QGuiApplication>
#include <QPalette>
#include <QWindow>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

xcb_atom_t internAtom(xcb_connection_t* connection, const char* name)
{
    // Waits for the server's reply; with only_if_exists set to 0, a missing atom is created.
    xcb_intern_atom_reply_t* reply =
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr);
    const xcb_atom_t atom = reply != nullptr ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    // xcb allocates the reply with malloc, so it is released with free, which also accepts null.
    std::free(reply);
    return atom;
}

} // namespace

namespace TitleBarTheme {

bool prefersDark(const QPalette& palette)
{
    // Dark text on a light window compares lower and gives false; light text on a dark window
    // gives true.
    return palette.color(QPalette::WindowText).lightness() > palette.color(QPalette::Window).lightness();
}

void apply(QWindow* window, bool dark)
{
    auto* x11 = qGuiApp != nullptr ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    // Without an X11 connection, as on a Wayland session, there is nothing to set.
    if (window == nullptr || x11 == nullptr || x11->connection() == nullptr) {
        return;
    }
    xcb_connection_t* connection = x11->connection();
    const xcb_atom_t variant = internAtom(connection, "_GTK_THEME_VARIANT");
    const xcb_atom_t utf8 = internAtom(connection, "UTF8_STRING");
    if (variant == XCB_ATOM_NONE || utf8 == XCB_ATOM_NONE) {
        return;
    }
    const auto id = static_cast<xcb_window_t>(window->winId());
    if (dark) {
        // Format 8 with length 4 writes the four bytes of "dark" without a terminator.
        xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, variant, utf8, 8, 4, "dark");
    } else {
        xcb_delete_property(connection, id, variant);
    }
    // Flushes so the request reaches the server now rather than with the next batch.
    xcb_flush(connection);
}

} // namespace TitleBarTheme
