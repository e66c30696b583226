pragma Singleton
import QtQuick

// The palette entries, brand colours, blur strengths and reduce-transparency switch that the shared
// surfaces read, in one place so that the theme can feed them.
QtObject {
    property bool dark: false
    property bool reduceTransparency: false

    readonly property color background: dark ? "#000000" : "#F2F2F7"
    readonly property color textPrimary: dark ? "#FFFFFF" : "#000000"
    readonly property color textSecondary: dark ? "#98989D" : "#636366"
    readonly property color separator: dark ? Qt.rgba(0x54 / 255, 0x54 / 255, 0x58 / 255, 0.55) : Qt.rgba(0xC6 / 255, 0xC6 / 255, 0xC8 / 255, 0.55)
    readonly property color fieldFill: dark ? Qt.rgba(0x3A / 255, 0x3A / 255, 0x3C / 255, 0.55) : Qt.rgba(1, 1, 1, 0.45)
    readonly property color hoverOverlay: dark ? Qt.rgba(1, 1, 1, 0.06) : Qt.rgba(0, 0, 0, 0.06)
    readonly property color pressedOverlay: dark ? Qt.rgba(1, 1, 1, 0.10) : Qt.rgba(0, 0, 0, 0.10)
    readonly property color scrim: dark ? Qt.rgba(0, 0, 0, 0.45) : Qt.rgba(0, 0, 0, 0.28)
    readonly property color shadow: dark ? Qt.rgba(0, 0, 0, 0.45) : Qt.rgba(0, 0, 0, 0.12)
    readonly property color glassFill: dark ? Qt.rgba(0x1C / 255, 0x1C / 255, 0x1E / 255, 0.42) : Qt.rgba(1, 1, 1, 0.42)
    readonly property color glassFillThick: dark ? Qt.rgba(0x2C / 255, 0x2C / 255, 0x2E / 255, 0.58) : Qt.rgba(1, 1, 1, 0.62)
    readonly property color glassBorder: dark ? Qt.rgba(1, 1, 1, 0.22) : Qt.rgba(1, 1, 1, 0.65)
    readonly property color glassHighlight: dark ? Qt.rgba(1, 1, 1, 0.18) : Qt.rgba(1, 1, 1, 0.48)

    property color brand: "#007AFF"
    readonly property color destructive: "#FF3B30"

    // Gaussian sigma of the three blur levels on the desktop.
    readonly property real thinBlur: 14
    readonly property real regularBlur: 24
    readonly property real thickBlur: 36
}
