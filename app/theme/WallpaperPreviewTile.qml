import QtQuick
import Qt5Compat.GraphicalEffects
import Kelm.Theme

// One wallpaper as a selectable tile of the display settings: the wallpaper painted for the current
// brightness in a rounded 72 × 96 tile, its name below.
Item {
    id: tile

    property string wallpaperId: "aurora"
    property bool selected: false
    signal tapped()

    implicitWidth: 72
    implicitHeight: body.height + 6 + name.implicitHeight

    Accessible.role: Accessible.RadioButton
    Accessible.name: name.text
    Accessible.checked: selected

    Item {
        id: body
        width: 72
        height: 96
        visible: false

        ChatWallpaperLayer {
            anchors.fill: parent
            wallpaperId: tile.wallpaperId
            dark: Theme.dark
            radius: 16
        }
        Rectangle {
            anchors.fill: parent
            radius: 16
            color: "transparent"
            border.width: tile.selected ? 2.5 : 1
            border.color: tile.selected ? Theme.brand : Theme.colors.glassBorder
        }
    }

    DropShadow {
        anchors.fill: body
        source: body
        horizontalOffset: 0
        verticalOffset: 2
        radius: 8
        samples: 17
        color: Theme.colors.shadow
    }

    Text {
        id: name
        anchors.top: body.bottom
        anchors.topMargin: 6
        width: body.width
        horizontalAlignment: Text.AlignHCenter
        text: ChatWallpapers.label(tile.wallpaperId)
        textFormat: Text.PlainText
        font: Theme.fonts.caption
        color: tile.selected ? Theme.brand : Theme.colors.textSecondary
        maximumLineCount: 1
        elide: Text.ElideRight
    }

    HoverHandler {
        cursorShape: Qt.PointingHandCursor
    }
    TapHandler {
        onTapped: tile.tapped()
    }
}
