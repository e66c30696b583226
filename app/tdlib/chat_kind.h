#pragma once

#include <QJsonObject>

// The kind of a chat as the chat list and the headers tell chats apart.
enum class ChatKind {
    privateChat, // one-to-one chat
    secret,      // secret chat
    group,       // basic group, or a supergroup that is not a channel
    channel,     // supergroup flagged as a channel
    bot,         // private chat with a bot; set by the chat list once it knows the peer
    unknown,     // any other chat type
};

namespace TDParse {
// By the "@type" of the chat's "type"; a missing type is unknown.
ChatKind chatKind(const QJsonObject& chat);
} // namespace TDParse
