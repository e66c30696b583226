/*
 * Tests TDParse::message and its helpers on the message cases of messages.json, and on inline
 * JSON. parsed() stops the run through qFatal when a case gives no message, so tests use its
 * result directly. The tests cover text and entities, markdown rewriting with the kept source
 * text, and table extraction. They also cover media placeholders from telegramText, forwards,
 * replies, send state, interaction counters, service messages, rich messages, keyboards and
 * drafts. Last come ChatMessage's rules for editing a message in the composer.
 */
#include "fixtures.h"

#include "tdlib/td_parse_message.h"

#include "l10n/telegram_text.h"

#include <gmock/gmock.h>

namespace {

ChatMessage parsed(const char* name)
{
    // Fixtures::get itself stops the run when the case is missing.
    auto m = TDParse::message(Fixtures::get(QStringLiteral("messages.json"), QLatin1String(name)));
    if (!m) {
        qFatal("fixture %s did not parse", name);
    }
    return std::move(*m);
}


} // namespace

TEST(MessageParser, TextWithEntities)
{
    const ChatMessage m = parsed("text_entities");
    EXPECT_EQ(m.id, 1);
    EXPECT_EQ(m.chatId, Q_INT64_C(-1002000000001));
    EXPECT_TRUE(m.isOutgoing);
    EXPECT_EQ(m.date, 1700000000);
    EXPECT_EQ(m.text, QStringLiteral("Hello bold 😀 world"));
    EXPECT_EQ(m.contentType, QStringLiteral("messageText"));
    EXPECT_TRUE(m.isPlainText());
    // In "Hello bold 😀 world", bold starts at 6. The emoji takes the two UTF-16 units 11 and 12,
    // so world starts at 14.
    EXPECT_EQ(Fixtures::spans(m.textEntities), (QStringList{"Bold@6+4", "CustomEmoji@11+2", "Italic@14+5"}));
    ASSERT_EQ(m.customEmoji.size(), 1);
    EXPECT_EQ(m.customEmoji[0].id, Q_INT64_C(5368324170671202286));
    EXPECT_EQ(m.senderId, 1001);
    EXPECT_EQ(m.senderTitle, QStringLiteral("admin"));
    EXPECT_TRUE(m.isEdited);
    EXPECT_FALSE(m.isService || m.isSending || m.isFailed || m.hasCommentThread);
    EXPECT_TRUE(m.richBlocks.isEmpty());
    EXPECT_TRUE(m.canEditInComposer());
}

TEST(MessageParser, MarkdownKeepsTheSendersText)
{
    const ChatMessage m = parsed("markdown");
    // Markers are stripped from a plain text: "Use **bold**" becomes "Use bold", with Bold@4+4 and
    // Italic@13+2 on "it". Words with inner _ or * stay as written.
    EXPECT_EQ(m.text, QStringLiteral("Use bold and it but file_name_v2 and 2*3*4 stay"));
    EXPECT_EQ(Fixtures::spans(m.textEntities), (QStringList{"Bold@4+4", "Italic@13+2"}));
    const QString written = QStringLiteral("Use **bold** and _it_ but file_name_v2 and 2*3*4 stay");
    // The text as written is kept, so the composer edits what the sender typed rather than the
    // stripped text.
    EXPECT_EQ(m.sourceText, written);
    EXPECT_TRUE(m.sourceTextEntities.isEmpty());
    EXPECT_EQ(m.editableComposerText(), written);
    EXPECT_EQ(m.senderTitle, QStringLiteral("Ann"));

    // When the text holds a public mention, the test expects its markers to stay as written.
    EXPECT_EQ(parsed("markdown_mention").text, QStringLiteral("Ask @someusername about **this**"));
    // A text that already carries entities is formatted as sent.
    const auto formatted = TDParse::message(Fixtures::parse(R"({"id": 5, "content": {"@type": "messageText", "text":
        {"@type": "formattedText", "text": "**x** y", "entities": [{"offset": 6, "length": 1, "type": {"@type": "textEntityTypeBold"}}]}}})"));
    EXPECT_EQ(formatted->text, QStringLiteral("**x** y"));
    // The existing entity is kept at its offset and the asterisks are not read.
    EXPECT_EQ(Fixtures::spans(formatted->textEntities), QStringList{"Bold@6+1"});
    const ChatMessage service = parsed("service_markers");
    EXPECT_TRUE(service.isService);
    EXPECT_TRUE(service.textEntities.isEmpty());
    // The title goes into the sentence as written: its markers are not read as formatting.
    EXPECT_EQ(service.text, telegramText("tdMessageGroupNameChanged", L10nArgs{{QStringLiteral("value1"), QStringLiteral("**Club**")}}));
}

