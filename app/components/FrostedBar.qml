import QtQuick
import Kelm.Components

// Full-width header and toolbar background: regular blur, no rounding, an optional top or bottom line.
Item {
    id: root

    property bool reduceTransparency: SurfacePalette.reduceTransparency
    property Item backdrop: null
    property real topBorderWidth: 0
    property real bottomBorderWidth: 0
    property color borderColor: SurfacePalette.separator
    readonly property bool blurring: blurLoader.status === Loader.Ready
    default property alias content: contentArea.data
    property Item _resolved: null

    function resolveBackdrop() { _resolved = Surfaces.backdropFor(root, backdrop) }
    onBackdropChanged: resolveBackdrop()
    onParentChanged: resolveBackdrop()
    Component.onCompleted: resolveBackdrop()

    width: parent ? parent.width : implicitWidth
    function _tallestChild() {
        let largest = 0
        for (let i = 0; i < contentArea.children.length; ++i) {
            const child = contentArea.children[i]
            largest = Math.max(largest, child.implicitHeight)
        }
        return largest
    }
    implicitHeight: _tallestChild()
    clip: true

    FrostedLook {
        id: look
        reduceTransparency: root.reduceTransparency
        regularRadius: SurfacePalette.regularBlur
        background: SurfacePalette.background
        glassFill: SurfacePalette.glassFill
        glassHighlight: SurfacePalette.glassHighlight
    }

    Loader {
        id: blurLoader
        anchors.fill: parent
        active: !root.reduceTransparency && look.barBlurRadius > 0 && root._resolved !== null
        sourceComponent: FrostedBackdropBlur {
            surface: root
            backdrop: root._resolved
            sigma: look.barBlurRadius
        }
    }

    Rectangle {
        anchors.fill: parent
        gradient: Gradient {
            GradientStop { position: 0; color: look.barTopColor }
            GradientStop { position: 0.45; color: look.barColor }
            GradientStop { position: 1; color: look.barColor }
        }
    }

    Rectangle { visible: root.topBorderWidth > 0; width: parent.width; height: root.topBorderWidth; color: root.borderColor }
    Rectangle {
        visible: root.bottomBorderWidth > 0
        width: parent.width
        height: root.bottomBorderWidth
        anchors.bottom: parent.bottom
        color: root.borderColor
    }

    Item { id: contentArea; anchors.fill: parent }
}
