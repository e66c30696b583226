pragma Singleton
import QtQml
import Kelm.L10n.Bridge

// The text lookup of every screen and shared component: `L10n.t("tabMessages")`,
// `L10n.t("aboutVersion", {value1: version})`. Each call reads `localeTag`, so a binding that
// shows a text is evaluated again when the interface language changes.
QtObject {
    readonly property string localeTag: L10nBridge.localeTag

    function t(key, args) {
        return localeTag.length >= 0 ? L10nBridge.t(key, args === undefined ? null : args) : key
    }

    function countryName(isoCode) {
        return localeTag.length >= 0 ? L10nBridge.countryName(isoCode) : isoCode
    }
}
