import QtQuick
import Kelm.Components
import Kelm.Theme

// One toast on an overlay layer: slides up into place, stays, slides down and takes itself off.
// It has no pointer handlers, so clicks reach what lies under it.
Item {
    id: toast

    property string text
    readonly property real span: width - 80

    anchors.fill: parent

    ToastController {
        id: life
        onFinished: Surfaces.dispose(toast)
    }
    Component.onCompleted: life.start()

    FrostedSurface {
        id: surface
        objectName: "toastSurface"
        blur: FrostedLook.Thick
        radius: 24
        leftPadding: 18
        rightPadding: 18
        topPadding: 11
        bottomPadding: 11
        border: true
        shadows: true
        width: Math.max(0, Math.min(label.implicitWidth + 36, toast.span - 36))
        height: label.height + 22
        x: (toast.width - width) / 2
        y: toast.height - 96 - 11 - height + (1 - life.position) * height / 4

        Text {
            id: label
            width: parent.width
            text: toast.text
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignHCenter
            font: Theme.fonts.style("callout", 500)
            color: SurfacePalette.textPrimary
        }
    }
}
