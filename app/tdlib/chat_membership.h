#pragma once

#include <QJsonObject>

#include <qcoro/qcorotask.h>

#include <chrono>
#include <optional>

class TdClient;

// Whether a TDLib chat member status means the user belongs to the chat. Unknown status types
// count as joined, so a newer TDLib never hides a chat the user is in.
bool isJoinedMemberStatus(const std::optional<QJsonObject>& status);

// How long each request of the membership test may take before it counts as failed.
inline constexpr std::chrono::milliseconds kMembershipQueryTimeout{10'000};

// Whether the user is a member of a basic group or supergroup chat (every other chat answers true).
// Pass `chat` when the caller already has the TDLib `chat`; `client` defaults to TdClient::shared().
// Any failure, a time-out included, answers true: a screen rather shows a chat than hides it.
QCoro::Task<bool> isJoinedGroupOrChannelChat(qint64 chatId, std::optional<QJsonObject> chat = std::nullopt,
                                             TdClient* client = nullptr);
