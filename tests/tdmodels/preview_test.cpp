#include "fixtures.h"

#include "tdlib/td_parse_preview.h"

#include <gmock/gmock.h>

namespace {

QJsonObject content(const QString& name) { return Fixtures::get(QStringLiteral("contents.partial.json"), name); }

// Until the string tables land a key comes back as itself, so a filled key shows its arguments' effect
// only when the text has placeholders; these rows therefore assert the key that was chosen.
struct Row {
    const char* fixture;
    QString text;
};

} // namespace

TEST(MessagePreview, EveryContentType)
{
    const std::vector<Row> rows{
        {"text", QStringLiteral("hello")},
        {"photo_caption", QStringLiteral("look")},
        {"photo_blank_caption", QStringLiteral(" ")},
        {"photo", QStringLiteral("composerImagePreview")},
        {"video", QStringLiteral("chatVideoPlaceholder")},
        {"video_caption", QStringLiteral("clip")},
        {"video_note", QStringLiteral("tdMessageVideoMessage")},
        {"voice_caption", QStringLiteral("composerVoicePreview")},
        {"audio", QStringLiteral("tdMessageMusic")},
        {"document_caption", QStringLiteral("see")},
        {"document_name", QStringLiteral("tdMessageFileWithName")},
        {"document_empty_name", QStringLiteral("tdMessageFileWithName")},
        {"document_no_name", QStringLiteral("channelsFileAttachment")},
        {"sticker_emoji", QStringLiteral("tdMessageStickerWithEmoji")},
        {"sticker", QStringLiteral("tdMessageStickerPreview")},
        {"animation", QStringLiteral("tdMessageGif")},
        {"animation_caption", QStringLiteral("funny")},
        {"animated_emoji", QStringLiteral("❤")},
        {"location", QStringLiteral("composerLocationPreview")},
        {"venue", QStringLiteral("composerLocationPreview")},
        {"contact", QStringLiteral("tdMessageContactCard")},
        {"poll", QStringLiteral("tdMessagePoll")},
        {"checklist_title", QStringLiteral("Trip")},
        {"checklist", QStringLiteral("tdMessageChecklist")},
        {"call_video", QStringLiteral("tdMessageVideoCall")},
        {"call_voice", QStringLiteral("tdMessageVoiceCall")},
        {"dice", QStringLiteral("🎲")},
        {"dice_empty", QString()},
        {"dice_none", QStringLiteral("tdMessageDice")},
        {"game", QStringLiteral("tdMessageGame")},
        {"invoice", QStringLiteral("tdMessageProduct")},
        {"story", QStringLiteral("tdMessageForwardedStory")},
        {"messageGiveaway", QStringLiteral("tdMessageGiveaway")},
        {"messageGiveawayWinners", QStringLiteral("tdMessageGiveaway")},
        {"messageGiveawayCompleted", QStringLiteral("tdMessageGiveaway")},
        {"messagePaidMedia", QStringLiteral("tdMessagePaidContent")},
        {"messageUnsupported", QStringLiteral("tdMessageUnsupportedCurrentVersion")},
        {"svc_messageExpiredPhoto", QStringLiteral("tdMessageSystemMessage")},
        {"svc_price", QStringLiteral("tdMessagePaidMessagePriceChanged")},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.fixture);
        EXPECT_EQ(TDParse::messageText(content(QLatin1String(r.fixture))), r.text);
    }
    for (const char* gift : {"messageGift", "messagePremiumGiftCode", "messageGiftedPremium", "messageGiftedStars",
                             "messageGiftedTon", "messageUpgradedGift", "messageRefundedUpgradedGift"}) {
        SCOPED_TRACE(gift);
        EXPECT_EQ(TDParse::messageText(content(QLatin1String(gift))), QStringLiteral("tdMessageGift"));
    }
    for (const char* post : {"messageSuggestedPostApproved", "messageSuggestedPostApprovalFailed",
                             "messageSuggestedPostDeclined", "messageSuggestedPostPaid", "messageSuggestedPostRefunded"}) {
        SCOPED_TRACE(post);
        EXPECT_EQ(TDParse::messageText(content(QLatin1String(post))), QStringLiteral("tdMessageSubmission"));
    }
    EXPECT_EQ(TDParse::messageText(Fixtures::parse(R"({"@type": "messageSomethingNew"})")),
              QStringLiteral("chatSearchMessageResultLabel"));
    EXPECT_EQ(TDParse::messageText(Fixtures::parse(R"({"@type": "messageText"})")), QString());
    EXPECT_EQ(TDParse::messageText(Fixtures::parse(R"({"@type": "messageAnimatedEmoji", "animated_emoji": {}})")),
              QStringLiteral("composerAnimatedEmojiPreview"));
    EXPECT_EQ(TDParse::messageText(Fixtures::parse(R"({"@type": "messageFuture", "caption": {"@type": "formattedText", "text": "inside"}})")),
              QStringLiteral("inside"));
    EXPECT_EQ(TDParse::messageText(Fixtures::parse(R"({"@type": "messageRichMessage", "message": {"blocks": [
        {"@type": "pageBlockParagraph", "text": {"@type": "richTextPlain", "text": "rich"}}]}})")), QStringLiteral("rich"));
    EXPECT_EQ(TDParse::messageText(Fixtures::parse(R"({"@type": "messageRichMessage", "message": {"blocks": []}})")),
              QStringLiteral("chatSearchMessageResultLabel"));
}

