#pragma once

#include "tdlib/chat_message.h"

#include <QJsonObject>

// TDLib `message` objects as ChatMessage values, and the companions the chat models use.
namespace TDParse {

std::optional<ChatMessage> message(const QJsonObject& message);
QList<MessageReaction> reactionsFrom(const QJsonObject& message);
void applyInteractionInfo(ChatMessage& chatMessage, const std::optional<QJsonObject>& interactionInfo);
QString draftText(const std::optional<QJsonObject>& draftMessage);
QList<CustomEmojiEntity> customEmojiEntitiesFrom(const QList<MessageTextEntity>& entities);
QList<CustomEmojiEntity> customEmojiEntitiesForContent(const std::optional<QJsonObject>& content);
QList<qint64> serviceUserIds(const std::optional<QJsonObject>& content, std::optional<qint64> senderId);

} // namespace TDParse