TEST(MessageParser, MarkdownTables)
{
    const ChatMessage m = parsed("table");
    // The table leaves the text and becomes a rich block of header plus body rows. An escaped pipe
    // turns into a literal one in cell text, and sourceText keeps the table markup.
    EXPECT_EQ(m.text, QStringLiteral("Scores:\nThat is all"));
    ASSERT_EQ(m.richBlocks.size(), 1);
    const RichMessageBlock& t = m.richBlocks[0];
    ASSERT_EQ(t.rows.size(), 3);
    EXPECT_TRUE(t.rows[0][0].isHeader);
    EXPECT_EQ(t.rows[0][1].text, QStringLiteral("Pts"));
    EXPECT_EQ(t.rows[1][0].text, QStringLiteral("A | B"));
    EXPECT_FALSE(t.rows[1][0].isHeader);
    EXPECT_TRUE(m.sourceText.contains(QLatin1String("| Team | Pts |")));

    const ChatMessage e = parsed("markdown_table_entities");
    EXPECT_EQ(e.text, QStringLiteral("Top\nEnd"));
    // Expected: the Code entity on End moves from after the table to offset 4, and bold on Top
    // stays.
    EXPECT_EQ(Fixtures::spans(e.textEntities), (QStringList{"Bold@0+3", "Code@4+3"}));
}

TEST(MessageParser, MediaKinds)
{
    struct Row {
        const char* fixture;
        QString text;
        bool image, video, document, music, voice, location, checklist;
    };
    // Without a caption, the text is a localized label. The video and animation rows also expect
    // an image, their thumbnail. An animated emoji shows its emoji, and a checklist shows its
    // title.
    const std::vector<Row> rows{
        {"photo", telegramText("composerImagePreview"), true, false, false, false, false, false, false},
        {"video", telegramText("chatVideoPlaceholder"), true, true, false, false, false, false, false},
        {"animation", telegramText("tdMessageGif"), true, true, false, false, false, false, false},
        {"sticker", telegramText("tdMessageStickerWithEmoji", L10nArgs{{QStringLiteral("value1"), QStringLiteral("😀")}}), true, false, false, false, false, false, false},
        {"animated_emoji", "❤", true, false, false, false, false, false, false},
        {"document", telegramText("tdMessageFileWithName", L10nArgs{{QStringLiteral("value1"), QStringLiteral("report.pdf")}}), false, false, true, false, false, false, false},
        {"audio", telegramText("tdMessageMusic"), false, false, false, true, false, false, false},
        {"voice", telegramText("composerVoicePreview"), false, false, false, false, true, false, false},
        {"location", telegramText("composerLocationPreview"), false, false, false, false, false, true, false},
        {"venue", telegramText("composerLocationPreview"), false, false, false, false, false, true, false},
        {"checklist", "Trip", false, false, false, false, false, false, true},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.fixture);
        const ChatMessage m = parsed(r.fixture);
        EXPECT_EQ(m.text, r.text);
        EXPECT_EQ(m.image.has_value(), r.image);
        EXPECT_EQ(m.video.has_value(), r.video);
        EXPECT_EQ(m.document.has_value(), r.document);
        EXPECT_EQ(m.music.has_value(), r.music);
        EXPECT_EQ(m.voice.has_value(), r.voice);
        EXPECT_EQ(m.location.has_value(), r.location);
        EXPECT_EQ(m.checklist.has_value(), r.checklist);
        EXPECT_FALSE(m.animatedSticker && m.videoSticker);
        EXPECT_TRUE(m.textEntities.isEmpty());   // the voice note's caption entities do not fit its label
    }
    // The sticker case is an animated sticker but not an animated emoji.
    EXPECT_TRUE(parsed("sticker").animatedSticker);
    EXPECT_FALSE(parsed("sticker").isAnimatedEmoji);
    EXPECT_TRUE(parsed("animated_emoji").isAnimatedEmoji);
    EXPECT_EQ(parsed("video").videoDuration, 12);

    const ChatMessage dice = parsed("dice");
    EXPECT_TRUE(dice.isDice());
    EXPECT_EQ(dice.diceValue, 5);
    const ChatMessage call = parsed("call");
    EXPECT_TRUE(call.isCall && call.callIsVideo);
    EXPECT_EQ(call.callDuration, 65);
    EXPECT_EQ(call.callDiscardReason, QStringLiteral("callDiscardReasonHungUp"));
    // Call fields stay unset on a message that is not a call.
    EXPECT_FALSE(dice.isCall || dice.callIsVideo || dice.callDiscardReason);
}

