import QtQuick
import Kelm.Components

// A capsule bar floating over content, kept inside its outer padding.
Item {
    id: root

    property int blur: FrostedLook.Regular
    property real barHeight: 56
    property real leftMargin: 12
    property real topMargin: 0
    property real rightMargin: 12
    property real bottomMargin: 8
    property Item backdrop: null
    readonly property alias surface: surface
    default property alias content: surface.content

    implicitHeight: barHeight + topMargin + bottomMargin

    FrostedSurface {
        id: surface
        x: root.leftMargin
        y: root.topMargin
        width: root.width - root.leftMargin - root.rightMargin
        height: root.barHeight
        blur: root.blur
        radius: 30
        border: true
        shadows: true
        backdrop: root.backdrop
    }
}
