import QtQuick
import Qt5Compat.GraphicalEffects
import Kelm.Components

// A modal view for media viewers and editors: a black card centred over a dark backdrop, sized from the
// window each time it is laid out.
Item {
    id: route

    property var request: null
    property Component content: null
    property real heightFraction: 0.86
    property bool barrierDismissible: true
    property real maxWidth: -1
    property real maxWidthFraction: 0.82
    property real shown: 0
    readonly property var bounds: Surfaces.mediaRouteBounds(width, height, heightFraction, maxWidth, maxWidthFraction)
    readonly property Item contentItem: loader.item

    anchors.fill: parent
    Component.onCompleted: shown = 1
    Behavior on shown { NumberAnimation { duration: 180; easing.type: Easing.OutCubic } }

    function clamp(v, lo, hi) { return Math.min(Math.max(v, lo), hi) }

    Connections {
        target: route.request
        function onFinished() { route.shown = 0; closing.start() }
    }
    Timer { id: closing; interval: 180; onTriggered: Surfaces.dispose(route) }

    Rectangle { anchors.fill: parent; color: "#8C000000"; opacity: route.shown }

    MouseArea {
        objectName: "routeBackdrop"
        anchors.fill: parent
        hoverEnabled: true
        Accessible.role: Accessible.Button
        Accessible.name: Surfaces.t("dismiss")
        onClicked: if (route.barrierDismissible && route.request) route.request.finish()
        onWheel: (wheel) => wheel.accepted = true
    }

    RectangularGlow {
        anchors.fill: card
        anchors.topMargin: 14
        glowRadius: 28
        cornerRadius: 14 + glowRadius
        color: Qt.rgba(0, 0, 0, 0.54)
        opacity: card.opacity
        scale: card.scale
    }

    Rectangle {
        id: card
        objectName: "routeCard"
        color: "#000000"
        radius: 14
        clip: true
        anchors.centerIn: parent
        width: route.clamp(loader.item && loader.item.implicitWidth > 0 ? loader.item.implicitWidth : route.bounds.maxWidth,
                           route.bounds.minWidth, route.bounds.maxWidth)
        height: route.clamp(loader.item && loader.item.implicitHeight > 0 ? loader.item.implicitHeight : route.bounds.maxHeight,
                            route.bounds.minHeight, route.bounds.maxHeight)
        opacity: route.shown
        scale: 0.96 + 0.04 * route.shown
        Behavior on color { ColorAnimation { duration: 200 } }
        Behavior on radius { NumberAnimation { duration: 200 } }

        MouseArea { anchors.fill: parent }
        Loader {
            id: loader
            anchors.fill: parent
            sourceComponent: route.content
            onLoaded: if (item.hasOwnProperty("route")) item.route = route.request
        }
    }
}