TEST(MessageParser, CaptionedPhoto)
{
    const ChatMessage m = parsed("photo_caption");
    EXPECT_EQ(m.text, QStringLiteral("Sunset 😀"));
    // In "Sunset 😀", the emoji starts after the six letters and the space, at 7, and takes two
    // UTF-16 units.
    EXPECT_EQ(Fixtures::spans(m.textEntities), QStringList{"CustomEmoji@7+2"});
    ASSERT_EQ(m.customEmoji.size(), 1);
    EXPECT_EQ(m.customEmoji[0].id, 42);
    EXPECT_EQ(m.mediaAlbumId, 13571113);
    EXPECT_TRUE(m.isAlbumVisualMedia());
    EXPECT_EQ(m.image->thumbnail->id, 2);
}

TEST(MessageParser, ForwardsRepliesAndSendState)
{
    struct Row {
        const char* fixture;
        std::optional<qint64> user, chat;
        std::optional<QString> name;
    };
    // QString() and nullopt differ here: a forward from a chat expects an empty name, while a
    // message that is not a forward expects none.
    const std::vector<Row> rows{
        {"forward_user", 555, std::nullopt, std::nullopt},
        {"forward_channel", std::nullopt, -100777, QStringLiteral("Ed")},
        {"forward_chat", std::nullopt, -100888, QString()},
        {"forward_hidden", std::nullopt, std::nullopt, QStringLiteral("Ghost")},
        {"text_entities", std::nullopt, std::nullopt, std::nullopt},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.fixture);
        const ChatMessage m = parsed(r.fixture);
        EXPECT_EQ(m.forwardFromUserId, r.user);
        EXPECT_EQ(m.forwardFromChatId, r.chat);
        EXPECT_EQ(m.forwardSenderName, r.name);
    }
    EXPECT_EQ(parsed("reply_message").replyToMessageId, 21);
    // A reply to a story gives no message id.
    EXPECT_FALSE(parsed("reply_story").replyToMessageId);
    EXPECT_TRUE(parsed("pending").isSending);
    EXPECT_FALSE(parsed("pending").isFailed);
    EXPECT_TRUE(parsed("failed").isFailed);
}

TEST(MessageParser, InteractionInfo)
{
    ChatMessage m = parsed("interaction");
    EXPECT_EQ(m.senderId, -100999);
    EXPECT_EQ(m.viewCount, 1234);
    EXPECT_TRUE(m.hasCommentThread);
    EXPECT_EQ(m.commentCount, 8);
    EXPECT_EQ(m.lastCommentMessageId, 777);
    ASSERT_EQ(m.reactions.size(), 3);
    EXPECT_EQ(m.reactions[0].emoji, QStringLiteral("👍"));
    EXPECT_TRUE(m.reactions[0].isChosen);
    EXPECT_EQ(m.reactions[1].customEmojiId, 5);
    // Order is kept as in the fixture. The third reaction has no emoji but keeps its count.
    EXPECT_FALSE(m.reactions[2].emoji);
    EXPECT_EQ(m.reactions[2].count, 9);

    // The update has no view count and no last comment id, so both are kept, while reactions are
    // replaced by the empty list.
    TDParse::applyInteractionInfo(m, Fixtures::parse(R"({"reply_info": {"comment_count": 7}})"));
    EXPECT_EQ(m.viewCount, 1234);        // no view count: kept
    EXPECT_EQ(m.commentCount, 7);
    EXPECT_EQ(m.lastCommentMessageId, 777);
    EXPECT_TRUE(m.reactions.isEmpty());  // always replaced
    // A null update leaves the counters alone.
    TDParse::applyInteractionInfo(m, std::nullopt);
    EXPECT_EQ(m.commentCount, 7);

    const auto bare = TDParse::message(Fixtures::parse(
        R"({"id": 1, "edit_date": 0, "interaction_info": {"reply_info": {"comment_count": 7}}})"));
    EXPECT_TRUE(bare->hasCommentThread);
    EXPECT_EQ(bare->commentCount, 7);
    // An edit_date of 0 means not edited. Comment info alone is enough to mark a comment thread.
    EXPECT_FALSE(bare->isEdited);
}

