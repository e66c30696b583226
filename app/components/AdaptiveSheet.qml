import QtQuick
import Kelm.Components

// What a phone would show as a bottom sheet, as a centred frosted dialog on the desktop.
Item {
    id: sheet

    property var request: null
    property Component content: null
    property real shown: 0
    readonly property var bounds: Surfaces.sheetBounds(width, height)
    readonly property Item contentItem: loader.item

    anchors.fill: parent
    Component.onCompleted: shown = 1
    Behavior on shown { NumberAnimation { duration: 150; easing.type: Easing.OutCubic } }

    Connections {
        target: sheet.request
        function onFinished() { sheet.shown = 0; closing.start() }
    }
    Timer { id: closing; interval: 150; onTriggered: Surfaces.dispose(sheet) }

    Rectangle { anchors.fill: parent; color: Qt.rgba(0, 0, 0, 0.54); opacity: sheet.shown }

    MouseArea {
        objectName: "sheetBackdrop"
        anchors.fill: parent
        hoverEnabled: true
        onClicked: if (sheet.request) sheet.request.finish()
        onWheel: (wheel) => wheel.accepted = true
    }

    MouseArea { anchors.fill: frame }

    FrostedSurface {
        id: frame
        objectName: "sheetFrame"
        anchors.centerIn: parent
        blur: FrostedLook.Thick
        radius: 28
        border: true
        shadows: true
        baseColor: "transparent"
        opacity: sheet.shown
        width: Math.min(loader.item && loader.item.implicitWidth > 0 ? loader.item.implicitWidth : sheet.bounds.maxWidth,
                        sheet.bounds.maxWidth)
        height: Math.min(loader.item && loader.item.implicitHeight > 0 ? loader.item.implicitHeight : sheet.bounds.maxHeight,
                         sheet.bounds.maxHeight)

        Loader {
            id: loader
            anchors.fill: parent
            sourceComponent: sheet.content
            onLoaded: if (item.hasOwnProperty("route")) item.route = sheet.request
        }
    }
}
