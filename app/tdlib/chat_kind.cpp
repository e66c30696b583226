/*
 * Maps a TDLib chat to a ChatKind by the "@type" of its "type" object. Supergroups split on
 * is_channel, and bot is never produced here.
 */
#include "tdlib/chat_kind.h"

#include "tdlib/td_json.h"

namespace TDParse {

ChatKind chatKind(const QJsonObject& chat)
{
    const auto type = TdJson::obj(chat, "type");
    if (!type) {
        return ChatKind::unknown;
    }
    const QString name = TdJson::type(*type).value_or(QString());
    if (name == QLatin1String("chatTypePrivate")) {
        return ChatKind::privateChat;
    }
    if (name == QLatin1String("chatTypeSecret")) {
        return ChatKind::secret;
    }
    if (name == QLatin1String("chatTypeBasicGroup")) {
        return ChatKind::group;
    }
    if (name == QLatin1String("chatTypeSupergroup")) {
        // A missing is_channel reads as false, so such a supergroup becomes a group.
        return TdJson::boolean(*type, "is_channel").value_or(false) ? ChatKind::channel : ChatKind::group;
    }
    return ChatKind::unknown;
}

} // namespace TDParse
