pragma Singleton
import QtQuick
import Kelm.Theme
import Kelm.Components

// What the shared surfaces read of the theme: palette entries, brand colour, blur strengths and the
// reduce-transparency preference, gathered in one place.
QtObject {
    readonly property bool dark: ThemeController.mode === "dark" || (ThemeController.mode === "system" && Theme.systemDark)
    readonly property bool reduceTransparency: ThemeController.reduceTransparency
    // The theme's (animated) palette while it agrees with the mode, else the mode's palette.
    readonly property var colors: Theme.dark === dark ? Theme.colors : Surfaces.palette(dark)

    readonly property color background: colors.background
    readonly property color textPrimary: colors.textPrimary
    readonly property color textSecondary: colors.textSecondary
    readonly property color separator: colors.separator
    readonly property color fieldFill: colors.fieldFill
    readonly property color hoverOverlay: colors.hoverOverlay
    readonly property color pressedOverlay: colors.pressedOverlay
    readonly property color scrim: colors.scrim
    readonly property color shadow: colors.shadow
    readonly property color glassFill: colors.glassFill
    readonly property color glassFillThick: colors.glassFillThick
    readonly property color glassBorder: colors.glassBorder
    readonly property color glassHighlight: colors.glassHighlight

    readonly property color brand: Theme.brand
    // Destructive buttons are always this red, whatever the accent.
    readonly property color destructive: "#FF3B30"

    // Gaussian sigma of the three blur levels.
    readonly property real thinBlur: AppGlassBlur.thin
    readonly property real regularBlur: AppGlassBlur.regular
    readonly property real thickBlur: AppGlassBlur.thick
}
