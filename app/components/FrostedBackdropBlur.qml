import QtQuick
import QtQuick.Window
import Qt5Compat.GraphicalEffects

// What lies behind a frosted surface, blurred and clipped to its outline. The backdrop is captured at a
// fraction of its resolution and blurred there, so a strong blur costs few samples.
Item {
    id: blur

    required property Item surface
    required property Item backdrop
    required property real sigma
    property real cornerRadius: 0

    readonly property real downscale: Math.max(1, Math.min(4, sigma / 6))
    property rect region: Qt.rect(0, 0, 0, 0)
    property point offset: Qt.point(0, 0)
    // Rows scrolled out of the window keep their blur set up but stop rendering it.
    property bool onScreen: true

    function refresh() {
        if (!surface || !backdrop || !surface.visible) {
            return
        }
        const margin = sigma * 2
        const r = surface.mapToItem(backdrop, -margin, -margin, surface.width + 2 * margin, surface.height + 2 * margin)
        const x0 = Math.max(0, Math.floor(r.x))
        const y0 = Math.max(0, Math.floor(r.y))
        const x1 = Math.min(backdrop.width, Math.ceil(r.x + r.width))
        const y1 = Math.min(backdrop.height, Math.ceil(r.y + r.height))
        const next = Qt.rect(x0, y0, Math.max(0, x1 - x0), Math.max(0, y1 - y0))
        if (next !== region) {
            region = next
        }
        const w = blur.Window.window
        if (w) {
            const s = surface.mapToItem(null, 0, 0, surface.width, surface.height)
            const visible = s.x < w.width && s.y < w.height && s.x + s.width > 0 && s.y + s.height > 0
            if (visible !== onScreen) {
                onScreen = visible
            }
        }
        const p = backdrop.mapToItem(surface, x0, y0)
        if (p.x !== offset.x || p.y !== offset.y) {
            offset = p
        }
    }

    anchors.fill: parent
    Component.onCompleted: refresh()
    onWidthChanged: refresh()
    onHeightChanged: refresh()

    // The surface or what is under it may move with any animation; follow it frame by frame.
    Connections {
        target: blur.Window.window
        function onAfterAnimating() { blur.refresh() }
    }

    ShaderEffectSource {
        id: capture
        sourceItem: blur.backdrop
        sourceRect: blur.region
        textureSize: Qt.size(Math.max(1, Math.ceil(blur.region.width / blur.downscale)),
                             Math.max(1, Math.ceil(blur.region.height / blur.downscale)))
        live: blur.onScreen
        smooth: true
        visible: false
    }

    Rectangle {
        id: outline
        anchors.fill: parent
        radius: blur.cornerRadius
        visible: false
    }

    Item {
        id: clipper
        anchors.fill: parent
        clip: blur.cornerRadius <= 0
        layer.enabled: blur.cornerRadius > 0
        layer.effect: OpacityMask { maskSource: outline }

        GaussianBlur {
            x: blur.offset.x
            y: blur.offset.y
            width: capture.textureSize.width
            height: capture.textureSize.height
            visible: blur.onScreen && blur.region.width > 0 && blur.region.height > 0
            transformOrigin: Item.TopLeft
            scale: blur.region.width / capture.textureSize.width
            source: capture
            deviation: blur.sigma / blur.downscale
            radius: Math.ceil(deviation * 2.5)
            samples: radius * 2 + 1
        }
    }
}
