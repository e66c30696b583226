/*
 * Checks the rich-text parsers. _richText flattens a rich text tree into plain text plus entity
 * spans, and _richMessageText joins a page's blocks into one ParsedMarkdownText. richMessageBlocks
 * keeps only table and formula blocks as structured RichMessageBlock values, and
 * _nestedFormattedText digs a text out of content of an unknown type. Inputs are built inline with
 * Fixtures::parse, and spans renders entities as Type@offset+length strings for comparison.
 */
#include "fixtures.h"

#include "tdlib/td_parse_rich.h"

#include "l10n/telegram_text.h"

#include <gmock/gmock.h>

namespace {

using Fixtures::spans;

// Parses one rich text JSON object; each row compares the result's text and entities.
TDParse::ParsedMarkdownText rich(const char* json) { return TDParse::_richText(Fixtures::parse(json)); }

// Wraps a raw blocks array in a richMessage object; the result is empty when the page yields no
// text, as with "[]" or a page holding only a table and a divider.
std::optional<TDParse::ParsedMarkdownText> page(const char* blocksJson)
{
    return TDParse::_richMessageText(Fixtures::parse((QByteArray(R"({"@type": "richMessage", "blocks": )") + blocksJson + "}").constData()));
}

} // namespace

// Both type-name spellings are accepted (e.g. RichTextItalic and textItalic), and plain strings
// stand in for plain rich text. Offsets count UTF-16 units, so the single emoji "😀" spans length
// 2.
TEST(RichText, SpellingsAndEntities)
{
    struct Row {
        const char* json;
        QString text;
        QStringList entities;
    };
    // The empty rows pin the drop rules: a custom emoji with empty alternative text, a hashtag
    // with no text, an anchor, and a bold whose text is a number all give neither text nor entity.
    // A reference keeps its name but gets no entity, and a mention gains an "@" prefix, so its
    // link covers 8 characters.
    const std::vector<Row> rows{
        {R"({"@type": "richTexts", "texts": [{"@type": "richTextPlain", "text": "a "}, {"@type": "richTextBold", "text": {"@type": "richTextPlain", "text": "b"}}]})",
         "a b", {"Bold@2+1"}},
        {R"({"@type": "RichTextItalic", "text": "x"})", "x", {"Italic@0+1"}},
        {R"({"@type": "textItalic", "text": "x"})", "x", {"Italic@0+1"}},
        {R"({"@type": "textConcat", "texts": ["a", {"@type": "textBold", "text": "b"}]})", "ab", {"Bold@1+1"}},
        {R"({"@type": "richTextCustomEmoji", "custom_emoji_id": "7", "alternative_text": ""})", "", {}},
        {R"({"@type": "richTextCustomEmoji", "custom_emoji_id": "7", "alternative_text": "😀"})", "😀", {"CustomEmoji@0+2"}},
        {R"({"@type": "richTextMention", "username": "kelmapp"})", "@kelmapp", {"TextUrl@0+8"}},
        {R"({"@type": "richTextHashtag"})", "", {}},
        {R"({"@type": "richTextReference", "name": "ref"})", "ref", {}},
        {R"({"@type": "richTextMathematicalExpression", "formula": "x^2"})", "x^2", {"MathematicalExpression@0+3"}},
        {R"({"@type": "richTextIcon"})", telegramText("composerImagePreview"), {}},
        {R"({"@type": "richTextDateTime", "time_text": "noon"})", "noon", {"DateTime@0+4"}},
        {R"({"@type": "richTextAnchor", "name": "a"})", "", {}},
        {R"({"@type": "richTextBold", "text": 5})", "", {}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.json);
        const auto p = rich(r.json);
        EXPECT_EQ(p.text, r.text);
        EXPECT_EQ(spans(p.entities), r.entities);
    }
    // A mention's link entity points at the username's public profile address, and a URL carrying
    // a name becomes a "#name" anchor link.
    const auto mention = rich(R"({"@type": "richTextMention", "username": "kelmapp"})");
    EXPECT_EQ(mention.entities[0].url, QStringLiteral("https://t.me/kelmapp"));
    const auto anchor = rich(R"({"@type": "richTextUrl", "text": "see", "name": "part2"})");
    EXPECT_EQ(anchor.entities[0].url, QStringLiteral("#part2"));
    // A named mention parses its user id from the string "12" into the integer 12 and uses the
    // mention-name entity type.
    const auto named = rich(R"({"@type": "richTextMentionName", "text": "Ann", "text_mention": {"user": {"id": "12"}}})");
    EXPECT_EQ(named.entities[0].userId, 12);
    EXPECT_EQ(named.entities[0].type, QStringLiteral("textEntityTypeMentionName"));
}

