/*
 * Resolves a chat to its basic group or supergroup and reads the user's member status from it. It
 * makes at most two TDLib queries, each bounded by kMembershipQueryTimeout. Chats of any other
 * type, or a type without its group id, answer true, and so does any exception from a query or
 * from parsing.
 */
#include "tdlib/chat_membership.h"

#include "tdlib/td_client.h"
#include "tdlib/td_json.h"

namespace {

// Built outside the coroutine: g++ 12 cannot compile QStringLiteral inside one.
QJsonObject request(const char* type, const char* field, qint64 id)
{
    return QJsonObject{{QLatin1String("@type"), QLatin1String(type)}, {QLatin1String(field), id}};
}

} // namespace

QCoro::Task<bool> isJoinedGroupOrChannelChat(qint64 chatId, std::optional<QJsonObject> chat, TdClient* client)
{
    TdClient& td = client ? *client : TdClient::shared();
    // Every request goes to the account the question was asked for, even after a switch.
    const int32_t clientId = td.activeClientId();
    try {
        if (!chat) {
            // getChat is sent only when the caller passed no chat; either way the chat's "type"
            // object decides the next request.
            chat = co_await td.queryToWithTimeout(request("getChat", "chat_id", chatId), clientId, kMembershipQueryTimeout);
        }
        const QJsonObject type = TdJson::obj(*chat, "type").value_or(QJsonObject());
        const QString typeName = TdJson::type(type).value_or(QString());
        QJsonObject groupRequest;
        if (typeName == QLatin1String("chatTypeBasicGroup")) {
            const auto id = TdJson::int64(type, "basic_group_id");
            if (!id) {
                co_return true;
            }
            groupRequest = request("getBasicGroup", "basic_group_id", *id);
        } else if (typeName == QLatin1String("chatTypeSupergroup")) {
            const auto id = TdJson::int64(type, "supergroup_id");
            if (!id) {
                co_return true;
            }
            groupRequest = request("getSupergroup", "supergroup_id", *id);
        } else {
            co_return true;
        }
        const QJsonObject group = co_await td.queryToWithTimeout(groupRequest, clientId, kMembershipQueryTimeout);
        // A group object without "status" gives nullopt, which isJoinedMemberStatus treats as
        // joined.
        co_return isJoinedMemberStatus(TdJson::obj(group, "status"));
    } catch (...) {
        co_return true;
    }
}
