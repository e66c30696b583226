import QtQuick
import Kelm.Components
import Kelm.Theme

// A button of the confirmation dialog: destructive red, primary brand colour, else neutral.
Rectangle {
    id: button

    property string label
    property bool destructive: false
    property bool primary: false
    signal activated()

    height: 44
    radius: 16
    color: destructive ? SurfacePalette.destructive : primary ? SurfacePalette.brand : SurfacePalette.fieldFill

    Text {
        anchors.fill: parent
        anchors.leftMargin: 8
        anchors.rightMargin: 8
        text: button.label
        textFormat: Text.PlainText
        elide: Text.ElideRight
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        font: Theme.fonts.style("body", 600)
        color: button.destructive || button.primary ? "#FFFFFF" : SurfacePalette.textPrimary
    }

    MouseArea {
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        onClicked: button.activated()
    }
}