// Top-level blocks are joined with a blank line, and parts inside one block with a single newline.
// Trailing spaces are trimmed and entities clipped to match, so bold "end   " becomes "end" with
// Bold@0+3, and a paragraph of only spaces disappears.
TEST(RichText, PageBlocks)
{
    struct Row {
        const char* blocks;
        std::optional<QString> text;
        QStringList entities;
    };
    // A checked checkbox renders as "[x]", a non-empty label is used as given, and a missing label
    // falls back to "- "; non-object entries such as 3 are skipped. A blank credit adds nothing,
    // while a pull quote's credit goes on a new line inside the quote span ("q\nme" has length 4).
    // Related articles fall back from title to url and drop an empty title.
    const std::vector<Row> rows{
        {R"([{"@type": "pageBlockTitle", "title": "T"}, {"@type": "pageBlockParagraph", "text": "P"}])", "T\n\nP", {}},
        {R"([{"@type": "pageBlockList", "items": [
              {"label": "", "blocks": [{"@type": "pageBlockParagraph", "text": "done"}], "has_checkbox": true, "is_checked": 1},
              {"label": "1.", "blocks": [{"@type": "pageBlockParagraph", "text": "one"}]},
              {"blocks": [{"@type": "pageBlockParagraph", "text": "dash"}, 3]}]}])",
         "[x] done\n1. one\n- dash", {}},
        {R"([{"@type": "pageBlockPreformatted", "text": "int x;", "language": "c"}])", "int x;", {"PreCode@0+6"}},
        {R"([{"@type": "pageBlockBlockQuote", "blocks": [{"@type": "pageBlockParagraph", "text": "q"}], "credit": "  "}])", "q", {"BlockQuote@0+1"}},
        {R"([{"@type": "pageBlockPullQuote", "text": "q", "credit": "me"}])", "q\nme", {"BlockQuote@0+4"}},
        {R"([{"@type": "pageBlockPhoto", "caption": {"@type": "pageBlockCaption", "text": "cap", "credit": "by"}}])", "cap\nby", {}},
        {R"([{"@type": "pageBlockDetails", "header": "H", "blocks": [{"@type": "pageBlockParagraph", "text": "b"}]}])", "H\nb", {}},
        {R"([{"@type": "pageBlockRelatedArticles", "header": "More", "articles": [{"title": "A"}, {"url": "u"}, {"title": ""}]}])",
         "More\n- A\n- u", {}},
        {R"([{"@type": "pageBlockTable", "cells": [[{"text": "x"}]]}, {"@type": "pageBlockDivider"}])", std::nullopt, {}},
        {R"([{"@type": "pageBlockParagraph", "text": {"@type": "richTextBold", "text": "end   "}}])", "end", {"Bold@0+3"}},
        {R"([{"@type": "pageBlockParagraph", "text": "a"}, {"@type": "pageBlockParagraph", "text": {"@type": "richTextBold", "text": "  "}}])", "a", {}},
        {R"([{"@type": "pageBlockCover", "cover": {"@type": "pageBlockSubtitle", "subtitle": "S"}}, {"@type": "pageBlockChatLink", "title": "Chat"}])",
         "S\n\nChat", {}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.blocks);
        const auto p = page(r.blocks);
        // ASSERT rather than EXPECT, so that a nullopt result never reaches the dereference below.
        ASSERT_EQ(p.has_value(), r.text.has_value());
        if (p) {
            EXPECT_EQ(p->text, *r.text);
            EXPECT_EQ(spans(p->entities), r.entities);
        }
    }
    // No content and an empty blocks array both give no result at all, not an empty string.
    EXPECT_FALSE(TDParse::_richMessageText(std::nullopt));
    EXPECT_FALSE(page("[]"));
}

