#pragma once

#include "channels/method_codec.h"

#include <QRect>
#include <Qt>

class QWindow;

// "kelm/window": full screen the way the Windows build does it: the frame is dropped and the window covers its
// whole screen; leaving puts back the saved flags, state and geometry.
class WindowChannel
{
public:
    static constexpr char kName[] = "kelm/window";

    MethodReply handle(const MethodCall& call);

    bool isFullScreen() const { return _fullScreen; }

private:
    void setFullScreen(QWindow* window, bool on);

    bool _fullScreen = false;
    // Saved on entering; a second "enter" keeps the first record.
    QRect _savedGeometry;
    Qt::WindowFlags _savedFlags;
    Qt::WindowStates _savedStates;
};
