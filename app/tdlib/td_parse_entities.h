#pragma once

#include "tdlib/media_attachment.h"

#include <QJsonObject>

#include <optional>

// Text formatting, bot keyboards and link previews of TDLib objects.
namespace TDParse {

// Entities of a formattedText (or any object with "entities"), clamped to its "text" when it has one.
QList<MessageTextEntity> textEntities(const std::optional<QJsonObject>& formattedText);
// Every entity cut to [0, textLength] in UTF-16 units; spans left empty are dropped.
QList<MessageTextEntity> clampEntities(QList<MessageTextEntity> entities, qsizetype textLength);

MessageButtonRows messageButtonRows(const std::optional<QJsonObject>& replyMarkup);
std::optional<ReplyKeyboardMarkup> replyKeyboardMarkup(const std::optional<QJsonObject>& replyMarkup);
bool isReplyKeyboardRemove(const std::optional<QJsonObject>& replyMarkup);

std::optional<MessageLinkPreview> linkPreview(const std::optional<QJsonObject>& linkPreview);
MediaAttachment linkPreviewMedia(const std::optional<QJsonObject>& type);

} // namespace TDParse
