#pragma once

#include "tdlib/chat_kind.h"
#include "tdlib/chat_message.h"
#include "tdlib/td_file_ref.h"

#include <QString>

#include <optional>

// One chat as the chat list shows it. The list keeps one per chat and rewrites its fields as updates
// arrive, so they stay plain and mutable. Defaults are the parser's: empty texts, zero ids, false flags.
struct ChatSummary {
    qint64 chatId = 0;
    QString title;                        // "—" when TDLib sent none
    QString lastMessageText;              // preview of the last message's content
    qint64 lastMessageId = 0;
    qint64 lastMessageDate = 0;           // Unix seconds
    qint64 unreadCount = 0;
    qint64 order = 0;                     // order in the main list; 0 when not in it
    bool isMuted = false;
    ChatKind kind = ChatKind::unknown;
    std::optional<TdFileRef> photo;
    std::optional<QString> lastSenderName; // set by the chat list, shown before the preview
    bool isPinned = false;                 // pinned in the main list, or the proxy-sponsored chat
    qint64 archiveOrder = 0;               // 0 when not archived
    bool isMarkedAsUnread = false;
    QString draftText;
    std::optional<qint64> userId;          // the peer of a private or secret chat
    bool isPremium = false;                // peer details, filled by the chat list from the user
    bool isBot = false;
    bool hasMainWebApp = false;
    qint64 accentColorId = -1;             // -1: none
    qint64 emojiStatusId = 0;              // 0: none
    bool viewAsTopics = false;
    std::optional<ChatMessage> lastMessage;
    bool isSponsored = false;              // the main-list position comes from an MTProto proxy
    bool isSavedMessages = false;          // set by the chat list for the own private chat
};
