/*
 * Names the display toggles, their stored names and their defaults; the enum's order is the index
 * that links each value to its name and to its slot in ThemeController's flag array.
 */
#pragma once

#include "theme/enum_names.h"

// The display toggles of ThemeController; each is stored under its own name as a flag.
enum class DisplayFlag {
    circularGroupAvatars,
    showChatFolderFilter,
    showChatListSearch,
    hideSidebarPhone,
    showMemberTags,
    showPremiumNameColors,
    showPremiumEmojiStatus,
    showChatPremiumNameColors,
    showChatPremiumEmojiStatus,
    showMessageMetaIndicators,
    openChatsAtLatest,
    groupImageMessages,
    showChannelsTab,
    showMomentsTab,
};

// Names must follow the enum's declaration order: enumName and enumFromName map by position, so a
// reordered entry stores a toggle under another toggle's name.
template <>
struct EnumNames<DisplayFlag> {
    static constexpr std::array names{
        "circularGroupAvatars",      "showChatFolderFilter",      "showChatListSearch",
        "hideSidebarPhone",          "showMemberTags",            "showPremiumNameColors",
        "showPremiumEmojiStatus",    "showChatPremiumNameColors", "showChatPremiumEmojiStatus",
        "showMessageMetaIndicators", "openChatsAtLatest",         "groupImageMessages",
        "showChannelsTab",           "showMomentsTab",
    };
};

// Taken from the names array, so a toggle added to the enum without a name is left out of the
// count and out of ThemeController's flag array and load loop.
inline constexpr int kDisplayFlagCount = static_cast<int>(EnumNames<DisplayFlag>::names.size());

// The value of a toggle when the store holds none.
constexpr bool displayFlagDefault(DisplayFlag flag)
{
    // Four toggles start off and the rest start on; for example, an unstored showMomentsTab reads
    // true and an unstored showChannelsTab reads false.
    switch (flag) {
    case DisplayFlag::hideSidebarPhone:
    case DisplayFlag::showMemberTags:
    case DisplayFlag::openChatsAtLatest:
    case DisplayFlag::showChannelsTab:
        return false;
    default:
        return true;
    }
}
