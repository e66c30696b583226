import QtQuick
import Kelm.Components
import Kelm.Theme

// Test scene (not a product screen): every frosted shape over a busy background, or one of the
// overlay services (two toasts, a dialog with one or two buttons, an adaptive sheet).
Item {
    id: root

    property bool dark: false
    property bool reduce: false
    // "surfaces", "toasts", "dialog1", "dialog2" or "sheet"
    property string mode: "surfaces"
    property Item frostedBackdrop: busy

    width: 800
    height: 600

    Component.onCompleted: {
        Theme.transitionMs = 0
        ThemeController.mode = dark ? "dark" : "light"
        ThemeController.reduceTransparency = reduce
        if (mode === "toasts") {
            Surfaces.showToast(root, "A longer first toast that was shown a moment before the other one")
            later.start()
        } else if (mode === "dialog1") {
            Surfaces.confirmDialog(root, "Proxy saved", { message: "The new proxy is used from now on.", showCancel: false })
        } else if (mode === "dialog2") {
            Surfaces.confirmDialog(root, "Delete chat?", { message: "This cannot be undone.", confirmText: "Delete", destructive: true })
        } else if (mode === "sheet") {
            Surfaces.showAdaptiveSheet(root, sheetContent)
        }
    }
    Timer { id: later; interval: 120; onTriggered: Surfaces.showToast(root, "Second toast") }

    Component {
        id: sheetContent
        Item {
            property var route
            implicitWidth: 420
            implicitHeight: 260
            Column {
                anchors.fill: parent
                anchors.margins: 24
                spacing: 12
                Text { text: "Adaptive sheet"; font.pixelSize: 17; font.weight: 600; color: SurfacePalette.textPrimary; textFormat: Text.PlainText }
                Text { text: "Forms and pickers open here on the desktop."; font.pixelSize: 13; color: SurfacePalette.textSecondary; textFormat: Text.PlainText }
                FrostedPill { width: parent.width; leftPadding: 14; Text { anchors.verticalCenter: parent.verticalCenter; text: "Search"; color: SurfacePalette.textSecondary; font.pixelSize: 15 } }
            }
        }
    }

    // The busy background: a checkerboard of strong colours with stripes and large text.
    Item {
        id: busy
        objectName: "busy"
        anchors.fill: parent
        Rectangle { anchors.fill: parent; color: root.dark ? "#101018" : "#F2F2F7" }
        Grid {
            columns: 40
            Repeater {
                model: 40 * 30
                Rectangle {
                    width: 20
                    height: 20
                    readonly property int cx: index % 40
                    readonly property int cy: Math.floor(index / 40)
                    color: (cx + cy) % 2 === 0 ? Qt.hsla(((cx * 7 + cy * 3) % 36) / 36, 0.85, root.dark ? 0.35 : 0.55, 1)
                                               : (root.dark ? "#202028" : "#FFFFFF")
                }
            }
        }
        Repeater {
            model: 12
            Text {
                x: 10 + (index % 3) * 260
                y: 20 + Math.floor(index / 3) * 150
                text: "Kelm " + index
                font.pixelSize: 54
                font.weight: Font.Black
                color: index % 2 ? "#1B1B1F" : "#E0E0FF"
                textFormat: Text.PlainText
            }
        }
    }

    Item {
        anchors.fill: parent
        visible: root.mode === "surfaces"

        FrostedBar {
            objectName: "bar"
            height: 64
            bottomBorderWidth: 0.5
            Text { anchors.centerIn: parent; text: "FrostedBar"; font.pixelSize: 17; font.weight: 600; color: SurfacePalette.textPrimary; textFormat: Text.PlainText }
        }

        FrostedSurface {
            objectName: "surface"
            x: 40; y: 100; width: 220; height: 160
            blur: FrostedLook.Thick
            radius: 20
            border: true
            shadows: true
            Text { x: 16; y: 14; text: "FrostedSurface\nthick"; font.pixelSize: 15; color: SurfacePalette.textPrimary; textFormat: Text.PlainText }
        }

        FrostedSurface {
            objectName: "tinted"
            x: 290; y: 100; width: 220; height: 160
            blur: FrostedLook.Thin
            radius: 20
            border: true
            accentTint: "#FF2D55"
            Text { x: 16; y: 14; text: "thin, accent tint"; font.pixelSize: 15; color: SurfacePalette.textPrimary; textFormat: Text.PlainText }
        }

        FrostedCard {
            objectName: "card"
            x: 540; y: 100; width: 220; height: 160
            shadows: true
            Text { x: 16; y: 14; text: "FrostedCard"; font.pixelSize: 15; color: SurfacePalette.textPrimary; textFormat: Text.PlainText }
        }

        FrostedPill {
            objectName: "pill"
            x: 40; y: 300; width: 320
            leftPadding: 16
            Text { anchors.verticalCenter: parent.verticalCenter; text: "FrostedPill (search)"; font.pixelSize: 15; color: SurfacePalette.textSecondary; textFormat: Text.PlainText }
        }

        DesktopClickable {
            x: 400; y: 300; width: 200; height: 36
            radius: 10
            tooltip: "Tooltip"
            Text { anchors.centerIn: parent; text: "DesktopClickable"; color: SurfacePalette.textPrimary; textFormat: Text.PlainText }
        }

        FrostedFloatingBar {
            objectName: "floating"
            anchors.bottom: parent.bottom
            width: parent.width
            barHeight: 60
            Text { anchors.centerIn: parent; text: "FrostedFloatingBar"; font.pixelSize: 15; color: SurfacePalette.textPrimary; textFormat: Text.PlainText }
        }
    }

    OverlayLayer {
        id: overlay
        anchors.fill: parent
        frostedBackdrop: busy
    }
}
