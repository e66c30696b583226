#pragma once

#include <QString>

class QQuickWindow;

// Saves the window's next rendered frame as a PNG file; with `quitAfter`, quits the program then.
// Used by `kelm --screenshot FILE` so that anyone can look at the running window.
class WindowCapture
{
public:
    static void captureNextFrame(QQuickWindow* window, const QString& path, bool quitAfter);
};
