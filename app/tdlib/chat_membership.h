#pragma once

#include <QJsonObject>

#include <optional>

// Whether a TDLib chat member status means the user belongs to the chat. Unknown status types
// count as joined, so a newer TDLib never hides a chat the user is in.
bool isJoinedMemberStatus(const std::optional<QJsonObject>& status);