TEST(MessageParser, ServiceMessages)
{
    struct Row {
        const char* fixture;
        QList<qint64> users;
    };
    const std::vector<Row> rows{
        {"service_join", {1001}},
        {"service_add", {11, 12}},
        {"service_delete", {33}},
        {"service_markers", {}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.fixture);
        const ChatMessage m = parsed(r.fixture);
        EXPECT_TRUE(m.isService);
        EXPECT_EQ(m.serviceUserIds, r.users);
    }
    const QJsonObject join = Fixtures::parse(R"({"@type": "messageChatJoinByLink"})");
    EXPECT_TRUE(TDParse::serviceUserIds(join, 0).isEmpty());
    // The numeric string "2" is read and "x" is skipped. The second argument, 5, is not added for
    // this content type.
    EXPECT_EQ(TDParse::serviceUserIds(Fixtures::parse(R"({"@type": "messageChatAddMembers", "user_ids": [1, "2", "x"]})"), 5),
              (QList<qint64>{1, 2}));
}

TEST(MessageParser, RichMessage)
{
    const ChatMessage m = parsed("rich");
    EXPECT_EQ(m.text, QStringLiteral("Report\n\nPlain bold link\n\n[x] todo"));
    // Text blocks are joined with blank lines. Bold starts at 14 on "bold" after "Report\n\nPlain
    // ", and the link follows at 19.
    EXPECT_EQ(Fixtures::spans(m.textEntities), (QStringList{"Bold@14+4", "TextUrl@19+4"}));
    EXPECT_EQ(m.textEntities[1].url, QStringLiteral("https://example.org"));
    ASSERT_EQ(m.richBlocks.size(), 2);
    EXPECT_TRUE(m.richBlocks[0].isTable());
    EXPECT_EQ(m.richBlocks[0].caption, QStringLiteral("Totals"));
    EXPECT_TRUE(m.richBlocks[1].isFormula());
    EXPECT_EQ(m.richBlocks[1].expression, QStringLiteral("e^{i\\pi}+1=0"));
    // A rich message without text gets the search-result label.
    EXPECT_EQ(parsed("rich_empty").text, telegramText("chatSearchMessageResultLabel"));
}

TEST(MessageParser, LinkPreviewAndKeyboards)
{
    const ChatMessage m = parsed("link_preview");
    ASSERT_TRUE(m.linkPreview);
    EXPECT_EQ(m.linkPreview->image->id, 4);
    EXPECT_EQ(m.textEntities.size(), 1);
    EXPECT_EQ(parsed("inline_keyboard").buttonRows.size(), 2);
    EXPECT_TRUE(parsed("reply_keyboard").replyKeyboard);
    EXPECT_TRUE(parsed("remove_keyboard").removesReplyKeyboard);
    EXPECT_FALSE(parsed("remove_keyboard").replyKeyboard);
}

TEST(MessageParser, MissingIdAndContent)
{
    // A message without an id gives nothing. The next case shows that an id written as a string is
    // read.
    EXPECT_FALSE(TDParse::message(Fixtures::parse(R"({"chat_id": 1, "content": {"@type": "messageText"}})")));
    const auto bare = TDParse::message(Fixtures::parse(R"({"id": "9"})"));
    ASSERT_TRUE(bare);
    EXPECT_EQ(bare->id, 9);
    EXPECT_FALSE(bare->chatId);
    EXPECT_EQ(bare->text, telegramText("chatSearchMessageResultLabel"));
    EXPECT_FALSE(bare->contentType);
    EXPECT_FALSE(bare->image);
    EXPECT_EQ(bare->date, 0);
}

