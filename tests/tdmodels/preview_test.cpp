/*
 * Checks how TDParse turns a message content object into a one-line preview. messageText gives the
 * final string, while messageLine and serviceLine give the PreviewLine behind it: either a literal
 * text, or a key with named arguments and an appStrings flag. durationLine and formatDuration turn
 * a second count into a duration phrase. Fixture contents are named entries of
 * contents.partial.json, and edge cases are built inline with Fixtures::parse. Expected strings
 * are built with telegramText and AppStrings::t, so most checks compare the chosen key and
 * arguments, and only a few English strings guard the wording itself.
 */
#include "fixtures.h"

#include "tdlib/td_parse_preview.h"

#include "l10n/app_strings.h"
#include "l10n/telegram_text.h"

#include <gmock/gmock.h>

namespace {

// Every fixture name used below must exist as an entry in contents.partial.json, because the name
// is passed straight to Fixtures::get.
QJsonObject content(const QString& name) { return Fixtures::get(QStringLiteral("contents.partial.json"), name); }

// Builds the single-argument map the expected keys use; value1 is the only placeholder these tests
// fill, e.g. value1("a.pdf") for the named file label.
L10nArgs value1(const QString& value) { return L10nArgs{{QStringLiteral("value1"), value}}; }

// What the reader sees: the looked-up text of the chosen key with its arguments filled in.
struct Row {
    // Entry name in the fixture file, also used as the SCOPED_TRACE label so a failing row names
    // itself.
    const char* fixture;
    // An empty QString, as for dice_empty, means the preview is expected to be empty rather than a
    // fallback label.
    QString text;
};

} // namespace

