/*
 * Flattens TDLib page blocks, the body of a rich message, into one RichTextBuilder as plain text
 * with entities. _richMessageText walks the top-level blocks through _appendPageBlock and puts a
 * blank line after each block that wrote something. It then trims trailing whitespace and clamps
 * the entities to the final length. _appendPageBlock dispatches on "@type", writes rich texts
 * through _appendRichText and recurses into nested blocks through appendPageBlocks, which ends
 * each non-empty nested block with a line break. Pre-code and block-quote entities are laid over
 * the span from a position recorded before the block to the builder's end.
 */
#include "tdlib/td_parse_entities.h"
#include "tdlib/td_parse_rich.h"

#include "tdlib/rich_text_builder.h"
#include "tdlib/td_json.h"

#include <QJsonArray>

namespace TDParse {

namespace {

// Absent, null or non-boolean values count as false, so a missing "has_checkbox" or "is_checked"
// reads as no checkbox or unchecked.
bool flag(const QJsonValue& v)
{
    return TdJson::toBoolean(v).value_or(false);
}

// Lengths are compared before and after each block, so a line break follows only blocks that wrote
// text; dividers, anchors and tables leave no empty lines.
void appendPageBlocks(RichTextBuilder& b, const QJsonValue& blocks)
{
    for (const QJsonValue& block : blocks.toArray()) {
        const int before = b.length();
        _appendPageBlock(b, block);
        if (b.length() != before) {
            b.lineBreak();
        }
    }
}

// A credit that is missing, null or renders to whitespace only is skipped entirely, so no stray
// line break is written for it.
void appendCredit(RichTextBuilder& b, const QJsonValue& credit)
{
    if (credit.isUndefined() || credit.isNull() || richTextText(credit).trimmed().isEmpty()) {
        return;
    }
    b.lineBreak();
    _appendRichText(b, credit);
}

// Writes the caption's "text" and then its credit on a new line; a caption that is not an object
// writes nothing.
void appendCaption(RichTextBuilder& b, const QJsonValue& caption)
{
    if (!caption.isObject()) {
        return;
    }
    const QJsonObject c = caption.toObject();
    _appendRichText(b, c.value(QLatin1String("text")));
    appendCredit(b, c.value(QLatin1String("credit")));
}

// Each item gets one prefix, and a checkbox wins over a label: "[x] " or "[ ] " when
// "has_checkbox" is set, else its non-empty string label plus a space (label "1." gives "1. "),
// else "- ". The item's blocks follow.
void appendList(RichTextBuilder& b, const QJsonValue& items)
{
    for (const QJsonValue& itemValue : items.toArray()) {
        if (!itemValue.isObject()) {
            continue;
        }
        const QJsonObject item = itemValue.toObject();
        const QJsonValue label = item.value(QLatin1String("label"));
        if (flag(item.value(QLatin1String("has_checkbox")))) {
            b.write(flag(item.value(QLatin1String("is_checked"))) ? QStringLiteral("[x] ") : QStringLiteral("[ ] "));
        } else if (label.isString() && !label.toString().isEmpty()) {
            b.write(label.toString() + QLatin1Char(' '));
        } else {
            b.write(QStringLiteral("- "));
        }
        // Only object entries of the item's "blocks" are passed on; other entries are dropped
        // here.
        QJsonArray objects;
        for (const QJsonValue& block : item.value(QLatin1String("blocks")).toArray()) {
            if (block.isObject()) {
                objects.append(block);
            }
        }
        appendPageBlocks(b, objects);
    }
}

// Each article becomes a line "- title", using "url" when "title" is absent or null. A line break
// is added first only when the builder already holds text that does not end in a newline. An
// article with neither a non-empty string title nor a url writes nothing.
void appendRelatedArticles(RichTextBuilder& b, const QJsonValue& articles)
{
    for (const QJsonValue& articleValue : articles.toArray()) {
        if (!b.text().isEmpty() && !b.text().endsWith(QLatin1Char('\n'))) {
            b.lineBreak();
        }
        const QJsonObject article = articleValue.toObject();
        QJsonValue title = article.value(QLatin1String("title"));
        if (title.isUndefined() || title.isNull()) {
            title = article.value(QLatin1String("url"));
        }
        if (title.isString() && !title.toString().isEmpty()) {
            b.write(QStringLiteral("- ") + title.toString());
        }
    }
}

} // namespace

// Unknown types and non-object values write nothing and leave the builder length unchanged, which
// callers use to decide whether to add a separator.
void _appendPageBlock(RichTextBuilder& b, const QJsonValue& blockValue)
{
    if (!blockValue.isObject()) {
        return;
    }
    const QJsonObject block = blockValue.toObject();
    const QString type = block.value(QLatin1String("@type")).toString();
    // Matches the type against any of several names, so block types that read the same field share
    // one branch.
    const auto is = [&type](std::initializer_list<const char*> names) {
        for (const char* n : names) {
            if (type == QLatin1String(n)) {
                return true;
            }
        }
        return false;
    };
    const auto field = [&block](const char* key) { return block.value(QLatin1String(key)); };
    // Entity spans for pre-code and quotes run from this offset to the builder's end after the
    // block's text is written.
    const int start = b.length();
    if (is({"pageBlockTitle"})) {
        _appendRichText(b, field("title"));
    } else if (is({"pageBlockSubtitle"})) {
        _appendRichText(b, field("subtitle"));
    } else if (is({"pageBlockAuthorDate"})) {
        _appendRichText(b, field("author"));
    } else if (is({"pageBlockHeader"})) {
        _appendRichText(b, field("header"));
    } else if (is({"pageBlockSubheader"})) {
        _appendRichText(b, field("subheader"));
    } else if (is({"pageBlockSectionHeading", "pageBlockParagraph", "pageBlockThinking"})) {
        _appendRichText(b, field("text"));
    } else if (is({"pageBlockKicker"})) {
        _appendRichText(b, field("kicker"));
    } else if (is({"pageBlockFooter"})) {
        _appendRichText(b, field("footer"));
    } else if (is({"pageBlockPreformatted"})) {
        _appendRichText(b, field("text"));
        const QJsonValue language = field("language");
        // The language is passed only when it is a JSON string; otherwise the pre-code entity
        // carries no language.
        b.entity(start, QStringLiteral("textEntityTypePreCode"), std::nullopt, std::nullopt, std::nullopt,
                 language.isString() ? std::optional<QString>(language.toString()) : std::nullopt);
    } else if (is({"pageBlockList"})) {
        appendList(b, field("items"));
    } else if (is({"pageBlockBlockQuote"})) {
        // The quote spans the nested blocks, each ended by a line break, and the optional credit,
        // so the credit is quoted too.
        appendPageBlocks(b, field("blocks"));
        appendCredit(b, field("credit"));
        b.entity(start, QStringLiteral("textEntityTypeBlockQuote"));
    } else if (is({"pageBlockPullQuote"})) {
        _appendRichText(b, field("text"));
        appendCredit(b, field("credit"));
        b.entity(start, QStringLiteral("textEntityTypeBlockQuote"));
    } else if (is({"pageBlockAnimation", "pageBlockAudio", "pageBlockPhoto", "pageBlockVideo", "pageBlockVoiceNote",
                   "pageBlockEmbedded", "pageBlockMap"})) {
        appendCaption(b, field("caption"));
    } else if (is({"pageBlockCover"})) {
        // A cover wraps one page block, which is appended in its place through recursion.
        _appendPageBlock(b, field("cover"));
    } else if (is({"pageBlockEmbeddedPost", "pageBlockCollage", "pageBlockSlideshow"})) {
        appendPageBlocks(b, field("blocks"));
        appendCaption(b, field("caption"));
    } else if (is({"pageBlockDetails"})) {
        _appendRichText(b, field("header"));
        // The header and the content are always separated, even when the header writes nothing.
        b.lineBreak();
        appendPageBlocks(b, field("blocks"));
    } else if (is({"pageBlockRelatedArticles"})) {
        _appendRichText(b, field("header"));
        appendRelatedArticles(b, field("articles"));
    } else if (is({"pageBlockChatLink"})) {
        // The chat link's title is written as plain text with no entity; a missing title writes an
        // empty string.
        b.write(field("title").toString());
    }
    // Tables and formulas become blocks of their own; dividers and anchors have no text.
}

// Returns nullopt when there is no rich message, no blocks, or only whitespace after flattening.
// Each block that wrote text is followed by a blank line, and trailing whitespace is cut
// afterwards: "Title\n\nBody\n\n" becomes "Title\n\nBody". Entities are then clamped to the
// shortened length so that none reach past the text.
std::optional<ParsedMarkdownText> _richMessageText(const std::optional<QJsonObject>& richMessage)
{
    if (!richMessage) {
        return std::nullopt;
    }
    const QJsonArray blocks = richMessage->value(QLatin1String("blocks")).toArray();
    if (blocks.isEmpty()) {
        return std::nullopt;
    }
    RichTextBuilder b;
    for (const QJsonValue& block : blocks) {
        const int before = b.length();
        _appendPageBlock(b, block);
        if (b.length() != before) {
            b.blankLine();
        }
    }
    // text() is taken by reference, so truncating shortens the builder's own buffer before it is
    // returned.
    QString& text = b.text();
    qsizetype end = text.size();
    while (end > 0 && text.at(end - 1).isSpace()) {
        --end;
    }
    text.truncate(end);
    if (text.isEmpty()) {
        return std::nullopt;
    }
    return ParsedMarkdownText{text, clampEntities(std::move(b.entities()), text.size())};
}

} // namespace TDParse