TEST(MessagePreview, ServiceSentences)
{
    const std::vector<Row> rows{
        {"svc_messageContactRegistered", QStringLiteral("tdMessageUserJoinedTelegram")},
        {"svc_messageChatChangePhoto", QStringLiteral("tdMessageGroupPhotoUpdated")},
        {"svc_messageChatDeletePhoto", QStringLiteral("tdMessageGroupPhotoDeleted")},
        {"svc_messageChatAddMembers", QStringLiteral("tdMessageNewMemberJoinedGroup")},
        {"svc_messageChatJoinByLink", QStringLiteral("tdMessageJoinedGroupByLink")},
        {"svc_messageChatJoinByRequest", QStringLiteral("groupManagementLogJoinedGroup")},
        {"svc_messageChatDeleteMember", QStringLiteral("tdMessageMemberLeftGroup")},
        {"svc_messagePinMessage", QStringLiteral("tdMessageMessagePinned")},
        {"svc_messageBasicGroupChatCreate", QStringLiteral("tdMessageGroupCreated")},
        {"svc_messageSupergroupChatCreate", QStringLiteral("tdMessageGroupCreated")},
        {"svc_messageVideoChatStarted", QStringLiteral("tdMessageGroupVideoChatStarted")},
        {"svc_messageVideoChatEnded", QStringLiteral("tdMessageGroupVideoChatEnded")},
        {"svc_messageForumTopicCreated", QStringLiteral("groupManagementLogCreatedTopic")},
        {"svc_messageChatBoost", QStringLiteral("tdMessageBoostedGroup")},
        {"svc_messageScreenshotTaken", QStringLiteral("secretChatScreenshot")},
        {"svc_messageExpiredVideo", QStringLiteral("tdMessageSystemMessage")},
        {"svc_messageExpiredVideoNote", QStringLiteral("tdMessageSystemMessage")},
        {"svc_messageExpiredVoiceNote", QStringLiteral("tdMessageSystemMessage")},
        {"svc_messageChatUpgradeTo", QStringLiteral("tdMessageSystemMessage")},
        {"svc_messageCustomServiceAction", QStringLiteral("tdMessageSystemMessage")},
        {"svc_price_off", QStringLiteral("tdMessagePaidMessagesDisabled")},
        {"svc_direct_price", QStringLiteral("tdMessagePaidMessagePriceChanged")},
        {"svc_autodelete_day", QStringLiteral("tdMessageAutoDeleteTimerChanged")},
        {"svc_autodelete_off", QStringLiteral("tdMessageAutoDeleteTimerDisabled")},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.fixture);
        const QJsonObject c = content(QLatin1String(r.fixture));
        EXPECT_TRUE(TDParse::isServiceContent(c.value(QLatin1String("@type")).toString()));
        EXPECT_EQ(TDParse::serviceText(c), r.text);
        EXPECT_EQ(TDParse::messageText(c), r.text);
    }
    EXPECT_EQ(TDParse::serviceText(std::nullopt), QStringLiteral("tdMessageSystemMessage"));
    EXPECT_EQ(TDParse::serviceText(Fixtures::parse(R"({"title": "x"})")), QStringLiteral("tdMessageSystemMessage"));
    EXPECT_FALSE(TDParse::isServiceContent(std::nullopt));
    EXPECT_FALSE(TDParse::isServiceContent(QStringLiteral("messageText")));
}

