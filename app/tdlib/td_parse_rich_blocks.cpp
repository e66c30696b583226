/*
 * Extracts the parts of rich messages that are not flattened into text, namely tables and
 * mathematical expressions, as RichMessageBlock values. It also gives the formatted text and
 * entities of ordinary contents. richMessageBlocks walks the top-level blocks of a
 * "messageRichMessage" depth-first through appendRichBlocks, which descends into covers and
 * container blocks and appends tables and formulas in document order. messageTextEntities takes
 * entities from the flattened rich text for rich messages and from the text or caption otherwise.
 * _nestedFormattedText searches any JSON value for the first non-blank text.
 */
#include "tdlib/td_parse_entities.h"
#include "tdlib/td_parse_rich.h"

#include "tdlib/rich_text_builder.h"
#include "tdlib/td_json.h"

#include <QJsonArray>

namespace TDParse {

namespace {

// Both prefixes are nine characters long, so mid(9) must equal the name exactly: "pageBlockTable"
// and "RichBlockTable" match "Table", "pageBlockTableCell" does not.
bool isBlock(const QString& type, const char* name)
{
    // Blocks come as "pageBlockX" or as "RichBlockX".
    return (type.startsWith(QLatin1String("pageBlock")) && QStringView(type).mid(9) == QLatin1String(name))
        || (type.startsWith(QLatin1String("RichBlock")) && QStringView(type).mid(9) == QLatin1String(name));
}

// Returns the value of the first key that is present and not null; otherwise an undefined
// QJsonValue, whose toString() is empty.
QJsonValue firstPresent(const QJsonObject& o, std::initializer_list<const char*> keys)
{
    for (const char* key : keys) {
        const QJsonValue v = o.value(QLatin1String(key));
        if (!v.isUndefined() && !v.isNull()) {
            return v;
        }
    }
    return QJsonValue();
}

// A row is either an object holding "cells" or a bare array of cells. Non-array rows and
// non-object cells are dropped, and so are rows left without cells, so each kept row has at least
// one cell. A cell's rich text comes from "text" when that is an object, else from "content"; its
// header flag comes from "is_header" or "isHeader" and is false when absent.
QList<QList<RichMessageTableCell>> tableRows(const QJsonValue& value)
{
    QList<QList<RichMessageTableCell>> rows;
    for (const QJsonValue& rowValue : value.toArray()) {
        const QJsonValue cells = rowValue.isObject() ? rowValue.toObject().value(QLatin1String("cells")) : rowValue;
        if (!cells.isArray()) {
            continue;
        }
        QList<RichMessageTableCell> row;
        for (const QJsonValue& cellValue : cells.toArray()) {
            if (!cellValue.isObject()) {
                continue;
            }
            const QJsonObject cell = cellValue.toObject();
            const QJsonValue text = cell.value(QLatin1String("text"));
            ParsedMarkdownText content = _richText(text.isObject() ? text : cell.value(QLatin1String("content")));
            const QJsonValue header = firstPresent(cell, {"is_header", "isHeader"});
            row.append(RichMessageTableCell{std::move(content.text), std::move(content.entities),
                                            TdJson::toBoolean(header).value_or(false)});
        }
        if (!row.isEmpty()) {
            rows.append(std::move(row));
        }
    }
    return rows;
}

// A caption that is not an object gives empty text and no entities. Otherwise the text comes from
// "text" when that is an object, else from the caption itself; the credit follows on a new line
// only when it renders non-blank.
ParsedMarkdownText tableCaption(const QJsonValue& caption)
{
    if (!caption.isObject()) {
        return {};
    }
    const QJsonObject c = caption.toObject();
    const QJsonValue text = c.value(QLatin1String("text"));
    RichTextBuilder b;
    _appendRichText(b, text.isObject() ? text : caption);
    const QJsonValue credit = c.value(QLatin1String("credit"));
    if (!credit.isUndefined() && !credit.isNull() && !richTextText(credit).trimmed().isEmpty()) {
        b.lineBreak();
        _appendRichText(b, credit);
    }
    return ParsedMarkdownText{std::move(b.text()), std::move(b.entities())};
}

// depth is 0 for top-level blocks, and blocks past the bound are ignored together with everything
// inside them. Output follows a depth-first walk, so blocks keep document order.
void appendRichBlocks(QList<RichMessageBlock>& out, const QJsonValue& blockValue, int depth)
{
    // Nesting comes from outside; a bound keeps a hostile message from exhausting the stack.
    if (!blockValue.isObject() || depth > 64) {
        return;
    }
    const QJsonObject block = blockValue.toObject();
    const QString type = block.value(QLatin1String("@type")).toString();
    if (isBlock(type, "Table")) {
        // Cells are read from "cells", or from "rows" when that key is absent or null. A table
        // without any kept row is skipped, caption included.
        QJsonValue cells = block.value(QLatin1String("cells"));
        if (cells.isUndefined() || cells.isNull()) {
            cells = block.value(QLatin1String("rows"));
        }
        auto rows = tableRows(cells);
        if (rows.isEmpty()) {
            return;
        }
        ParsedMarkdownText caption = tableCaption(block.value(QLatin1String("caption")));
        out.append(RichMessageBlock{std::move(rows), std::nullopt, std::move(caption.text), std::move(caption.entities)});
    } else if (isBlock(type, "MathematicalExpression")) {
        // The source comes from the first present of three keys; a non-string value reads as
        // empty, and blank sources are dropped. A formula block has no rows and no caption.
        const QString source = firstPresent(block, {"expression", "formula", "source"}).toString();
        if (!source.trimmed().isEmpty()) {
            out.append(RichMessageBlock{{}, source, QString(), {}});
        }
    } else if (isBlock(type, "Cover")) {
        // Only covers and these four containers are descended into; all other types add nothing.
        appendRichBlocks(out, block.value(QLatin1String("cover")), depth + 1);
    } else if (isBlock(type, "EmbeddedPost") || isBlock(type, "Collage") || isBlock(type, "Slideshow")
               || isBlock(type, "Details")) {
        for (const QJsonValue& inner : block.value(QLatin1String("blocks")).toArray()) {
            appendRichBlocks(out, inner, depth + 1);
        }
    }
}

// True only for present content whose "@type" equals the given name.
bool isContent(const std::optional<QJsonObject>& content, const char* type)
{
    return content && content->value(QLatin1String("@type")).toString() == QLatin1String(type);
}

} // namespace

QList<RichMessageBlock> richMessageBlocks(const std::optional<QJsonObject>& content)
{
    QList<RichMessageBlock> out;
    if (!isContent(content, "messageRichMessage")) {
        return out;
    }
    // A non-object "message" or missing "blocks" gives an empty array, so no blocks are produced.
    const QJsonArray blocks = content->value(QLatin1String("message")).toObject().value(QLatin1String("blocks")).toArray();
    for (const QJsonValue& block : blocks) {
        appendRichBlocks(out, block, 0);
    }
    return out;
}

// Only text contents and the listed media types yield a formatted text: "text" for text, "caption"
// for media. Every other type gives nullopt.
std::optional<QJsonObject> formattedTextForContent(const std::optional<QJsonObject>& content)
{
    if (!content) {
        return std::nullopt;
    }
    const QString type = content->value(QLatin1String("@type")).toString();
    if (type == QLatin1String("messageText")) {
        return TdJson::obj(*content, "text");
    }
    for (const char* t : {"messageAnimation", "messageAudio", "messageDocument", "messagePaidMedia", "messagePhoto",
                          "messageVideo", "messageVoiceNote"}) {
        if (type == QLatin1String(t)) {
            return TdJson::obj(*content, "caption");
        }
    }
    return std::nullopt;
}

QList<MessageTextEntity> messageTextEntities(const std::optional<QJsonObject>& content)
{
    if (!content) {
        return {};
    }
    // A rich message has no single formatted text, so its entities come from _richMessageText, and
    // their offsets match that flattened text.
    if (isContent(content, "messageRichMessage")) {
        const auto rich = _richMessageText(TdJson::obj(*content, "message"));
        return rich ? rich->entities : QList<MessageTextEntity>();
    }
    return textEntities(formattedTextForContent(content));
}

namespace {

// The search stops past depth 64. Arrays yield their first non-empty element, and a string is
// taken trimmed unless it is empty or starts with "message". For an object, its own formattedText,
// rich text or richMessage is tried first, then the keys "text", "caption", "title" and
// "description" in that order. The remaining keys follow in the object's iteration order.
QString nested(const QJsonValue& value, int depth)
{
    if (depth > 64) {
        return QString();
    }
    if (value.isArray()) {
        for (const QJsonValue& v : value.toArray()) {
            QString s = nested(v, depth + 1);
            if (!s.isEmpty()) {
                return s;
            }
        }
        return QString();
    }
    if (value.isString()) {
        const QString s = value.toString();
        // A string of whitespace only trims to empty, and callers read that as no text found.
        return s.isEmpty() || s.startsWith(QLatin1String("message")) ? QString() : s.trimmed();
    }
    if (!value.isObject()) {
        return QString();
    }
    const QJsonObject o = value.toObject();
    const QString type = o.value(QLatin1String("@type")).toString();
    QString s;
    if (type == QLatin1String("formattedText")) {
        s = o.value(QLatin1String("text")).toString().trimmed();
    } else if (_isRichTextType(type)) {
        s = richTextText(o).trimmed();
    } else if (type == QLatin1String("richMessage")) {
        const auto rich = _richMessageText(o);
        s = rich ? rich->text.trimmed() : QString();
    }
    if (!s.isEmpty()) {
        return s;
    }
    static const QStringList preferred{QStringLiteral("text"), QStringLiteral("caption"), QStringLiteral("title"),
                                       QStringLiteral("description")};
    for (const QString& key : preferred) {
        s = nested(o.value(key), depth + 1);
        if (!s.isEmpty()) {
            return s;
        }
    }
    for (auto it = o.begin(); it != o.end(); ++it) {
        // "@type" holds the type name and the preferred keys were already searched, so both are
        // skipped here.
        if (it.key() == QLatin1String("@type") || preferred.contains(it.key())) {
            continue;
        }
        s = nested(it.value(), depth + 1);
        if (!s.isEmpty()) {
            return s;
        }
    }
    return QString();
}

} // namespace

// The search starts at depth 0, so the 64-level bound counts from the value passed in.
QString _nestedFormattedText(const QJsonValue& value)
{
    return nested(value, 0);
}

} // namespace TDParse
