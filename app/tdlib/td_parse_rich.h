#pragma once

#include "tdlib/rich_message_block.h"

#include <QJsonObject>
#include <QJsonValue>

// Rich messages (page blocks of rich texts) as text with entities and separate table and formula blocks,
// and the formatted text of ordinary contents.
namespace TDParse {

class RichTextBuilder;

QList<RichMessageBlock> richMessageBlocks(const std::optional<QJsonObject>& content);
QList<MessageTextEntity> messageTextEntities(const std::optional<QJsonObject>& content);
std::optional<QJsonObject> formattedTextForContent(const std::optional<QJsonObject>& content);
QString richTextText(const QJsonValue& richText);
ParsedMarkdownText _richText(const QJsonValue& richText);
std::optional<ParsedMarkdownText> _richMessageText(const std::optional<QJsonObject>& richMessage);
QString _nestedFormattedText(const QJsonValue& value);
bool _isRichTextType(const QString& type);

// Builder steps shared by the rich-text and page-block converters.
void _appendRichText(RichTextBuilder& b, const QJsonValue& value);
void _appendPageBlock(RichTextBuilder& b, const QJsonValue& block);
// A capitalised "RichText…" type read as "richText…".
QString _normalizedRichTextType(const QString& type);

} // namespace TDParse
