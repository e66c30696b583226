import QtQuick
import Kelm.Components

// A hover-and-press highlight for tiles. Leaving the tile clears both looks, also mid-press.
Item {
    id: root

    property real radius: 0
    property bool hovered: false
    property bool pressed: false
    default property alias content: holder.data
    signal tapped()

    function _largestChild(horizontal) {
        let largest = 0
        for (let i = 0; i < holder.children.length; ++i) {
            const child = holder.children[i]
            largest = Math.max(largest, horizontal ? child.implicitWidth : child.implicitHeight)
        }
        return largest
    }
    implicitWidth: _largestChild(true)
    implicitHeight: _largestChild(false)

    readonly property color _hover: Qt.rgba(SurfacePalette.glassFill.r, SurfacePalette.glassFill.g, SurfacePalette.glassFill.b, 0.28)

    Rectangle {
        anchors.fill: parent
        radius: root.radius
        color: root.pressed ? SurfacePalette.pressedOverlay : root.hovered ? root._hover : "transparent"
        Behavior on color { ColorAnimation { duration: 180; easing.type: Easing.OutCubic } }
    }

    Item { id: holder; anchors.fill: parent }

    MouseArea {
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onEntered: root.hovered = true
        onExited: { root.hovered = false; root.pressed = false }
        onPressed: root.pressed = true
        onReleased: root.pressed = false
        onCanceled: root.pressed = false
        onClicked: if (containsMouse) root.tapped()
    }
}
