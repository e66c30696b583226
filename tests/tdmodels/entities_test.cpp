/*
 * Checks the TDParse parsers on named fixtures and inline JSON. Text entities keep every type with
 * its data and are dropped or cut to the text, counted in UTF-16 units. Keyboard markup is split
 * into inline button rows, reply keyboards and removal. Link previews pick their image, video and
 * width per preview type, including album media. Malformed fields are skipped rather than failing
 * the whole parse.
 */
#include "fixtures.h"

#include "tdlib/td_parse_entities.h"

#include <gmock/gmock.h>

namespace {

// Loads one named object from a fixture file.
QJsonObject fx(const char* file, const char* name) { return Fixtures::get(QLatin1String(file), QLatin1String(name)); }

} // namespace

TEST(TextEntities, EveryTypeKeptWithItsData)
{
    // Eight entities come back in fixture order. Only the types that carry url, userId, language
    // or customEmojiId have those fields set.
    const QList<MessageTextEntity> e = TDParse::textEntities(fx("entities.json", "all_types"));
    ASSERT_EQ(e.size(), 8);
    EXPECT_EQ(e[0].type, QStringLiteral("textEntityTypeBold"));
    EXPECT_EQ(e[2].url, QStringLiteral("https://example.org"));
    EXPECT_EQ(e[3].userId, 12345);
    EXPECT_EQ(e[4].language, QStringLiteral("cpp"));
    EXPECT_TRUE(e[4].isPreBlock());
    EXPECT_EQ(e[5].customEmojiId, Q_INT64_C(5368324170671202286));
    EXPECT_EQ(e[6].type, QStringLiteral("textEntityTypeMarked"));   // types we do not name stay too
    EXPECT_TRUE(e[7].isBlockQuote());
    EXPECT_TRUE(e[7].isExpandableBlockQuote());
    EXPECT_FALSE(e[0].url || e[0].userId || e[0].customEmojiId || e[0].language);
}

TEST(TextEntities, DroppedAndClampedToTheText)
{
    struct Row {
        const char* fixture;
        std::vector<std::pair<int, int>> spans;   // offset, length of what is kept
    };
    const std::vector<Row> rows{
        {"dropped", {{6, 5}}},                   // zero and negative lengths go
        {"beyond_text", {{2, 3}}},               // cut at the end; spans starting past it go
        {"utf16", {{2, 2}, {4, 3}}},             // emoji count two units each
    };
    // Each fixture's kept spans are compared in order with the expected offset and length pairs.
    for (const Row& r : rows) {
        SCOPED_TRACE(r.fixture);
        const QList<MessageTextEntity> e = TDParse::textEntities(fx("entities.json", r.fixture));
        ASSERT_EQ(e.size(), qsizetype(r.spans.size()));
        for (size_t i = 0; i < r.spans.size(); ++i) {
            EXPECT_EQ(e[i].offset, r.spans[i].first);
            EXPECT_EQ(e[i].length, r.spans[i].second);
        }
    }
    // Worked case for the inline entities: offset -2 with length 3 ends at 1, so it is cut to
    // offset 0, length 1. The entry without an offset and the one whose type is a plain string are
    // dropped. Text offset "1", length 1.7 and user_id "12345" are all accepted.
    const auto raw = TDParse::textEntities(Fixtures::parse(R"({"text": "abc", "entities": [
        {"offset": -2, "length": 3, "type": {"@type": "textEntityTypeBold"}},
        {"length": 1, "type": {"@type": "textEntityTypeBold"}},
        {"offset": 0, "length": 1, "type": "textEntityTypeBold"},
        {"offset": "1", "length": 1.7, "type": {"@type": "textEntityTypeMentionName", "user_id": "12345"}}]})"));
    ASSERT_EQ(raw.size(), 2);
    EXPECT_EQ(raw[0].offset, 0);
    EXPECT_EQ(raw[0].length, 1);
    EXPECT_EQ(raw[1].userId, 12345);
    // No object, or an entities field that is not an array, gives an empty list.
    EXPECT_TRUE(TDParse::textEntities(std::nullopt).isEmpty());
    EXPECT_TRUE(TDParse::textEntities(Fixtures::parse(R"({"entities": 3})")).isEmpty());
}

TEST(Keyboards, InlineRows)
{
    const MessageButtonRows rows = TDParse::messageButtonRows(fx("keyboards.json", "inline"));
    ASSERT_EQ(rows.size(), 2);   // the row of blank labels is left out
    ASSERT_EQ(rows[0].size(), 2);
    EXPECT_EQ(rows[0][0].text, QStringLiteral("Open"));
    EXPECT_EQ(rows[0][0].url, QStringLiteral("https://example.org"));
    EXPECT_EQ(rows[0][1].url, QStringLiteral("https://example.org/login"));
    ASSERT_EQ(rows[1].size(), 6);
    // Each button in the second row has a different kind, identified by the field its type fills:
    // callback data, web app, copy text, user, query, and another callback.
    const MessageButton& yes = rows[1][0];
    EXPECT_EQ(yes.data, QStringLiteral("eWVz"));
    EXPECT_TRUE(yes.isCallback());
    EXPECT_FALSE(yes.isReplyKeyboard);
    EXPECT_TRUE(rows[1][1].isWebApp());
    EXPECT_EQ(rows[1][2].copyText, QStringLiteral("promo-42"));
    EXPECT_EQ(rows[1][3].userId, 12345);
    EXPECT_EQ(rows[1][4].query, QStringLiteral("cats"));
    EXPECT_TRUE(rows[1][5].isCallback());
    // Inline markup gives no reply keyboard.
    EXPECT_FALSE(TDParse::replyKeyboardMarkup(fx("keyboards.json", "inline")));

    // The row 5 and the button 3 are not arrays or objects and are skipped. Buttons are classified
    // by their nested fields whatever their @type. A button with no type is kept with an empty
    // type, and a non-string text field inside a type is ignored.
    const auto nested = TDParse::messageButtonRows(Fixtures::parse(R"({"@type": "replyMarkupInlineKeyboard", "rows": [
        5, [3, {"text": "A", "type": {"@type": "x", "web_app": {"url": "https://w"}}},
            {"text": "B", "type": {"copy_text": {"text": "c"}}}, {"text": "C"},
            {"text": "D", "type": {"@type": "y", "url": {"url": "https://nested"}, "text": {"x": 1}, "copy_text": {"text": "d"}}}]]})"));
    ASSERT_EQ(nested.size(), 1);
    EXPECT_EQ(nested[0][0].url, QStringLiteral("https://w"));
    EXPECT_EQ(nested[0][1].copyText, QStringLiteral("c"));
    EXPECT_EQ(nested[0][2].type, QString());
    EXPECT_EQ(nested[0][3].url, QStringLiteral("https://nested"));
    EXPECT_EQ(nested[0][3].copyText, QStringLiteral("d"));
}

