/*
 * Reads a TDLib chat into a ChatSummary, filling defaults for missing fields. chat hands every
 * entry of positions to applyPosition, which also works alone on a single position, and which list
 * a position names decides which order field it sets.
 */
#include "tdlib/td_parse_chat.h"

#include "tdlib/td_json.h"
#include "tdlib/td_parse_message.h"
#include "tdlib/td_parse_preview.h"
#include "tdlib/td_parse_user.h"

namespace TDParse {

namespace {

QString listType(const QJsonObject& position)
{
    const auto list = TdJson::obj(position, "list");
    // A missing list, or a list without @type, gives an empty name that matches neither branch
    // below.
    return list ? TdJson::type(*list).value_or(QString()) : QString();
}

} // namespace

void applyPosition(ChatSummary& summary, const QJsonObject& position)
{
    const QString list = listType(position);
    // "order" is a decimal text in TDLib; integers and reals are taken too, anything else is 0.
    const qint64 order = TdJson::integer(position, "order").value_or(0);
    // Each main-list position overwrites order and the pinned flag; a proxy-source chat is
    // sponsored and always counted as pinned.
    if (list == QLatin1String("chatListMain")) {
        summary.order = order;
        const auto source = TdJson::obj(position, "source");
        summary.isSponsored = source && TdJson::type(*source) == QLatin1String("chatSourceMtprotoProxy");
        summary.isPinned = summary.isSponsored || TdJson::boolean(position, "is_pinned").value_or(false);
    } else if (list == QLatin1String("chatListArchive")) {
        // Archive positions set only archiveOrder and leave the pinned and sponsored flags as they
        // were.
        summary.archiveOrder = order;
    }
}

std::optional<ChatSummary> chat(const QJsonObject& chat)
{
    const auto id = TdJson::int64(chat, "id");
    // A chat without a readable id gives none, whatever else it holds.
    if (!id) {
        return std::nullopt;
    }
    ChatSummary s;
    s.chatId = *id;
    // A missing title shows as an em dash.
    s.title = TdJson::str(chat, "title").value_or(QStringLiteral("\u2014"));
    s.unreadCount = TdJson::int64(chat, "unread_count").value_or(0);

    if (const auto last = TdJson::obj(chat, "last_message")) {
        s.lastMessageId = TdJson::int64(*last, "id").value_or(0);
        s.lastMessageDate = TdJson::int64(*last, "date").value_or(0);
        s.lastMessage = message(*last);
        if (const auto content = TdJson::obj(*last, "content")) {
            s.lastMessageText = messageText(*content);
        }
    }

    // Positions are applied in array order, so a later entry for the same list overwrites an
    // earlier one.
    for (const QJsonObject& position : TdJson::objects(chat, "positions").value_or(QList<QJsonObject>())) {
        applyPosition(s, position);
    }

    const auto notifications = TdJson::obj(chat, "notification_settings");
    // Muted only for a positive mute_for; 0 or no settings object means not muted.
    s.isMuted = notifications && TdJson::int64(*notifications, "mute_for").value_or(0) > 0;

    s.kind = chatKind(chat);
    s.photo = smallPhoto(TdJson::obj(chat, "photo"));
    s.isMarkedAsUnread = TdJson::boolean(chat, "is_marked_as_unread").value_or(false);
    s.draftText = draftText(TdJson::obj(chat, "draft_message"));
    s.viewAsTopics = TdJson::boolean(chat, "view_as_topics").value_or(false);

    if (const auto type = TdJson::obj(chat, "type")) {
        const QString typeName = TdJson::type(*type).value_or(QString());
        // Only private and secret chats set userId; for other chat types it is not set here.
        if (typeName == QLatin1String("chatTypePrivate") || typeName == QLatin1String("chatTypeSecret")) {
            s.userId = TdJson::int64(*type, "user_id");
        }
    }
    return s;
}

} // namespace TDParse
