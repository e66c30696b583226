/*
 * Converts a TDLib message JSON object into the app's ChatMessage, gathering its text, entities,
 * media, reply target, markup, sending state, counters, reactions and forward origin. message
 * works in stages. It picks the display text and the entities that belong to it, converts leftover
 * inline markdown only when no entities came with the text, and moves pipe tables into rich
 * blocks. Only after that does it clamp the entities to the final text. applyInteractionInfo and
 * reactionsFrom refresh or read interaction data on their own, and draftText reads a draft's plain
 * text from either of two TDLib layouts.
 */
#include "tdlib/td_parse_message.h"

#include "l10n/telegram_text.h"
#include "tdlib/td_json.h"
#include "tdlib/td_parse_entities.h"
#include "tdlib/td_parse_markdown.h"
#include "tdlib/td_parse_media.h"
#include "tdlib/td_parse_preview.h"
#include "tdlib/td_parse_rich.h"

namespace TDParse {

namespace {

bool typeIs(const std::optional<QJsonObject>& o, const char* type)
{
    // False when the object is absent, so callers can pass optional objects straight in.
    return o && TdJson::type(*o) == QLatin1String(type);
}

QList<MessageReaction> reactionsOf(const std::optional<QJsonObject>& info)
{
    QList<MessageReaction> out;
    const auto reactions = info ? TdJson::obj(*info, "reactions") : std::nullopt;
    if (!reactions) {
        return out;
    }
    for (const QJsonObject& item : TdJson::objects(*reactions, "reactions").value_or(QList<QJsonObject>())) {
        MessageReaction r;
        if (const auto type = TdJson::obj(item, "type")) {
            const auto name = TdJson::type(*type);
            // A reaction whose type is neither emoji nor custom emoji is still listed, with only
            // its count and chosen flag.
            if (name == QStringLiteral("reactionTypeEmoji")) {
                r.emoji = TdJson::str(*type, "emoji");
            } else if (name == QStringLiteral("reactionTypeCustomEmoji")) {
                // A missing custom emoji id reads as 0.
                r.customEmojiId = TdJson::integer(*type, "custom_emoji_id").value_or(0);
            }
        }
        r.count = static_cast<int>(TdJson::integer(item, "total_count").value_or(0));
        r.isChosen = TdJson::boolean(item, "is_chosen").value_or(false);
        out.append(std::move(r));
    }
    return out;
}

struct ForwardOrigin {
    std::optional<QString> senderName;
    std::optional<qint64> userId;
    std::optional<qint64> chatId;
};

ForwardOrigin forwardOrigin(const QJsonObject& message)
{
    ForwardOrigin f;
    const auto info = TdJson::obj(message, "forward_info");
    const auto origin = info ? TdJson::obj(*info, "origin") : std::nullopt;
    if (!origin) {
        return f;
    }
    // Each origin kind fills different fields: a user gives a user id, a chat or channel gives a
    // chat id plus a signature, and a hidden user gives only a name. Unknown kinds leave all three
    // empty.
    const auto type = TdJson::type(*origin);
    if (type == QStringLiteral("messageOriginUser")) {
        f.userId = TdJson::integer(*origin, "sender_user_id");
    } else if (type == QStringLiteral("messageOriginChat")) {
        f.chatId = TdJson::integer(*origin, "sender_chat_id");
        f.senderName = TdJson::str(*origin, "author_signature");
    } else if (type == QStringLiteral("messageOriginChannel")) {
        f.chatId = TdJson::integer(*origin, "chat_id");
        f.senderName = TdJson::str(*origin, "author_signature");
    } else if (type == QStringLiteral("messageOriginHiddenUser")) {
        f.senderName = TdJson::str(*origin, "sender_name");
    }
    return f;
}

std::optional<qint64> senderOf(const QJsonObject& message)
{
    const auto sender = TdJson::obj(message, "sender_id");
    if (!sender) {
        return std::nullopt;
    }
    // User and chat senders both map into one id value, taken from "user_id" or "chat_id"; any
    // other sender kind gives none.
    const auto type = TdJson::type(*sender);
    if (type == QStringLiteral("messageSenderUser")) {
        return TdJson::integer(*sender, "user_id");
    }
    if (type == QStringLiteral("messageSenderChat")) {
        return TdJson::integer(*sender, "chat_id");
    }
    return std::nullopt;
}

// keepMissing decides whether a missing view_count resets viewCount to 0 or keeps the current
// value. The comment count and last comment id are written only when present, and any reply_info
// sets hasCommentThread.
void readInteraction(ChatMessage& m, const QJsonObject& info, bool keepMissing)
{
    if (const auto views = TdJson::integer(info, "view_count")) {
        m.viewCount = static_cast<int>(*views);
    } else if (!keepMissing) {
        m.viewCount = 0;
    }
    const auto reply = TdJson::obj(info, "reply_info");
    if (!reply) {
        return;
    }
    m.hasCommentThread = true;
    // reply_count is preferred, and comment_count is read only when reply_count is missing.
    auto count = TdJson::integer(*reply, "reply_count");
    if (!count) {
        count = TdJson::integer(*reply, "comment_count");
    }
    if (count) {
        m.commentCount = static_cast<int>(*count);
    }
    if (const auto last = TdJson::integer(*reply, "last_message_id")) {
        m.lastCommentMessageId = last;
    }
}

} // namespace

std::optional<ChatMessage> message(const QJsonObject& msg)
{
    const auto id = TdJson::integer(msg, "id");
    if (!id) {
        return std::nullopt;
    }
    const auto content = TdJson::obj(msg, "content");
    const auto contentType = content ? TdJson::type(*content) : std::nullopt;
    const bool isService = isServiceContent(contentType);
    const bool isRich = contentType == QStringLiteral("messageRichMessage");

    // Service messages show generated text and others show their text or caption; a message with
    // no content gets a localized label.
    QString text = isService ? serviceText(content)
                 : content   ? messageText(*content)
                             : telegramText("chatSearchMessageResultLabel");
    const QList<MessageTextEntity> contentEntities = messageTextEntities(content);
    // Entities belong to the text or caption; a label shown in its place (a voice note's) takes none.
    QList<MessageTextEntity> entities;
    if (isRich) {
        entities = contentEntities;
    } else if (const auto formatted = formattedTextForContent(content)) {
        if (formatted->value(QLatin1String("text")).toString() == text) {
            entities = contentEntities;
        }
    }
    // These keep the text and entities as they were before the markdown and table rewriting below.
    const QString sourceText = text;
    const QList<MessageTextEntity> sourceEntities = entities;

    // Inline markdown is parsed only for non-service text that arrived without entities, and text
    // containing a public mention keeps its underscores and asterisks as typed.
    if (!isService && entities.isEmpty() && !_containsPublicMention(text)) {
        if (auto parsed = _markdownText(text)) {
            text = std::move(parsed->text);
            entities = std::move(parsed->entities);
        }
    }
    QList<RichMessageBlock> richBlocks = richMessageBlocks(content);
    // Rich messages get blocks only from richMessageBlocks; for other messages, table blocks are
    // appended after any blocks already found.
    if (!isRich) {
        MarkdownTables tables = _extractMarkdownTables(text, entities);
        text = std::move(tables.text);
        entities = std::move(tables.entities);
        richBlocks += tables.blocks;
    }

    ChatMessage m(*id, TdJson::integer(msg, "chat_id"), TdJson::boolean(msg, "is_outgoing").value_or(false),
                  std::move(text), TdJson::integer(msg, "date").value_or(0));
    m.sourceText = sourceText;
    m.sourceTextEntities = sourceEntities;
    // Clamped against the final text, because the rewriting steps above can shorten it.
    m.textEntities = clampEntities(std::move(entities), m.text.size());
    m.richBlocks = std::move(richBlocks);
    m.isService = isService;
    m.contentType = contentType;

    if (contentType == QStringLiteral("messageCall")) {
        m.isCall = true;
        m.callIsVideo = TdJson::boolean(*content, "is_video").value_or(false);
        m.callDuration = static_cast<int>(TdJson::integer(*content, "duration").value_or(0));
        const auto reason = TdJson::obj(*content, "discard_reason");
        // The discard reason is kept as its TDLib type name.
        m.callDiscardReason = reason ? TdJson::type(*reason) : std::nullopt;
    }
    m.senderId = senderOf(msg);

    MediaAttachment media = mediaAttachment(content);
    m.image = std::move(media.image);
    m.imageWidth = media.imageWidth;
    m.imageHeight = media.imageHeight;
    m.document = std::move(media.document);
    m.music = std::move(media.music);
    m.animatedSticker = std::move(media.animatedSticker);
    m.videoSticker = std::move(media.videoSticker);
    m.video = std::move(media.video);
    m.videoDuration = media.videoDuration;
    m.stickerFileId = media.stickerFileId;
    m.stickerSetId = media.stickerSetId;
    m.isAnimatedEmoji = media.isAnimatedEmoji;

    const auto replyTo = TdJson::obj(msg, "reply_to");
    if (typeIs(replyTo, "messageReplyToMessage")) {
        m.replyToMessageId = TdJson::integer(*replyTo, "message_id");
    }
    // sender_tag comes first and author_signature second; each is trimmed and ignored when blank.
    m.senderTitle = _cleanString(TdJson::str(msg, "sender_tag"));
    if (!m.senderTitle) {
        m.senderTitle = _cleanString(TdJson::str(msg, "author_signature"));
    }
    m.mediaAlbumId = TdJson::int64(msg, "media_album_id").value_or(0);
    m.checklist = checklistAttachment(content);
    m.location = locationAttachment(content);
    m.voice = voiceAttachment(content);
    if (contentType == QStringLiteral("messageDice")) {
        m.diceEmoji = TdJson::str(*content, "emoji");
        const auto value = TdJson::integer(*content, "value");
        m.diceValue = value ? std::optional<int>(static_cast<int>(*value)) : std::nullopt;
    }
    m.serviceUserIds = serviceUserIds(content, m.senderId);
    // Custom emoji are taken from the content's original entities, not from the rewritten list.
    m.customEmoji = customEmojiEntitiesFrom(contentEntities);
    m.linkPreview = content ? linkPreview(TdJson::obj(*content, "link_preview")) : std::nullopt;

    const auto markup = TdJson::obj(msg, "reply_markup");
    m.buttonRows = messageButtonRows(markup);
    m.replyKeyboard = replyKeyboardMarkup(markup);
    m.removesReplyKeyboard = isReplyKeyboardRemove(markup);

    m.isEdited = TdJson::integer(msg, "edit_date").value_or(0) > 0;
    m.canBeEdited = TdJson::boolean(msg, "can_be_edited").value_or(false);
    const auto sending = TdJson::obj(msg, "sending_state");
    // A missing sending state leaves both isSending and isFailed false.
    m.isSending = typeIs(sending, "messageSendingStatePending");
    m.isFailed = typeIs(sending, "messageSendingStateFailed");

    const auto info = TdJson::obj(msg, "interaction_info");
    if (info) {
        // This is a full parse, so a missing view count resets to 0 instead of keeping a value
        // from elsewhere.
        readInteraction(m, *info, false);
    }
    // reactionsOf takes the optional directly and returns an empty list when there is no
    // interaction info.
    m.reactions = reactionsOf(info);
    ForwardOrigin forward = forwardOrigin(msg);
    m.forwardSenderName = std::move(forward.senderName);
    m.forwardFromUserId = forward.userId;
    m.forwardFromChatId = forward.chatId;
    return m;
}

QList<MessageReaction> reactionsFrom(const QJsonObject& message)
{
    return reactionsOf(TdJson::obj(message, "interaction_info"));
}

void applyInteractionInfo(ChatMessage& chatMessage, const std::optional<QJsonObject>& interactionInfo)
{
    if (!interactionInfo) {
        return;
    }
    // This update path keeps any counter the update does not carry, while the reaction list is
    // replaced as a whole.
    readInteraction(chatMessage, *interactionInfo, true);
    chatMessage.reactions = reactionsOf(interactionInfo);
}

QString draftText(const std::optional<QJsonObject>& draft)
{
    if (!draft) {
        return QString();
    }
    // This TDLib keeps the draft under "content" (draftMessageContentText); older ones under "input_message_text".
    std::optional<QJsonObject> input = TdJson::obj(*draft, "content");
    // Tries the newer layout first and falls back to the older one; a draft matching neither
    // yields an empty string.
    if (!typeIs(input, "draftMessageContentText")) {
        input = TdJson::obj(*draft, "input_message_text");
        if (!typeIs(input, "inputMessageText")) {
            return QString();
        }
    }
    const auto text = TdJson::obj(*input, "text");
    return text ? TdJson::str(*text, "text").value_or(QString()) : QString();
}

QList<CustomEmojiEntity> customEmojiEntitiesFrom(const QList<MessageTextEntity>& entities)
{
    QList<CustomEmojiEntity> out;
    for (const MessageTextEntity& e : entities) {
        // Every entity with a custom emoji id adds one element, so repeated ids appear more than
        // once.
        if (e.customEmojiId) {
            out.append(CustomEmojiEntity{*e.customEmojiId});
        }
    }
    return out;
}

QList<CustomEmojiEntity> customEmojiEntitiesForContent(const std::optional<QJsonObject>& content)
{
    return customEmojiEntitiesFrom(messageTextEntities(content));
}

QList<qint64> serviceUserIds(const std::optional<QJsonObject>& content, std::optional<qint64> senderId)
{
    if (!content) {
        return {};
    }
    const auto type = TdJson::type(*content);
    if (type == QStringLiteral("messageChatAddMembers")) {
        // member_user_ids is preferred, and user_ids is read only when member_user_ids is absent.
        if (auto ids = TdJson::int64Array(*content, "member_user_ids")) {
            return *ids;
        }
        return TdJson::int64Array(*content, "user_ids").value_or(QList<qint64>());
    }
    if (type == QStringLiteral("messageChatJoinByLink") || type == QStringLiteral("messageChatJoinByRequest")) {
        // Join messages name the sender; a missing sender id, or one below 1, yields an empty
        // list.
        return senderId && *senderId >= 1 ? QList<qint64>{*senderId} : QList<qint64>();
    }
    if (type == QStringLiteral("messageChatDeleteMember")) {
        const auto user = TdJson::integer(*content, "user_id");
        // Only a positive removed-user id is returned.
        return user && *user > 0 ? QList<qint64>{*user} : QList<qint64>();
    }
    return {};
}

} // namespace TDParse