TEST(MessageParser, CustomEmojiHelpers)
{
    const QJsonObject content = Fixtures::get(QStringLiteral("messages.json"), QStringLiteral("photo_caption")).value(QLatin1String("content")).toObject();
    const auto fromContent = TDParse::customEmojiEntitiesForContent(content);
    ASSERT_EQ(fromContent.size(), 1);
    EXPECT_EQ(fromContent[0].id, 42);
    MessageTextEntity any;
    any.type = QStringLiteral("textEntityTypeBold");
    any.customEmojiId = 7;
    const auto all = TDParse::customEmojiEntitiesFrom({any, any, MessageTextEntity{}});
    // Every entity with a custom emoji id counts, bold or not. The entity without one is skipped,
    // leaving 2 of 3.
    EXPECT_EQ(all.size(), 2);   // duplicates kept, whatever the type
    EXPECT_TRUE(TDParse::customEmojiEntitiesForContent(std::nullopt).isEmpty());
}

TEST(MessageParser, DraftText)
{
    // Both the current content shape and the older input_message_text shape are read. Other
    // content types give an empty string.
    EXPECT_EQ(TDParse::draftText(Fixtures::parse(R"({"@type": "draftMessage", "date": 1, "effect_id": "0",
        "content": {"@type": "draftMessageContentText", "text": {"@type": "formattedText", "text": "later", "entities": []}}})")),
              QStringLiteral("later"));
    EXPECT_EQ(TDParse::draftText(Fixtures::parse(R"({"input_message_text": {"@type": "inputMessageText", "text": {"text": "old"}}})")),
              QStringLiteral("old"));
    EXPECT_EQ(TDParse::draftText(Fixtures::parse(R"({"content": {"@type": "draftMessageContentVoiceNote"}})")), QString());
    EXPECT_EQ(TDParse::draftText(std::nullopt), QString());
}

TEST(ChatMessageModel, EditableComposerTextByTheBracketRule)
{
    struct Row {
        const char* type;
        QString text;
        bool outgoing, canBeEdited;
        QString editable;
        bool canEdit;
    };
    // Expected: caption text wholly in brackets on a photo counts as a label and edits as empty,
    // even when written by hand. Partial brackets, as in "[File] a.pdf", and plain text messages
    // keep the text. Spaces survive as typed. A sticker never edits in the composer, even when
    // canBeEdited is set.
    const std::vector<Row> rows{
        {"messagePhoto", "[Image]", true, false, "", true},
        {"messagePhoto", "  look  ", false, true, "  look  ", true},
        {"messagePhoto", "[my own caption]", true, false, "", true},
        {"messageDocument", "[File] a.pdf", true, false, "[File] a.pdf", true},
        {"messageText", "[bracketed]", true, false, "[bracketed]", true},
        {"messageText", "  ", false, false, "  ", false},
        {"messageSticker", "[Sticker]", true, true, "[Sticker]", false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string(r.type) + " " + r.text.toStdString());
        ChatMessage m(1, 2, r.outgoing, r.text, 0);
        m.contentType = QLatin1String(r.type);
        m.canBeEdited = r.canBeEdited;
        EXPECT_EQ(m.editableComposerText(), r.editable);
        EXPECT_EQ(m.canEditInComposer(), r.canEdit);
    }
    // The labels the parser puts in place of a missing caption never reach the edit field.
    for (const char* fixture : {"photo", "video", "animation", "audio"}) {
        SCOPED_TRACE(fixture);
        const ChatMessage m = parsed(fixture);
        ASSERT_FALSE(m.text.isEmpty());
        EXPECT_EQ(m.editableComposerText(), QString()) << m.text.toStdString();
    }
    ChatMessage dice(1, 2, false, QString(), 0);
    dice.contentType = QStringLiteral("messageDice");
    dice.diceEmoji = QString();
    // An empty dice emoji is not counted as a dice.
    EXPECT_FALSE(dice.isDice());
    ChatMessage doc(1, 2, false, QString(), 0);
    doc.contentType = QStringLiteral("messageDocument");
    // A document without an album id still counts as album file media, while a photo without one
    // is not album visual media.
    EXPECT_TRUE(doc.isAlbumFileMedia());
    ChatMessage photo(1, 2, false, QString(), 0);
    photo.contentType = QStringLiteral("messagePhoto");
    EXPECT_FALSE(photo.isAlbumVisualMedia());
}