// Walks one fixture per content kind, checking the preview text and, for media labels, the bracket
// shape the composer relies on.
TEST(MessagePreview, EveryContentType)
{
    // Paired rows pin the choice between caption and label: photo_caption yields its caption and
    // photo alone yields the image label, but photo_blank_caption keeps a single space instead of
    // falling back. document_empty_name still picks the named-file key with an empty value1, while
    // document_no_name switches to a different key entirely.
    const std::vector<Row> rows{
        {"text", QStringLiteral("hello")},
        {"photo_caption", QStringLiteral("look")},
        {"photo_blank_caption", QStringLiteral(" ")},
        {"photo", telegramText("composerImagePreview")},
        {"video", telegramText("chatVideoPlaceholder")},
        {"video_caption", QStringLiteral("clip")},
        {"video_note", telegramText("tdMessageVideoMessage")},
        {"voice_caption", telegramText("composerVoicePreview")},
        {"audio", telegramText("tdMessageMusic")},
        {"document_caption", QStringLiteral("see")},
        {"document_name", telegramText("tdMessageFileWithName", value1("a.pdf"))},
        {"document_empty_name", telegramText("tdMessageFileWithName", value1(""))},
        {"document_no_name", telegramText("channelsFileAttachment")},
        {"sticker_emoji", telegramText("tdMessageStickerWithEmoji", value1("😀"))},
        {"sticker", telegramText("tdMessageStickerPreview")},
        {"animation", telegramText("tdMessageGif")},
        {"animation_caption", QStringLiteral("funny")},
        {"animated_emoji", QStringLiteral("❤")},
        {"location", telegramText("composerLocationPreview")},
        {"venue", telegramText("composerLocationPreview")},
        {"contact", telegramText("tdMessageContactCard")},
        {"poll", telegramText("tdMessagePoll")},
        {"checklist_title", QStringLiteral("Trip")},
        {"checklist", telegramText("tdMessageChecklist")},
        {"call_video", telegramText("tdMessageVideoCall")},
        {"call_voice", telegramText("tdMessageVoiceCall")},
        {"dice", QStringLiteral("🎲")},
        {"dice_empty", QString()},
        {"dice_none", telegramText("tdMessageDice")},
        {"game", telegramText("tdMessageGame")},
        {"invoice", telegramText("tdMessageProduct")},
        {"story", telegramText("tdMessageForwardedStory")},
        {"messageGiveaway", telegramText("tdMessageGiveaway")},
        {"messageGiveawayWinners", telegramText("tdMessageGiveaway")},
        {"messageGiveawayCompleted", telegramText("tdMessageGiveaway")},
        {"messagePaidMedia", telegramText("tdMessagePaidContent")},
        {"messageUnsupported", telegramText("tdMessageUnsupportedCurrentVersion")},
        {"svc_messageExpiredPhoto", telegramText("tdMessageSystemMessage")},
        {"svc_price", telegramText("tdMessagePaidMessagePriceChanged", value1("25"))},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.fixture);
        const QJsonObject c = content(QLatin1String(r.fixture));
        // messageText is checked for every row; the bracket check below runs only for key lines
        // that are not service content.
        EXPECT_EQ(TDParse::messageText(c), r.text);
        // The composer tells a media label from a caption by its brackets, so every label must keep them;
        // only the file label is followed by the file's name.
        const TDParse::PreviewLine line = TDParse::messageLine(c);
        // Literal lines such as captions, emoji and plain text, and service sentences, carry no
        // brackets and are skipped. dice_empty's empty text can pass only because its line is
        // literal.
        if (!line.literal && !TDParse::isServiceContent(c.value(QLatin1String("@type")).toString())) {
            // For the named file label the text looks like "[File] a.pdf", so it must start with
            // '[' and contain ']'; every other label must also end with ']'.
            const bool named = line.key == QLatin1String("tdMessageFileWithName");
            EXPECT_TRUE(r.text.startsWith(QLatin1Char('[')) && (named ? r.text.contains(QLatin1Char(']')) : r.text.endsWith(QLatin1Char(']'))))
                << r.text.toStdString();
        }
    }
    // All seven gift content types collapse onto one gift label, and the trace names whichever one
    // diverges.
    for (const char* gift : {"messageGift", "messagePremiumGiftCode", "messageGiftedPremium", "messageGiftedStars",
                             "messageGiftedTon", "messageUpgradedGift", "messageRefundedUpgradedGift"}) {
        SCOPED_TRACE(gift);
        EXPECT_EQ(TDParse::messageText(content(QLatin1String(gift))), telegramText("tdMessageGift"));
    }
    // Every suggested-post outcome (approved, failed, declined, paid or refunded) maps to the same
    // submission label.
    for (const char* post : {"messageSuggestedPostApproved", "messageSuggestedPostApprovalFailed",
                             "messageSuggestedPostDeclined", "messageSuggestedPostPaid", "messageSuggestedPostRefunded"}) {
        SCOPED_TRACE(post);
        EXPECT_EQ(TDParse::messageText(content(QLatin1String(post))), telegramText("tdMessageSubmission"));
    }
    // An unknown @type falls back to the generic search-result label rather than an empty string.
    EXPECT_EQ(TDParse::messageText(Fixtures::parse(R"({"@type": "messageSomethingNew"})")),
              telegramText("chatSearchMessageResultLabel"));
    // A messageText with no text field gives an empty preview, unlike the unknown-type case above.
    EXPECT_EQ(TDParse::messageText(Fixtures::parse(R"({"@type": "messageText"})")), QString());
    // An animated emoji object with no emoji inside falls back to the animated-emoji label,
    // whereas the animated_emoji fixture yields its emoji literally.
    EXPECT_EQ(TDParse::messageText(Fixtures::parse(R"({"@type": "messageAnimatedEmoji", "animated_emoji": {}})")),
              telegramText("composerAnimatedEmojiPreview"));
    // Even for an unknown type, a formattedText caption is found and used as the preview.
    EXPECT_EQ(TDParse::messageText(Fixtures::parse(R"({"@type": "messageFuture", "caption": {"@type": "formattedText", "text": "inside"}})")),
              QStringLiteral("inside"));
    // A rich message previews as the plain text of its page blocks; with no blocks it falls back
    // to the generic label checked next.
    EXPECT_EQ(TDParse::messageText(Fixtures::parse(R"({"@type": "messageRichMessage", "message": {"blocks": [
        {"@type": "pageBlockParagraph", "text": {"@type": "richTextPlain", "text": "rich"}}]}})")), QStringLiteral("rich"));
    EXPECT_EQ(TDParse::messageText(Fixtures::parse(R"({"@type": "messageRichMessage", "message": {"blocks": []}})")),
              telegramText("chatSearchMessageResultLabel"));
}

