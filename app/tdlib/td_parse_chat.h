#pragma once

#include "tdlib/chat_summary.h"

#include <QJsonObject>

#include <optional>

namespace TDParse {

// A TDLib `chat` as the chat list's value; none without "id". Peer details and Saved Messages stay
// at their defaults for the chat list to fill in.
std::optional<ChatSummary> chat(const QJsonObject& chat);

// One `chatPosition` into the main-list or archive fields of `summary` (the same reading for
// "positions" and for "updateChatPosition"); positions in folders are ignored.
void applyPosition(ChatSummary& summary, const QJsonObject& position);

} // namespace TDParse
