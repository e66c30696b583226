#pragma once

class QPalette;
class QWindow;

// The dark title bar of the Windows build: on X11 the window asks the window manager for the dark variant of
// its decoration (the _GTK_THEME_VARIANT property that GNOME's and KDE's managers read).
namespace TitleBarTheme {
// The desktop's choice, as it reaches Qt's palette: text lighter than the window background means dark mode.
bool prefersDark(const QPalette& palette);
// Sets or clears the request; does nothing on platforms without X11 window properties.
void apply(QWindow* window, bool dark);
} // namespace TitleBarTheme
