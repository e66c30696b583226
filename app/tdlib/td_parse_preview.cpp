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

QString arg1(L10nKey key, const QString& value)
{
    return telegramText(key, L10nArgs{{QStringLiteral("value1"), value}});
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

QString captionOr(const QJsonObject& content, L10nKey key)
{
    const auto c = caption(content);
    return c ? *c : telegramText(key);
}

// Contents whose preview is one fixed label.
const QHash<QString, L10nKey>& fixedLabels()
{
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
        if (const auto v = TdJson::integer(o, key)) {
            return *v;
        }
    }
    return 0;
}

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

QString serviceText(const std::optional<QJsonObject>& content)
{
    if (!content) {
        return telegramText("tdMessageSystemMessage");
    }
    const QString type = TdJson::type(*content).value_or(QString());
    const auto is = [&type](const char* t) { return type == QLatin1String(t); };
    if (is("messageContactRegistered")) return telegramText("tdMessageUserJoinedTelegram");
    if (is("messageChatChangeTitle")) return arg1("tdMessageGroupNameChanged", TdJson::str(*content, "title").value_or(QString()));
    if (is("messageChatChangePhoto")) return telegramText("tdMessageGroupPhotoUpdated");
    if (is("messageChatDeletePhoto")) return telegramText("tdMessageGroupPhotoDeleted");
    if (is("messageChatAddMembers")) return telegramText("tdMessageNewMemberJoinedGroup");
    if (is("messageChatJoinByLink")) return telegramText("tdMessageJoinedGroupByLink");
    if (is("messageChatJoinByRequest")) return AppStrings::t("groupManagementLogJoinedGroup");
    if (is("messageChatDeleteMember")) return telegramText("tdMessageMemberLeftGroup");
    if (is("messagePinMessage")) return telegramText("tdMessageMessagePinned");
    if (is("messagePaidMessagePriceChanged") || is("messageDirectMessagePriceChanged")) {
        const qint64 price = firstNumber(*content, {"paid_message_star_count", "star_count", "price"});
        return price < 1 ? telegramText("tdMessagePaidMessagesDisabled")
                         : arg1("tdMessagePaidMessagePriceChanged", QString::number(price));
    }
    if (is("messageChatSetMessageAutoDeleteTime")) {
        const qint64 time = autoDeleteTime(*content);
        return time < 1 ? telegramText("tdMessageAutoDeleteTimerDisabled")
                        : arg1("tdMessageAutoDeleteTimerChanged", formatDuration(time));
    }
    if (is("messageBasicGroupChatCreate") || is("messageSupergroupChatCreate")) return telegramText("tdMessageGroupCreated");
    if (is("messageVideoChatStarted")) return telegramText("tdMessageGroupVideoChatStarted");
    if (is("messageVideoChatEnded")) return telegramText("tdMessageGroupVideoChatEnded");
    if (is("messageForumTopicCreated")) return AppStrings::t("groupManagementLogCreatedTopic");
    if (is("messageChatBoost")) return telegramText("tdMessageBoostedGroup");
    if (is("messageScreenshotTaken")) return AppStrings::t("secretChatScreenshot");
    return telegramText("tdMessageSystemMessage");
}

QString messageText(const QJsonObject& content)
{
    const auto typeName = TdJson::type(content);
    if (isServiceContent(typeName)) {
        return serviceText(content);
    }
    const QString type = typeName.value_or(QString());
    const auto is = [&type](const char* t) { return type == QLatin1String(t); };
    if (is("messageText")) {
        const auto text = TdJson::obj(content, "text");
        return text ? TdJson::str(*text, "text").value_or(QString()) : QString();
    }
    if (is("messageRichMessage")) {
        const auto rich = _richMessageText(TdJson::obj(content, "message"));
        return rich ? rich->text : telegramText("chatSearchMessageResultLabel");
    }
    if (is("messagePhoto")) return captionOr(content, "composerImagePreview");
    if (is("messageVideo")) return captionOr(content, "chatVideoPlaceholder");
    if (is("messageAudio")) return captionOr(content, "tdMessageMusic");
    // A GIF has a label of its own; it is not an animated emoji.
    if (is("messageAnimation")) return captionOr(content, "tdMessageGif");
    if (is("messageDocument")) {
        if (const auto c = caption(content)) {
            return *c;
        }
        const auto document = TdJson::obj(content, "document");
        const auto name = document ? TdJson::str(*document, "file_name") : std::nullopt;
        return name ? arg1("tdMessageFileWithName", *name) : telegramText("channelsFileAttachment");
    }
    if (is("messageSticker")) {
        const auto sticker = TdJson::obj(content, "sticker");
        const QString emoji = sticker ? TdJson::str(*sticker, "emoji").value_or(QString()) : QString();
        return emoji.isEmpty() ? telegramText("tdMessageStickerPreview") : arg1("tdMessageStickerWithEmoji", emoji);
    }
    if (is("messageAnimatedEmoji")) {
        // This TDLib carries the emoji on the content itself, not inside "animated_emoji".
        const auto emoji = TdJson::obj(content, "animated_emoji");
        auto text = emoji ? TdJson::str(*emoji, "emoji") : std::nullopt;
        if (!text) {
            text = TdJson::str(content, "emoji");
        }
        return text ? *text : telegramText("composerAnimatedEmojiPreview");
    }
    if (is("messageChecklist")) {
        const auto list = TdJson::obj(content, "list");
        const auto title = list ? TdJson::obj(*list, "title") : std::nullopt;
        const QString text = title ? TdJson::str(*title, "text").value_or(QString()) : QString();
        return text.isEmpty() ? telegramText("tdMessageChecklist") : text;
    }
    if (is("messageCall")) {
        return telegramText(TdJson::boolean(content, "is_video").value_or(false) ? "tdMessageVideoCall" : "tdMessageVoiceCall");
    }
    if (is("messageDice")) {
        const auto emoji = TdJson::str(content, "emoji");
        return emoji ? *emoji : telegramText("tdMessageDice");
    }
    const auto label = fixedLabels().constFind(type);
    if (label != fixedLabels().constEnd()) {
        return telegramText(*label);
    }
    const QString nested = _nestedFormattedText(content);
    return nested.isEmpty() ? telegramText("chatSearchMessageResultLabel") : nested;
}

QString formatDuration(qint64 seconds)
{
    if (seconds < 1) {
        return AppStrings::t("chatInfoAutoDeleteOff");
    }
    if (seconds % 86400 == 0) {
        return seconds == 86400 ? AppStrings::t("chatInfoAutoDeleteOneDay")
                                : arg1("tdMessageDaysDuration", QString::number(seconds / 86400));
    }
    if (seconds % 3600 == 0) return arg1("tdMessageHoursDuration", QString::number(seconds / 3600));
    if (seconds % 60 == 0) return arg1("tdMessageMinutesDuration", QString::number(seconds / 60));
    return arg1("tdMessageSecondsDuration", QString::number(seconds));
}

} // namespace TDParse
