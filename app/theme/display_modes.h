#pragma once

#include "theme/enum_names.h"

#include <QString>

// Display choices owned by ThemeController; each is stored by the name of its value.

// Follow the system, or force light or dark.
enum class AppearanceMode { system, light, dark };
// The unread badge counts unread messages, or chats with unread messages.
enum class UnreadBadgeMode { messages, chats };
// Large counts show as "99+", or in full.
enum class UnreadBadgeOverflowMode { capped, exact };
// Where the group assistant entry sits in the chat list.
enum class GroupAssistantPlacement { top, chronological, secondScreen };

template <>
struct EnumNames<AppearanceMode> {
    static constexpr std::array names{"system", "light", "dark"};
};
template <>
struct EnumNames<UnreadBadgeMode> {
    static constexpr std::array names{"messages", "chats"};
};
template <>
struct EnumNames<UnreadBadgeOverflowMode> {
    static constexpr std::array names{"capped", "exact"};
};
template <>
struct EnumNames<GroupAssistantPlacement> {
    static constexpr std::array names{"top", "chronological", "secondScreen"};
};

// The badge text of an unread count: "99+" for 100 or more when capped, else the count in decimal.
QString format(UnreadBadgeOverflowMode mode, qint64 count);
