import QtQuick
import Qt5Compat.GraphicalEffects
import Kelm.Components

// The glass panel every frosted shape is built on: a blurred backdrop, a three-stop fill, an optional
// hairline and one soft shadow. With reduce transparency it is a solid colour and sets up no blur at all.
Item {
    id: root

    property int blur: FrostedLook.Regular
    property real radius: 0
    property real padding: 0
    property real leftPadding: padding
    property real rightPadding: padding
    property real topPadding: padding
    property real bottomPadding: padding
    property bool border: false
    property bool shadows: false
    // undefined: the glass colour of the blur level.
    property var baseColor: undefined
    property var accentTint: undefined
    property bool reduceTransparency: SurfacePalette.reduceTransparency
    // What the surface blurs; null takes the nearest `frostedBackdrop` set above it.
    property Item backdrop: null
    readonly property Item effectiveBackdrop: _resolved
    readonly property bool blurring: blurLoader.status === Loader.Ready
    default property alias content: contentArea.data
    property Item _resolved: null

    function resolveBackdrop() { _resolved = Surfaces.backdropFor(root, backdrop) }
    onBackdropChanged: resolveBackdrop()
    onParentChanged: resolveBackdrop()
    Component.onCompleted: resolveBackdrop()

    // From the children's own implicit sizes, not their geometry, so that children anchored to the
    // surface make no binding loop.
    function _largestChild(horizontal) {
        let largest = 0
        for (let i = 0; i < contentArea.children.length; ++i) {
            const child = contentArea.children[i]
            largest = Math.max(largest, horizontal ? child.implicitWidth : child.implicitHeight)
        }
        return largest
    }
    implicitWidth: _largestChild(true) + leftPadding + rightPadding
    implicitHeight: _largestChild(false) + topPadding + bottomPadding

    FrostedLook {
        id: look
        blur: root.blur
        baseColor: root.baseColor
        accentTint: root.accentTint
        reduceTransparency: root.reduceTransparency
        thinRadius: SurfacePalette.thinBlur
        regularRadius: SurfacePalette.regularBlur
        thickRadius: SurfacePalette.thickBlur
        background: SurfacePalette.background
        glassFill: SurfacePalette.glassFill
        glassFillThick: SurfacePalette.glassFillThick
        glassHighlight: SurfacePalette.glassHighlight
        glassBorder: SurfacePalette.glassBorder
        shadow: SurfacePalette.shadow
    }

    Loader {
        active: root.shadows
        x: 0
        y: 10
        width: root.width
        height: root.height
        sourceComponent: RectangularGlow {
            glowRadius: 14
            spread: 0
            cornerRadius: root.radius + glowRadius
            color: look.shadowColor
        }
    }

    Loader {
        id: blurLoader
        anchors.fill: parent
        active: !root.reduceTransparency && look.blurRadius > 0 && root._resolved !== null
        sourceComponent: FrostedBackdropBlur {
            surface: root
            backdrop: root._resolved
            sigma: look.blurRadius
            cornerRadius: root.radius
        }
    }

    Rectangle {
        anchors.fill: parent
        radius: root.radius
        border.width: root.border ? 0.5 : 0
        border.color: SurfacePalette.glassBorder
        gradient: Gradient {
            GradientStop { position: 0; color: look.topColor }
            GradientStop { position: 0.45; color: look.middleColor }
            GradientStop { position: 1; color: look.bottomColor }
        }
    }

    Item {
        id: contentArea
        anchors.fill: parent
        anchors.leftMargin: root.leftPadding
        anchors.rightMargin: root.rightPadding
        anchors.topMargin: root.topPadding
        anchors.bottomMargin: root.bottomPadding
    }
}
