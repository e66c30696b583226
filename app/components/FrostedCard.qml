import QtQuick
import Kelm.Components

// A rounded card (the settings card): regular blur, hairline on, shadows when asked.
Item {
    id: root

    property real radius: 22
    property real margin: 0
    property bool shadows: false
    property real padding: 0
    property Item backdrop: null
    readonly property alias surface: surface
    default property alias content: surface.content

    implicitWidth: surface.implicitWidth + 2 * margin
    implicitHeight: surface.implicitHeight + 2 * margin

    FrostedSurface {
        id: surface
        anchors.fill: parent
        anchors.margins: root.margin
        blur: FrostedLook.Regular
        radius: root.radius
        padding: root.padding
        border: true
        shadows: root.shadows
        backdrop: root.backdrop
    }
}
