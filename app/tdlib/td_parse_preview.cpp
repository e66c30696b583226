/*
 * Turns TDLib message contents into one-line texts: previews, service sentences and auto-delete
 * durations. messageLine and serviceLine each choose a PreviewLine, which is either literal text
 * taken from the content (a text, caption, emoji or title) or a localisation key with an optional
 * "value1" argument. PreviewLine::text then resolves the key against the service's packs or the
 * application's tables. Service contents, recognised by isServiceContent, are routed from
 * messageLine to serviceLine. The QString functions build the line and resolve it at once, and
 * auto-delete sentences get their duration argument from durationLine through formatDuration.
 */
#include "tdlib/td_parse_preview.h"

#include "l10n/app_strings.h"
#include "l10n/telegram_text.h"
#include "tdlib/td_json.h"
#include "tdlib/td_parse_rich.h"

#include <QHash>
#include <QSet>

namespace TDParse {

namespace {

using L10nKey = const char*;

// key is resolved by telegramText and appKey by AppStrings, both without arguments.
PreviewLine key(L10nKey k)
{
    return PreviewLine{std::nullopt, QLatin1String(k), {}, false};
}

PreviewLine appKey(L10nKey k)
{
    return PreviewLine{std::nullopt, QLatin1String(k), {}, true};
}

// A literal skips lookup: text() returns it unchanged, even when it is empty.
PreviewLine literal(const QString& text)
{
    return PreviewLine{text, QString(), {}, false};
}

// The single argument is always named "value1"; appStrings chooses which table resolves the key.
PreviewLine arg1(L10nKey k, const QString& value, bool appStrings = false)
{
    return PreviewLine{std::nullopt, QLatin1String(k), L10nArgs{{QStringLiteral("value1"), value}}, appStrings};
}

// The "text" of the content's object "caption", when it is not empty (blanks count as text).
std::optional<QString> caption(const QJsonObject& content)
{
    const auto c = TdJson::obj(content, "caption");
    if (!c) {
        return std::nullopt;
    }
    auto text = TdJson::str(*c, "text");
    return text && !text->isEmpty() ? text : std::nullopt;
}

// A photo captioned "Sunset" previews as "Sunset"; without a caption it previews as the text of
// the given key.
PreviewLine captionOr(const QJsonObject& content, L10nKey k)
{
    const auto c = caption(content);
    return c ? literal(*c) : key(k);
}

// Contents whose preview is one fixed label.
const QHash<QString, L10nKey>& fixedLabels()
{
    // The table is built once, on first use, in a function-local static; the loops map every
    // giveaway, gift and suggested-post variant to one shared key.
    static const QHash<QString, L10nKey> labels = [] {
        QHash<QString, L10nKey> h{
            {QStringLiteral("messageVideoNote"), "tdMessageVideoMessage"},
            {QStringLiteral("messageVoiceNote"), "composerVoicePreview"},
            {QStringLiteral("messageLocation"), "composerLocationPreview"},
            {QStringLiteral("messageVenue"), "composerLocationPreview"},
            {QStringLiteral("messageContact"), "tdMessageContactCard"},
            {QStringLiteral("messagePoll"), "tdMessagePoll"},
            {QStringLiteral("messageGame"), "tdMessageGame"},
            {QStringLiteral("messageInvoice"), "tdMessageProduct"},
            {QStringLiteral("messageStory"), "tdMessageForwardedStory"},
            {QStringLiteral("messagePaidMedia"), "tdMessagePaidContent"},
            {QStringLiteral("messageUnsupported"), "tdMessageUnsupportedCurrentVersion"},
        };
        for (const char* t : {"messageGiveaway", "messageGiveawayWinners", "messageGiveawayCompleted"}) {
            h.insert(QLatin1String(t), "tdMessageGiveaway");
        }
        for (const char* t : {"messageGift", "messagePremiumGiftCode", "messageGiftedPremium", "messageGiftedStars",
                              "messageGiftedTon", "messageUpgradedGift", "messageRefundedUpgradedGift"}) {
            h.insert(QLatin1String(t), "tdMessageGift");
        }
        for (const char* t : {"messageSuggestedPostInfo", "messageSuggestedPostApproved",
                              "messageSuggestedPostApprovalFailed", "messageSuggestedPostDeclined",
                              "messageSuggestedPostPaid", "messageSuggestedPostRefunded"}) {
            h.insert(QLatin1String(t), "tdMessageSubmission");
        }
        return h;
    }();
    return labels;
}

// The first of the given keys that holds a number, else 0.
qint64 firstNumber(const QJsonObject& o, std::initializer_list<const char*> keys)
{
    for (const char* key : keys) {
        // Keys are tried in order and the first one for which TdJson::integer yields a value wins;
        // later keys are not read.
        if (const auto v = TdJson::integer(o, key)) {
            return *v;
        }
    }
    return 0;
}

// Reads either a nested object "message_auto_delete_time" with a "time" number, or a flat number
// under one of three keys. An absent or non-numeric value gives 0, which callers read as disabled.
qint64 autoDeleteTime(const QJsonObject& content)
{
    if (const auto nested = TdJson::obj(content, "message_auto_delete_time")) {
        if (const auto t = TdJson::integer(*nested, "time")) {
            return *t;
        }
    }
    return firstNumber(content, {"message_auto_delete_time", "time", "auto_delete_time"});
}

} // namespace

// The set is built once; a missing content type is never a service content.
bool isServiceContent(const std::optional<QString>& contentType)
{
    static const QSet<QString> service = [] {
        QSet<QString> s;
        for (const char* t :
             {"messageBasicGroupChatCreate", "messageSupergroupChatCreate", "messageChatChangeTitle",
              "messageChatChangePhoto", "messageChatDeletePhoto", "messageChatAddMembers", "messageChatJoinByLink",
              "messageChatJoinByRequest", "messageChatDeleteMember", "messageChatUpgradeTo", "messageChatUpgradeFrom",
              "messagePinMessage", "messagePaidMessagePriceChanged", "messageDirectMessagePriceChanged",
              "messageContactRegistered", "messageChatSetTheme", "messageCustomServiceAction",
              "messageChatSetMessageAutoDeleteTime", "messageVideoChatStarted", "messageVideoChatEnded",
              "messageForumTopicCreated", "messageChatBoost", "messageScreenshotTaken", "messageExpiredPhoto",
              "messageExpiredVideo", "messageExpiredVideoNote", "messageExpiredVoiceNote"}) {
            s.insert(QLatin1String(t));
        }
        return s;
    }();
    return contentType && service.contains(*contentType);
}

// Missing content and unlisted types give the generic system-message key. Most types map to fixed
// keys; a title change passes the new title as "value1", which is empty when absent, and price and
// timer changes pass numbers.
PreviewLine serviceLine(const std::optional<QJsonObject>& content)
{
    if (!content) {
        return key("tdMessageSystemMessage");
    }
    const QString type = TdJson::type(*content).value_or(QString());
    const auto is = [&type](const char* t) { return type == QLatin1String(t); };
    if (is("messageContactRegistered")) return key("tdMessageUserJoinedTelegram");
    if (is("messageChatChangeTitle")) return arg1("tdMessageGroupNameChanged", TdJson::str(*content, "title").value_or(QString()));
    if (is("messageChatChangePhoto")) return key("tdMessageGroupPhotoUpdated");
    if (is("messageChatDeletePhoto")) return key("tdMessageGroupPhotoDeleted");
    if (is("messageChatAddMembers")) return key("tdMessageNewMemberJoinedGroup");
    if (is("messageChatJoinByLink")) return key("tdMessageJoinedGroupByLink");
    if (is("messageChatJoinByRequest")) return appKey("groupManagementLogJoinedGroup");
    if (is("messageChatDeleteMember")) return key("tdMessageMemberLeftGroup");
    if (is("messagePinMessage")) return key("tdMessageMessagePinned");
    if (is("messagePaidMessagePriceChanged") || is("messageDirectMessagePriceChanged")) {
        // A price below 1, including the 0 that firstNumber gives when every key is absent, means
        // paid messages are off. A star count of 50 gives the price-change key with "value1" =
        // "50".
        const qint64 price = firstNumber(*content, {"paid_message_star_count", "star_count", "price"});
        return price < 1 ? key("tdMessagePaidMessagesDisabled")
                         : arg1("tdMessagePaidMessagePriceChanged", QString::number(price));
    }
    if (is("messageChatSetMessageAutoDeleteTime")) {
        // The timer is written through formatDuration: 604800 seconds is a whole number of days,
        // so the argument is the days-duration text with "value1" = "7".
        const qint64 time = autoDeleteTime(*content);
        return time < 1 ? key("tdMessageAutoDeleteTimerDisabled")
                        : arg1("tdMessageAutoDeleteTimerChanged", formatDuration(time));
    }
    if (is("messageBasicGroupChatCreate") || is("messageSupergroupChatCreate")) return key("tdMessageGroupCreated");
    if (is("messageVideoChatStarted")) return key("tdMessageGroupVideoChatStarted");
    if (is("messageVideoChatEnded")) return key("tdMessageGroupVideoChatEnded");
    if (is("messageForumTopicCreated")) return appKey("groupManagementLogCreatedTopic");
    if (is("messageChatBoost")) return key("tdMessageBoostedGroup");
    if (is("messageScreenshotTaken")) return appKey("secretChatScreenshot");
    return key("tdMessageSystemMessage");
}

// Order matters: service types are checked first, then the individually handled types, then the
// fixed labels. Only after all of these does the search for nested text run, ending in a generic
// label.
PreviewLine messageLine(const QJsonObject& content)
{
    const auto typeName = TdJson::type(content);
    if (isServiceContent(typeName)) {
        return serviceLine(content);
    }
    const QString type = typeName.value_or(QString());
    const auto is = [&type](const char* t) { return type == QLatin1String(t); };
    if (is("messageText")) {
        const auto text = TdJson::obj(content, "text");
        // A messageText without a "text" object gives an empty literal, not a label.
        return literal(text ? TdJson::str(*text, "text").value_or(QString()) : QString());
    }
    if (is("messageRichMessage")) {
        const auto rich = _richMessageText(TdJson::obj(content, "message"));
        // A rich message previews as its whole flattened text, blank lines between blocks
        // included; when nothing remains after flattening, the generic label is used.
        return rich ? literal(rich->text) : key("chatSearchMessageResultLabel");
    }
    if (is("messagePhoto")) return captionOr(content, "composerImagePreview");
    if (is("messageVideo")) return captionOr(content, "chatVideoPlaceholder");
    if (is("messageAudio")) return captionOr(content, "tdMessageMusic");
    // A GIF has a label of its own; it is not an animated emoji.
    if (is("messageAnimation")) return captionOr(content, "tdMessageGif");
    if (is("messageDocument")) {
        if (const auto c = caption(content)) {
            return literal(*c);
        }
        const auto document = TdJson::obj(content, "document");
        const auto name = document ? TdJson::str(*document, "file_name") : std::nullopt;
        // A caption wins; otherwise the file name goes in "value1", and a document without
        // "file_name" gets the generic attachment label.
        return name ? arg1("tdMessageFileWithName", *name) : key("channelsFileAttachment");
    }
    if (is("messageSticker")) {
        const auto sticker = TdJson::obj(content, "sticker");
        const QString emoji = sticker ? TdJson::str(*sticker, "emoji").value_or(QString()) : QString();
        // A missing sticker object or an empty emoji gives the plain sticker label.
        return emoji.isEmpty() ? key("tdMessageStickerPreview") : arg1("tdMessageStickerWithEmoji", emoji);
    }
    if (is("messageAnimatedEmoji")) {
        // This TDLib carries the emoji on the content itself, not inside "animated_emoji".
        const auto emoji = TdJson::obj(content, "animated_emoji");
        // The emoji inside "animated_emoji" is preferred; the content's own "emoji" field is read
        // only when that lookup yields nothing.
        auto text = emoji ? TdJson::str(*emoji, "emoji") : std::nullopt;
        if (!text) {
            text = TdJson::str(content, "emoji");
        }
        return text ? literal(*text) : key("composerAnimatedEmojiPreview");
    }
    if (is("messageChecklist")) {
        const auto list = TdJson::obj(content, "list");
        const auto title = list ? TdJson::obj(*list, "title") : std::nullopt;
        const QString text = title ? TdJson::str(*title, "text").value_or(QString()) : QString();
        // The checklist previews as the text of its title; a missing list, title or title text
        // falls back to the checklist label.
        return text.isEmpty() ? key("tdMessageChecklist") : literal(text);
    }
    if (is("messageCall")) {
        // A missing "is_video" counts as a voice call.
        return key(TdJson::boolean(content, "is_video").value_or(false) ? "tdMessageVideoCall" : "tdMessageVoiceCall");
    }
    if (is("messageDice")) {
        const auto emoji = TdJson::str(content, "emoji");
        return emoji ? literal(*emoji) : key("tdMessageDice");
    }
    const auto label = fixedLabels().constFind(type);
    if (label != fixedLabels().constEnd()) {
        return key(*label);
    }
    // The content is searched for the first non-blank formatted text, rich text or plain string;
    // strings starting with "message" are skipped, so type names are never shown.
    const QString nested = _nestedFormattedText(content);
    return nested.isEmpty() ? key("chatSearchMessageResultLabel") : literal(nested);
}

// Picks the largest whole unit that divides the seconds exactly. 86400 gives the one-day app key,
// 172800 gives days "2", 7200 gives hours "2", 120 gives minutes "2" and 90 gives seconds "90".
// Zero or negative means off.
PreviewLine durationLine(qint64 seconds)
{
    if (seconds < 1) {
        return appKey("chatInfoAutoDeleteOff");
    }
    if (seconds % 86400 == 0) {
        return seconds == 86400 ? appKey("chatInfoAutoDeleteOneDay")
                                : arg1("tdMessageDaysDuration", QString::number(seconds / 86400));
    }
    if (seconds % 3600 == 0) return arg1("tdMessageHoursDuration", QString::number(seconds / 3600));
    if (seconds % 60 == 0) return arg1("tdMessageMinutesDuration", QString::number(seconds / 60));
    return arg1("tdMessageSecondsDuration", QString::number(seconds));
}

// The duration is resolved to text at once, in whichever table durationLine chose.
QString formatDuration(qint64 seconds)
{
    return durationLine(seconds).text();
}

QString serviceText(const std::optional<QJsonObject>& content)
{
    return serviceLine(content).text();
}

QString messageText(const QJsonObject& content)
{
    return messageLine(content).text();
}

// A literal is returned unchanged; otherwise the key and its arguments go to AppStrings when
// appStrings is set, else to telegramText.
QString PreviewLine::text() const
{
    if (literal) {
        return *literal;
    }
    return appStrings ? AppStrings::t(key, args) : telegramText(key, args);
}

} // namespace TDParse