// Each service fixture must be classified as service content, and serviceText and messageText must
// agree on it, so the sentence does not depend on which entry point is called.
TEST(MessagePreview, ServiceSentences)
{
    // Expired media of every kind, group upgrades and custom actions all collapse to the generic
    // system-message key. In svc_autodelete_day, value1 is the app string for one day, because a
    // count of exactly one day uses a dedicated phrase (see FormatDuration).
    const std::vector<Row> rows{
        {"svc_messageContactRegistered", telegramText("tdMessageUserJoinedTelegram")},
        {"svc_messageChatChangePhoto", telegramText("tdMessageGroupPhotoUpdated")},
        {"svc_messageChatDeletePhoto", telegramText("tdMessageGroupPhotoDeleted")},
        {"svc_messageChatAddMembers", telegramText("tdMessageNewMemberJoinedGroup")},
        {"svc_messageChatJoinByLink", telegramText("tdMessageJoinedGroupByLink")},
        {"svc_messageChatJoinByRequest", telegramText("groupManagementLogJoinedGroup")},
        {"svc_messageChatDeleteMember", telegramText("tdMessageMemberLeftGroup")},
        {"svc_messagePinMessage", telegramText("tdMessageMessagePinned")},
        {"svc_messageBasicGroupChatCreate", telegramText("tdMessageGroupCreated")},
        {"svc_messageSupergroupChatCreate", telegramText("tdMessageGroupCreated")},
        {"svc_messageVideoChatStarted", telegramText("tdMessageGroupVideoChatStarted")},
        {"svc_messageVideoChatEnded", telegramText("tdMessageGroupVideoChatEnded")},
        {"svc_messageForumTopicCreated", telegramText("groupManagementLogCreatedTopic")},
        {"svc_messageChatBoost", telegramText("tdMessageBoostedGroup")},
        {"svc_messageScreenshotTaken", telegramText("secretChatScreenshot")},
        {"svc_messageExpiredVideo", telegramText("tdMessageSystemMessage")},
        {"svc_messageExpiredVideoNote", telegramText("tdMessageSystemMessage")},
        {"svc_messageExpiredVoiceNote", telegramText("tdMessageSystemMessage")},
        {"svc_messageChatUpgradeTo", telegramText("tdMessageSystemMessage")},
        {"svc_messageCustomServiceAction", telegramText("tdMessageSystemMessage")},
        {"svc_price_off", telegramText("tdMessagePaidMessagesDisabled")},
        {"svc_direct_price", telegramText("tdMessagePaidMessagePriceChanged", value1("10"))},
        {"svc_autodelete_day", telegramText("tdMessageAutoDeleteTimerChanged", value1(AppStrings::t("chatInfoAutoDeleteOneDay")))},
        {"svc_autodelete_off", telegramText("tdMessageAutoDeleteTimerDisabled")},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.fixture);
        const QJsonObject c = content(QLatin1String(r.fixture));
        EXPECT_TRUE(TDParse::isServiceContent(c.value(QLatin1String("@type")).toString()));
        EXPECT_EQ(TDParse::serviceText(c), r.text);
        EXPECT_EQ(TDParse::messageText(c), r.text);
    }
    // With no content at all, or content lacking @type, serviceText still returns the generic
    // system-message sentence rather than an empty string.
    EXPECT_EQ(TDParse::serviceText(std::nullopt), telegramText("tdMessageSystemMessage"));
    EXPECT_EQ(TDParse::serviceText(Fixtures::parse(R"({"title": "x"})")), telegramText("tdMessageSystemMessage"));
    // isServiceContent takes an optional type name: an absent name is false, and so is an ordinary
    // content type.
    EXPECT_FALSE(TDParse::isServiceContent(std::nullopt));
    EXPECT_FALSE(TDParse::isServiceContent(QStringLiteral("messageText")));
}

namespace {

// "key|value1|appStrings" of a line, or its literal text.
QString describe(const TDParse::PreviewLine& line)
{
    // A literal line ignores key and args; its text is prefixed with "literal:", so a literal
    // single space shows as "literal: ".
    if (line.literal) {
        return QStringLiteral("literal:") + *line.literal;
    }
    QString out = line.key;
    // Each argument is appended as |name=value, e.g. "|value1=a.pdf".
    for (const auto& [name, value] : line.args) {
        out += QLatin1Char('|') + name + QLatin1Char('=') + value;
    }
    // The "|app" suffix marks lines whose appStrings flag is set, e.g. the one-day duration and
    // the screenshot sentence.
    return line.appStrings ? out + QStringLiteral("|app") : out;
}

} // namespace

