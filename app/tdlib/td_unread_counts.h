#pragma once

#include <QtGlobal>

#include <optional>

// Unread counts of one client's main chat list (unmuted chats and messages only).
class TdUnreadCounts
{
public:
    constexpr TdUnreadCounts() = default;
    constexpr TdUnreadCounts(qint64 chatCount, qint64 messageCount)
        : _chatCount(chatCount)
        , _messageCount(messageCount)
    {
    }
    // Counts that have not arrived yet.
    static constexpr TdUnreadCounts zero() { return {}; }

    constexpr qint64 chatCount() const { return _chatCount; }
    constexpr qint64 messageCount() const { return _messageCount; }
    constexpr TdUnreadCounts copyWith(std::optional<qint64> chatCount = std::nullopt,
                                      std::optional<qint64> messageCount = std::nullopt) const
    {
        return {chatCount.value_or(_chatCount), messageCount.value_or(_messageCount)};
    }
    constexpr bool operator==(const TdUnreadCounts&) const = default;

private:
    qint64 _chatCount = 0;
    qint64 _messageCount = 0;
};
