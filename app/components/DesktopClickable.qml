import QtQuick
import QtQuick.Controls
import Kelm.Components

// A clickable area for the mouse: hand cursor, hover highlight, right click, long press and a tooltip
// after the pointer rests 400 ms.
Item {
    id: root

    property real radius: 0
    property color hoverColor: SurfacePalette.hoverOverlay
    property string tooltip: ""
    readonly property bool hovered: mouse.containsMouse
    default property alias content: holder.data
    signal tapped()
    signal secondaryTapped()
    signal longPressed()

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

    Rectangle {
        anchors.fill: parent
        radius: root.radius
        color: root.hovered ? root.hoverColor : Qt.rgba(root.hoverColor.r, root.hoverColor.g, root.hoverColor.b, 0)
        Behavior on color { ColorAnimation { duration: 100 } }
    }

    Item { id: holder; anchors.fill: parent }

    MouseArea {
        id: mouse
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        acceptedButtons: Qt.LeftButton | Qt.RightButton
        onClicked: (event) => event.button === Qt.RightButton ? root.secondaryTapped() : root.tapped()
        onPressAndHold: (event) => { if (event.button === Qt.LeftButton) root.longPressed() }
    }

    ToolTip.visible: root.tooltip.length > 0 && mouse.containsMouse
    ToolTip.delay: 400
    ToolTip.text: root.tooltip
}