namespace {

// "key|value1|appStrings" of a line, or its literal text.
QString describe(const TDParse::PreviewLine& line)
{
    if (line.literal) {
        return QStringLiteral("literal:") + *line.literal;
    }
    QString out = line.key;
    for (const auto& [name, value] : line.args) {
        out += QLatin1Char('|') + name + QLatin1Char('=') + value;
    }
    return line.appStrings ? out + QStringLiteral("|app") : out;
}

} // namespace

TEST(MessagePreview, KeysAndArguments)
{
    struct Line {
        const char* fixture;
        QString line;
    };
    const std::vector<Line> rows{
        {"document_name", "tdMessageFileWithName|value1=a.pdf"},
        {"document_empty_name", "tdMessageFileWithName|value1="},
        {"sticker_emoji", "tdMessageStickerWithEmoji|value1=😀"},
        {"photo_blank_caption", "literal: "},
        {"svc_title", "tdMessageGroupNameChanged|value1=Club"},
        {"svc_price", "tdMessagePaidMessagePriceChanged|value1=25"},
        {"svc_direct_price", "tdMessagePaidMessagePriceChanged|value1=10"},
        {"svc_autodelete_day", "tdMessageAutoDeleteTimerChanged|value1=chatInfoAutoDeleteOneDay"},
        {"svc_messageChatJoinByRequest", "groupManagementLogJoinedGroup|app"},
        {"svc_messageScreenshotTaken", "secretChatScreenshot|app"},
    };
    for (const Line& r : rows) {
        SCOPED_TRACE(r.fixture);
        EXPECT_EQ(describe(TDParse::messageLine(content(QLatin1String(r.fixture)))), r.line);
    }
    EXPECT_EQ(describe(TDParse::serviceLine(Fixtures::parse(R"({"@type": "messagePaidMessagePriceChanged", "price": 3})"))),
              QStringLiteral("tdMessagePaidMessagePriceChanged|value1=3"));
    EXPECT_EQ(describe(TDParse::serviceLine(Fixtures::parse(R"({"@type": "messageChatChangeTitle"})"))),
              QStringLiteral("tdMessageGroupNameChanged|value1="));
    EXPECT_EQ(describe(TDParse::serviceLine(Fixtures::parse(
                  R"({"@type": "messageChatSetMessageAutoDeleteTime", "message_auto_delete_time": {"time": 0}, "time": 60})"))),
              QStringLiteral("tdMessageAutoDeleteTimerDisabled"));
    EXPECT_EQ(describe(TDParse::serviceLine(Fixtures::parse(
                  R"({"@type": "messageChatSetMessageAutoDeleteTime", "auto_delete_time": 7200})"))),
              QStringLiteral("tdMessageAutoDeleteTimerChanged|value1=tdMessageHoursDuration"));
    // The text is the looked-up key with its arguments filled in.
    const TDParse::PreviewLine filled{std::nullopt, QStringLiteral("[File] {value1}"), {{QStringLiteral("value1"), QStringLiteral("a.pdf")}}};
    EXPECT_EQ(filled.text(), QStringLiteral("[File] a.pdf"));
}

TEST(MessagePreview, FormatDuration)
{
    struct D {
        qint64 seconds;
        QString key;
    };
    const std::vector<D> rows{
        {0, QStringLiteral("chatInfoAutoDeleteOff|app")},
        {-5, QStringLiteral("chatInfoAutoDeleteOff|app")},
        {59, QStringLiteral("tdMessageSecondsDuration|value1=59")},
        {60, QStringLiteral("tdMessageMinutesDuration|value1=1")},
        {90, QStringLiteral("tdMessageSecondsDuration|value1=90")},
        {3600, QStringLiteral("tdMessageHoursDuration|value1=1")},
        {5400, QStringLiteral("tdMessageMinutesDuration|value1=90")},
        {86400, QStringLiteral("chatInfoAutoDeleteOneDay|app")},
        {172800, QStringLiteral("tdMessageDaysDuration|value1=2")},
    };
    for (const D& d : rows) {
        SCOPED_TRACE(d.seconds);
        EXPECT_EQ(describe(TDParse::durationLine(d.seconds)), d.key);
        EXPECT_EQ(TDParse::formatDuration(d.seconds), d.key.section(QLatin1Char('|'), 0, 0));
    }
}
