import QtQuick
import Kelm.Components

// A small capsule (the search field): thin blur, hairline, no shadow, an optional accent tint.
FrostedSurface {
    property real pillHeight: 36
    height: pillHeight
    blur: FrostedLook.Thin
    radius: 24
    border: true
    shadows: false
}