TEST(Keyboards, ReplyKeyboardAndRemoval)
{
    // Reply-keyboard markup gives no inline rows, and a reply keyboard made only of blank buttons
    // gives none.
    const auto show = TDParse::replyKeyboardMarkup(fx("keyboards.json", "show"));
    ASSERT_TRUE(show);
    EXPECT_TRUE(show->oneTime);
    ASSERT_EQ(show->rows.size(), 1);
    EXPECT_TRUE(show->rows[0][0].isReplyKeyboard);
    EXPECT_TRUE(show->rows[0][1].isWebApp());
    EXPECT_TRUE(TDParse::messageButtonRows(fx("keyboards.json", "show")).isEmpty());
    EXPECT_FALSE(TDParse::replyKeyboardMarkup(fx("keyboards.json", "show_blank")));

    // Remove markup is recognised as such but yields neither rows nor a keyboard. No markup at all
    // is not a removal.
    const QJsonObject remove = fx("keyboards.json", "remove");
    EXPECT_TRUE(TDParse::isReplyKeyboardRemove(remove));
    EXPECT_TRUE(TDParse::messageButtonRows(remove).isEmpty());
    EXPECT_FALSE(TDParse::replyKeyboardMarkup(remove));
    EXPECT_FALSE(TDParse::isReplyKeyboardRemove(std::nullopt));
}

TEST(LinkPreviews, MediaPerPreviewType)
{
    struct Row {
        const char* fixture;
        qint64 image;   // -1: none
        qint64 video;
        std::optional<int> width;
    };
    const std::vector<Row> rows{
        {"article", 4, -1, 1280},
        {"article_no_photo", -1, -1, std::nullopt},
        {"photo", 4, -1, 1280},
        {"video", 61, 60, 1280},
        {"embedded_video", -1, -1, 640},   // no video object: the holder's size
        {"animation", 51, 50, 480},
        {"album", -1, 64, 100},            // the photo without sizes yields nothing: the video is taken
        {"document", 81, -1, std::nullopt},
        {"audio", 91, -1, std::nullopt},
        {"title_only", -1, -1, std::nullopt},
    };
    // Each preview type is parsed, and the image and video file ids and the image width are
    // compared, with -1 meaning none.
    for (const Row& r : rows) {
        SCOPED_TRACE(r.fixture);
        const auto p = TDParse::linkPreview(fx("link_previews.json", r.fixture));
        ASSERT_TRUE(p);
        EXPECT_EQ(p->image ? p->image->id : -1, r.image);
        EXPECT_EQ(p->video ? p->video->id : -1, r.video);
        EXPECT_EQ(p->imageWidth, r.width);
    }
    const auto article = TDParse::linkPreview(fx("link_previews.json", "article"));
    EXPECT_EQ(article->type, QStringLiteral("linkPreviewTypeArticle"));
    EXPECT_EQ(article->description, QStringLiteral("Read this"));
    EXPECT_TRUE(article->showLargeMedia);
    EXPECT_TRUE(article->showAboveText);
    EXPECT_FALSE(article->showMediaAboveDescription);
    // A preview with only a URL, or no object at all, gives no preview.
    EXPECT_FALSE(TDParse::linkPreview(fx("link_previews.json", "url_only")));
    EXPECT_FALSE(TDParse::linkPreview(std::nullopt));

    const auto desc = TDParse::linkPreview(fx("link_previews.json", "description_entities"));
    ASSERT_EQ(desc->descriptionEntities.size(), 1);
    EXPECT_EQ(desc->descriptionEntities[0].length, 2);   // clamped to "abc"
}

TEST(LinkPreviews, AlbumSkipsItemsWithoutMedia)
{
    // The video without a file and the item of an unknown type are skipped even though the latter
    // has a photo, so the photo with id 4 is taken. A media field that is not an array gives no
    // image.
    const MediaAttachment a = TDParse::linkPreviewMedia(Fixtures::parse(R"({"@type": "linkPreviewTypeAlbum", "media": [
        {"@type": "linkPreviewAlbumMediaVideo", "width": 5},
        {"@type": "somethingElse", "photo": {"sizes": [{"photo": {"id": 9}, "width": 1, "height": 1}]}},
        {"@type": "linkPreviewAlbumMediaPhoto", "photo": {"sizes": [{"photo": {"id": 4}, "width": 10, "height": 10}]}}]})"));
    EXPECT_EQ(a.image ? a.image->id : -1, 4);
    EXPECT_FALSE(TDParse::linkPreviewMedia(Fixtures::parse(R"({"@type": "linkPreviewTypeAlbum", "media": 3})")).image);
}
