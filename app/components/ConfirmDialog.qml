import QtQuick
import Kelm.Components
import Kelm.Theme

// A modal yes-or-no question over a scrim. Confirm answers true; cancel, a tap on the scrim or the dialog
// going away answer false.
Item {
    id: dialog

    property var request: null
    property string title
    property string message
    property string confirmText
    property string cancelText
    property bool destructive: false
    property bool showCancel: true

    anchors.fill: parent

    function answer(result) {
        if (request) {
            request.finish(result)
        }
        Surfaces.dispose(dialog)
    }

    Rectangle { anchors.fill: parent; color: SurfacePalette.scrim }

    MouseArea {
        objectName: "dialogBackdrop"
        anchors.fill: parent
        hoverEnabled: true
        onClicked: dialog.answer(false)
        onWheel: (wheel) => wheel.accepted = true
    }

    // Taps anywhere on the frame, its padding included, do not reach the scrim.
    MouseArea { anchors.fill: frame }

    FrostedSurface {
        id: frame
        objectName: "dialogFrame"
        blur: FrostedLook.Thick
        radius: 28
        leftPadding: 20
        topPadding: 20
        rightPadding: 20
        bottomPadding: 16
        border: true
        shadows: true
        width: Math.max(0, Math.min(320, dialog.width - 96))
        height: Math.min(column.implicitHeight + 36, dialog.height - 48)
        anchors.centerIn: parent

        Column {
            id: column
            width: parent.width

            Text {
                width: parent.width
                text: dialog.title
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                horizontalAlignment: Text.AlignHCenter
                font: Theme.fonts.style("title", 600)
                color: SurfacePalette.textPrimary
            }
            Item { width: 1; height: 8; visible: dialog.message.length > 0 }
            Text {
                width: parent.width
                visible: dialog.message.length > 0
                text: dialog.message
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                horizontalAlignment: Text.AlignHCenter
                lineHeight: 1.35
                font: Theme.fonts.footnote
                color: SurfacePalette.textSecondary
            }
            Item { width: 1; height: 16 }
            Row {
                id: buttons
                width: parent.width
                spacing: 8
                readonly property real share: dialog.showCancel ? (width - spacing) / 2 : width

                DialogButton {
                    objectName: "cancelButton"
                    visible: dialog.showCancel
                    width: buttons.share
                    label: dialog.cancelText
                    onActivated: dialog.answer(false)
                }
                DialogButton {
                    objectName: "confirmButton"
                    width: buttons.share
                    label: dialog.confirmText
                    destructive: dialog.destructive
                    primary: !dialog.destructive
                    onActivated: dialog.answer(true)
                }
            }
        }
    }
}
