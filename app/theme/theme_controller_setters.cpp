// The setters of ThemeController: each stores, then notifies once.
#include "theme/theme_controller.h"

#include "platform/kelm_log.h"
#include "platform/preferences.h"
#include "theme/app_theme.h"
#include "theme/theme_pref_keys.h"

#include <algorithm>
#include <cmath>

namespace {

// Writes one log line under the component name "ThemeController" that quotes the rejected name.
// The name-based setters call it instead of a typed setter, so an unknown name leaves the field,
// the preference and every signal untouched.
void ignoredName(const char* what, const QString& name)
{
    KelmLog::component(QStringLiteral("ThemeController"),
                       QStringLiteral("ignored unknown %1 \"%2\"").arg(QLatin1String(what), name));
}

// This table is indexed by a DisplayFlag's underlying value in setFlag. Its entries must therefore
// stay in the same order as the DisplayFlag enumerators, one per flag, or a toggle fires another
// toggle's signal.
constexpr void (ThemeController::*kFlagSignals[kDisplayFlagCount])() = {
    &ThemeController::circularGroupAvatarsChanged,      &ThemeController::showChatFolderFilterChanged,
    &ThemeController::showChatListSearchChanged,        &ThemeController::hideSidebarPhoneChanged,
    &ThemeController::showMemberTagsChanged,            &ThemeController::showPremiumNameColorsChanged,
    &ThemeController::showPremiumEmojiStatusChanged,    &ThemeController::showChatPremiumNameColorsChanged,
    &ThemeController::showChatPremiumEmojiStatusChanged, &ThemeController::showMessageMetaIndicatorsChanged,
    &ThemeController::openChatsAtLatestChanged,         &ThemeController::groupImageMessagesChanged,
    &ThemeController::showChannelsTabChanged,           &ThemeController::showMomentsTabChanged,
};

} // namespace

void ThemeController::setMode(AppearanceMode mode)
{
    _mode = mode;
    // The preference holds the enumerator's name, the same text enumFromName accepts in
    // setModeName. There is no equality check, so storing an unchanged mode still writes and
    // notifies.
    _prefs.setString(ThemePrefKeys::appearanceMode, enumName(mode));
    notify(&ThemeController::modeChanged);
}

void ThemeController::setBrandColor(const QColor& colour)
{
    QRgb argb = colour.rgba();
    // Only a fully transparent colour is changed, and its RGB channels are kept: 0x00336699
    // becomes 0xFF336699. A half-transparent 0x80336699 is stored as given.
    if (qAlpha(argb) == 0) {
        argb |= 0xFF000000u; // the accent is never invisible
    }
    _brandColor = QColor::fromRgba(argb);
    // QRgb is unsigned, so widening it to 64 bits keeps opaque colours positive: 0xFF336699 is
    // stored as 4281558681 rather than a negative 32-bit value.
    _prefs.setInt(ThemePrefKeys::brandColor, static_cast<qint64>(argb));
    // AppTheme receives the colour before brandColorChanged is emitted, so code reacting to the
    // signal runs after the theme has been updated.
    AppTheme::applyBrand(_brandColor);
    notify(&ThemeController::brandColorChanged);
}

void ThemeController::setMonospaceFontChoice(AppMonospaceFontChoice choice)
{
    _monospaceFontChoice = choice;
    _prefs.setString(ThemePrefKeys::monospaceFontChoice, enumName(choice));
    notify(&ThemeController::monospaceFontChoiceChanged);
}

void ThemeController::setCustomMonospaceFontFamily(const QString& family)
{
    // The trimmed text is both kept and stored, so the member and the preference never differ. A
    // family of only spaces becomes an empty string.
    _customMonospaceFontFamily = family.trimmed();
    _prefs.setString(ThemePrefKeys::customMonospaceFontFamily, _customMonospaceFontFamily);
    notify(&ThemeController::customMonospaceFontFamilyChanged);
}

void ThemeController::setFontFallbackChain(const QStringList& chain)
{
    storeChain(cleanFontChain(chain));
}

void ThemeController::addFontToFallbackChain(const QString& family)
{
    // The added family is appended to the end and then the whole list goes through cleanFontChain,
    // the same path as a full replacement.
    storeChain(cleanFontChain(_fontFallbackChain + QStringList{family}));
}

void ThemeController::moveFontInFallbackChain(int from, int to)
{
    const int length = static_cast<int>(_fontFallbackChain.size());
    if (from < 0 || from >= length) {
        return;
    }
    QStringList chain = _fontFallbackChain;
    const QString entry = chain.takeAt(from);
    // After takeAt the list holds length-1 entries, so the valid insert positions are 0 to
    // length-1, with the last one appending. For example, [A,B,C] moved from 0 to 9 becomes [B,C]
    // and then [B,C,A]. A negative target moves the entry to the front.
    chain.insert(std::clamp(to, 0, length - 1), entry);
    storeChain(chain);
}

void ThemeController::removeFontFromFallbackChainAt(int index)
{
    // An out-of-range index returns before any write or signal. The list is edited as a copy, so
    // storeChain receives the finished list.
    if (index < 0 || index >= _fontFallbackChain.size()) {
        return;
    }
    QStringList chain = _fontFallbackChain;
    chain.removeAt(index);
    storeChain(chain);
}