// Checks the key and arguments behind the text, which messageText alone cannot show, such as an
// empty file name still producing the named-file key with an empty value1.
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
        {"svc_autodelete_day", "tdMessageAutoDeleteTimerChanged|value1=" + AppStrings::t("chatInfoAutoDeleteOneDay")},
        {"svc_messageChatJoinByRequest", "groupManagementLogJoinedGroup|app"},
        {"svc_messageScreenshotTaken", "secretChatScreenshot|app"},
    };
    for (const Line& r : rows) {
        SCOPED_TRACE(r.fixture);
        EXPECT_EQ(describe(TDParse::messageLine(content(QLatin1String(r.fixture)))), r.line);
    }
    // The price is read from "price" here and from "paid_message_star_count" in FormatDuration,
    // and is rendered as a decimal string.
    EXPECT_EQ(describe(TDParse::serviceLine(Fixtures::parse(R"({"@type": "messagePaidMessagePriceChanged", "price": 3})"))),
              QStringLiteral("tdMessagePaidMessagePriceChanged|value1=3"));
    // A title change with no title still picks the title key, with an empty value1 rather than a
    // fallback sentence.
    EXPECT_EQ(describe(TDParse::serviceLine(Fixtures::parse(R"({"@type": "messageChatChangeTitle"})"))),
              QStringLiteral("tdMessageGroupNameChanged|value1="));
    // The nested time of 0 decides the result: the line is the disabled key even though a
    // top-level time of 60 is present.
    EXPECT_EQ(describe(TDParse::serviceLine(Fixtures::parse(
                  R"({"@type": "messageChatSetMessageAutoDeleteTime", "message_auto_delete_time": {"time": 0}, "time": 60})"))),
              QStringLiteral("tdMessageAutoDeleteTimerDisabled"));
    // The auto_delete_time spelling is read as well: 7200 seconds becomes the hours phrase with
    // value1=2, which in turn is the argument of the changed key.
    EXPECT_EQ(describe(TDParse::serviceLine(Fixtures::parse(
                  R"({"@type": "messageChatSetMessageAutoDeleteTime", "auto_delete_time": 7200})"))),
              "tdMessageAutoDeleteTimerChanged|value1=" + telegramText("tdMessageHoursDuration", value1("2")));
    // The text is the looked-up key with its arguments filled in.
    const TDParse::PreviewLine filled{std::nullopt, QStringLiteral("tdMessageFileWithName"), value1("a.pdf")};
    // In English the file label is a bracketed word followed by a space and the value, which is
    // the shape the bracket check in EveryContentType accepts.
    EXPECT_EQ(filled.text(), QStringLiteral("[File] a.pdf"));
}

// durationLine picks the largest unit that divides the count exactly: 90 s is not a whole minute,
// so it stays "90 sec"; 5400 s is 90 whole minutes but not whole hours; and 86400 s uses the
// dedicated one-day app string. Zero and negative counts both read as Off.
TEST(MessagePreview, FormatDuration)
{
    // The English column guards the wording: one key serves every count, so "1 hours" must not appear.
    struct D {
        qint64 seconds;
        QString line;
        QString english;
    };
    const std::vector<D> rows{
        {0, "chatInfoAutoDeleteOff|app", "Off"},
        {-5, "chatInfoAutoDeleteOff|app", "Off"},
        {1, "tdMessageSecondsDuration|value1=1", "1 sec"},
        {59, "tdMessageSecondsDuration|value1=59", "59 sec"},
        {60, "tdMessageMinutesDuration|value1=1", "1 min"},
        {90, "tdMessageSecondsDuration|value1=90", "90 sec"},
        {3600, "tdMessageHoursDuration|value1=1", "1 hr"},
        {5400, "tdMessageMinutesDuration|value1=90", "90 min"},
        {7200, "tdMessageHoursDuration|value1=2", "2 hr"},
        {86400, "chatInfoAutoDeleteOneDay|app", "1 day"},
        {172800, "tdMessageDaysDuration|value1=2", "2 days"},
    };
    for (const D& d : rows) {
        SCOPED_TRACE(d.seconds);
        EXPECT_EQ(describe(TDParse::durationLine(d.seconds)), d.line);
        // formatDuration is the English rendering of the same choice, so the line column and the
        // English column must change together.
        EXPECT_EQ(TDParse::formatDuration(d.seconds), d.english);
    }
    // The sentences around a count read for any count as well.
    EXPECT_EQ(TDParse::serviceText(Fixtures::parse(R"({"@type": "messageChatSetMessageAutoDeleteTime", "message_auto_delete_time": 3600})")),
              QStringLiteral("Auto-delete messages set to 1 hr"));
    // A star count of 1 fills the same sentence as any other count, since no singular variant is
    // selected.
    EXPECT_EQ(TDParse::serviceText(Fixtures::parse(R"({"@type": "messagePaidMessagePriceChanged", "paid_message_star_count": 1})")),
              QStringLiteral("Message price in Stars changed to 1"));
}