TEST(RichText, TableAndFormulaBlocks)
{
    const QJsonObject content = Fixtures::parse(R"({"@type": "messageRichMessage", "message": {"blocks": [
        {"@type": "pageBlockTable", "caption": {"@type": "richTextBold", "text": "Cap"},
         "cells": [[{"text": {"@type": "richTextBold", "text": "h"}, "is_header": true}, 5], {"cells": [{"content": "c", "isHeader": 0}]}, []]},
        {"@type": "RichBlockTable", "rows": [[3]]},
        {"@type": "pageBlockMathematicalExpression", "expression": "   "},
        {"@type": "RichBlockMathematicalExpression", "source": "a+b"},
        {"@type": "pageBlockCollage", "blocks": [{"@type": "pageBlockMathematicalExpression", "formula": "c"}]},
        {"@type": "pageBlockList", "items": [{"blocks": [{"@type": "pageBlockTable", "cells": [[{"text": "no"}]]}]}]}]}})");
    // Rows may be a plain array or an object with a cells array. Non-object cells such as 5 are
    // skipped and the empty row is dropped, leaving two rows. The table whose only cell is 3, the
    // formula of only spaces, and the table inside a list item are all dropped, while the formula
    // inside the collage is kept, leaving three blocks.
    const QList<RichMessageBlock> blocks = TDParse::richMessageBlocks(content);
    ASSERT_EQ(blocks.size(), 3);
    ASSERT_EQ(blocks[0].rows.size(), 2);
    EXPECT_EQ(blocks[0].rows[0][0].text, QStringLiteral("h"));
    EXPECT_EQ(spans(blocks[0].rows[0][0].entities), QStringList{"Bold@0+1"});
    EXPECT_TRUE(blocks[0].rows[0][0].isHeader);
    EXPECT_FALSE(blocks[0].rows[1][0].isHeader);
    EXPECT_EQ(blocks[0].caption, QStringLiteral("Cap"));   // the caption's own text, not its bold
    EXPECT_EQ(blocks[1].expression, QStringLiteral("a+b"));
    EXPECT_EQ(blocks[2].expression, QStringLiteral("c"));
    // Non-rich content yields an empty list rather than an error.
    EXPECT_TRUE(TDParse::richMessageBlocks(Fixtures::parse(R"({"@type": "messageText"})")).isEmpty());
}

// formattedTextForContent finds a caption on a voice note but nothing on a sticker, and no content
// gives no entities.
TEST(RichText, ContentTextsAndNestedText)
{
    EXPECT_TRUE(TDParse::formattedTextForContent(Fixtures::parse(R"({"@type": "messageVoiceNote", "caption": {"text": "c"}})")));
    EXPECT_FALSE(TDParse::formattedTextForContent(Fixtures::parse(R"({"@type": "messageSticker"})")));
    EXPECT_TRUE(TDParse::messageTextEntities(std::nullopt).isEmpty());

    struct Row {
        const char* json;
        QString text;
    };
    // The search trims what it finds, descends into arrays and nested objects ("deep" sits in an
    // object inside an array), reads rich text objects, and takes "text" over "description" when
    // both exist. A string under "note", as in the first row, is not picked up.
    const std::vector<Row> rows{
        {R"({"@type": "messageFuture", "note": "messageFuture"})", ""},
        {R"({"@type": "messageFuture", "caption": {"@type": "formattedText", "text": " cap "}})", "cap"},
        {R"({"@type": "messageFuture", "extra": [1, {"title": "deep"}]})", "deep"},
        {R"({"@type": "messageFuture", "body": {"@type": "richTextBold", "text": "rich"}})", "rich"},
        {R"({"@type": "messageFuture", "description": "d", "text": "t"})", "t"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.json);
        EXPECT_EQ(TDParse::_nestedFormattedText(Fixtures::parse(r.json)), r.text);
    }
    // _isRichTextType accepts the lower-camel "richText" and "text" spellings but rejects
    // "RichTextBold", even though _richText parsed "RichTextItalic" above.
    EXPECT_TRUE(TDParse::_isRichTextType(QStringLiteral("richTexts")));
    EXPECT_TRUE(TDParse::_isRichTextType(QStringLiteral("textAnchor")));
    EXPECT_FALSE(TDParse::_isRichTextType(QStringLiteral("RichTextBold")));
}
