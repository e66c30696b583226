#pragma once

#include "os/placement_store.h"

#include <QQuickView>

// The main window's class name: the tray and the window channel find the main window by it.
inline constexpr char kMainWindowClassName[] = "KelmMainWindow";

// The one main window: opens at the saved placement, cannot be made smaller than 720×480 scaled by its screen's
// DPI, becomes visible with the application's first frame, and on close saves its placement and only hides.
class EngineHostWindow : public QQuickView
{
    Q_OBJECT

public:
    explicit EngineHostWindow(PlacementStore store);

    // The main window of this process, when there is one.
    static EngineHostWindow* find();

    // Title "Kelm", geometry from the saved placement (or the default), minimum size, title bar theme; hidden.
    void createAtPlacement();
    // Maps the window but keeps it transparent until the engine has drawn its first frame.
    void showAfterFirstFrame();
    // Writes the normal rectangle, in physical pixels, to the placement store.
    void savePlacement();

    // The rectangle a placement record would hold now.
    QRect normalPhysicalRect() const;
    bool firstFrameShown() const { return _firstFrameShown; }

signals:
    void firstFrameReady();

protected:
    bool event(QEvent* event) override;

private:
    void updateMinimumSize();
    void applyTitleBarTheme();

    PlacementStore _store;
    // The last geometry while neither maximised nor minimised: what a placement record's normal rectangle holds.
    QRect _normalGeometry;
    bool _firstFrameShown = false;
    QMetaObject::Connection _dpiConnection;
};