// This is the single ending of all four chain setters. The chain is taken by value and moved into
// the member, then written and announced exactly once.
void ThemeController::storeChain(QStringList chain)
{
    _fontFallbackChain = std::move(chain);
    _prefs.setStringList(ThemePrefKeys::fontFallbackChain, _fontFallbackChain);
    notify(&ThemeController::fontFallbackChainChanged);
}

void ThemeController::setFontScale(double scale)
{
    // std::clamp would pass NaN through unchanged, because every comparison with NaN is false.
    // Non-finite values are therefore rejected before clamping.
    if (!std::isfinite(scale)) {
        return; // a broken slider value must not reach the layout
    }
    // An out-of-range scale is stored as the nearest bound, and the preference receives that
    // clamped value, not the requested one.
    _fontScale = std::clamp(scale, kMinFontScale, kMaxFontScale);
    _prefs.setDouble(ThemePrefKeys::fontScale, _fontScale);
    notify(&ThemeController::fontScaleChanged);
}

void ThemeController::setInterfaceScale(double scale)
{
    if (!std::isfinite(scale)) {
        return;
    }
    _interfaceScale = std::clamp(scale, kMinInterfaceScale, kMaxInterfaceScale);
    _prefs.setDouble(ThemePrefKeys::interfaceScale, _interfaceScale);
    notify(&ThemeController::interfaceScaleChanged);
}

void ThemeController::setFlag(DisplayFlag flag, bool value)
{
    // The flag's underlying value indexes both _flags and kFlagSignals. Its preference key is the
    // flag's own enumName rather than a ThemePrefKeys constant.
    const auto index = static_cast<std::size_t>(flag);
    _flags[index] = value;
    _prefs.setBool(enumName(flag), value);
    notify(kFlagSignals[index]);
}

void ThemeController::setGroupAssistantPlacement(GroupAssistantPlacement placement)
{
    _groupAssistantPlacement = placement;
    _prefs.setString(ThemePrefKeys::groupAssistantPlacement, enumName(placement));
    notify(&ThemeController::groupAssistantPlacementChanged);
}

void ThemeController::setUnreadBadgeMode(UnreadBadgeMode mode)
{
    _unreadBadgeMode = mode;
    _prefs.setString(ThemePrefKeys::unreadBadgeMode, enumName(mode));
    notify(&ThemeController::unreadBadgeModeChanged);
}

void ThemeController::setUnreadBadgeOverflowMode(UnreadBadgeOverflowMode mode)
{
    _unreadBadgeOverflowMode = mode;
    _prefs.setString(ThemePrefKeys::unreadBadgeOverflowMode, enumName(mode));
    notify(&ThemeController::unreadBadgeOverflowModeChanged);
}

void ThemeController::setCapUnreadBadgeAt99(bool cap)
{
    // true maps to capped and false to exact. The call goes through the typed setter, so the
    // storage and the signal come from one place.
    setUnreadBadgeOverflowMode(cap ? UnreadBadgeOverflowMode::capped : UnreadBadgeOverflowMode::exact);
}

void ThemeController::setUnreadBadgeShowsChatCount(bool chats)
{
    setUnreadBadgeMode(chats ? UnreadBadgeMode::chats : UnreadBadgeMode::messages);
}

void ThemeController::setChatWallpaperId(const QString& id)
{
    // Unlike most setters here, this one and setReduceTransparency return early on an equal value,
    // so no write is made and no signal is emitted.
    if (id == _chatWallpaperId) {
        return;
    }
    _chatWallpaperId = id;
    _prefs.setString(ThemePrefKeys::chatWallpaperId, id);
    notify(&ThemeController::chatWallpaperIdChanged);
}

void ThemeController::setReduceTransparency(bool reduce)
{
    if (reduce == _reduceTransparency) {
        return;
    }
    _reduceTransparency = reduce;
    _prefs.setBool(ThemePrefKeys::reduceTransparency, reduce);
    notify(&ThemeController::reduceTransparencyChanged);
}

void ThemeController::setModeName(const QString& name)
{
    // enumFromName yields an empty optional for an unknown name. In that case only a log line is
    // written; otherwise the typed setter does the storing and notifying. The four setters below
    // follow the same pattern.
    if (const auto mode = enumFromName<AppearanceMode>(name)) {
        setMode(*mode);
    } else {
        ignoredName("appearance mode", name);
    }
}

void ThemeController::setMonospaceFontChoiceName(const QString& name)
{
    if (const auto choice = enumFromName<AppMonospaceFontChoice>(name)) {
        setMonospaceFontChoice(*choice);
    } else {
        ignoredName("monospace font choice", name);
    }
}

void ThemeController::setGroupAssistantPlacementName(const QString& name)
{
    if (const auto placement = enumFromName<GroupAssistantPlacement>(name)) {
        setGroupAssistantPlacement(*placement);
    } else {
        ignoredName("group assistant placement", name);
    }
}

void ThemeController::setUnreadBadgeModeName(const QString& name)
{
    if (const auto mode = enumFromName<UnreadBadgeMode>(name)) {
        setUnreadBadgeMode(*mode);
    } else {
        ignoredName("unread badge mode", name);
    }
}

void ThemeController::setUnreadBadgeOverflowModeName(const QString& name)
{
    if (const auto mode = enumFromName<UnreadBadgeOverflowMode>(name)) {
        setUnreadBadgeOverflowMode(*mode);
    } else {
        ignoredName("unread badge overflow mode", name);
    }
}
