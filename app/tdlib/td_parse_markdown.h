#pragma once

#include "tdlib/rich_message_block.h"

// Markdown that other clients leave in message texts: inline markers and pipe tables.
namespace TDParse {

struct MarkdownTables {
    QList<RichMessageBlock> blocks;
    QList<MessageTextEntity> entities;
    QString text;
};

std::optional<ParsedMarkdownText> _markdownText(const QString& text);
MarkdownTables _extractMarkdownTables(const QString& text, const QList<MessageTextEntity>& entities);
QStringList _splitMarkdownTableRow(const QString& line);
bool _containsPublicMention(const QString& text);
std::optional<QString> _cleanString(const std::optional<QString>& text);

} // namespace TDParse
