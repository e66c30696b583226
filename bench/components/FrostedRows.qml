import QtQuick
import Kelm.Components
import Kelm.Theme

// Fifty frosted rows over a busy backdrop in a list the benchmark scrolls a little every frame.
Item {
    id: root
    property bool reduce: false
    property Item frostedBackdrop: backdrop
    width: 480
    height: 900
    Component.onCompleted: ThemeController.reduceTransparency = reduce

    Grid {
        id: backdrop
        columns: 24
        Repeater {
            model: 24 * 45
            Rectangle {
                width: 20; height: 20
                color: (index + Math.floor(index / 24)) % 2 ? Qt.hsla((index % 17) / 17, 0.8, 0.5, 1) : "white"
            }
        }
    }

    Flickable {
        objectName: "list"
        anchors.fill: parent
        contentHeight: column.height
        Column {
            id: column
            width: parent.width
            spacing: 4
            Repeater {
                model: 50
                FrostedCard {
                    width: column.width
                    height: 56
                    margin: 0
                    radius: 14
                    Text { x: 16; anchors.verticalCenter: parent.verticalCenter; text: "Row " + index; textFormat: Text.PlainText }
                }
            }
        }
    }
}
