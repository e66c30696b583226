// Messages: history pages, sending with a temporary id, editing, deleting, reading.
#include "builders.h"

#include <algorithm>

namespace TdStandin {

namespace {

// Turns a Latin-1 C string into a QString for the JSON keys and messages below.
QString t(const char* s)
{
    return QString::fromLatin1(s);
}

// Ids may arrive as numeric strings or numbers; a string that doesn't parse reads as 0.
qint64 int64Of(const QJsonValue& v)
{
    return v.isString() ? v.toString().toLongLong() : v.toInteger();
}

// The chat is announced to the client before any answer, so the client has the chat before it sees
// messages from it.
bool chatOrError(Engine& e, ClientState& c, const Request& r, ChatData*& chat)
{
    if (!requireReady(e, c, r))
        return false;
    chat = findChat(e, c, int64Of(r.object.value(t("chat_id"))));
    if (!chat) {
        e.replyError(c, r, 400, t("Chat not found"));
        return false;
    }
    announceChat(e, c, *chat);
    return true;
}

// Carries the chat's positions every time and adds last_message only when the chat has a message,
// so an emptied chat reports no last message.
QJsonObject lastMessageUpdate(Engine& e, ClientState& c, const ChatData& chat)
{
    QJsonArray positions;
    for (const auto& p : chat.positions)
        positions.append(chatPositionObject(p));
    QJsonObject u{{t("@type"), t("updateChatLastMessage")}, {t("chat_id"), chat.id}, {t("positions"), positions}};
    if (const MessageData* m = lastMessage(chat))
        u.insert(t("last_message"), messageObject(e, c, chat, *m));
    return u;
}

// TDLib's getChatHistory: newest first, starting at from_message_id (0: the newest), moved
// -offset messages towards newer ones, at most limit (≤ 100) messages.
void getChatHistory(Engine& e, ClientState& c, const Request& r)
{
    ChatData* chat = nullptr;
    if (!chatOrError(e, c, r, chat))
        return;
    const qint64 from = int64Of(r.object.value(t("from_message_id")));
    const qint64 offset = r.object.value(t("offset")).toInteger();
    qint64 limit = r.object.value(t("limit")).toInteger();
    // Checked in this order, so a request with several bad parameters gets the first matching
    // error.
    if (limit <= 0) {
        e.replyError(c, r, 400, t("Parameter limit must be positive"));
        return;
    }
    if (offset > 0) {
        e.replyError(c, r, 400, t("Parameter offset must be non-positive"));
        return;
    }
    if (offset <= -100) {
        e.replyError(c, r, 400, t("Parameter offset must be greater than -100"));
        return;
    }
    if (offset < -limit) {
        e.replyError(c, r, 400, t("Parameter offset must be greater than or equal to -limit"));
        return;
    }
    limit = std::min<qint64>(limit, 100);
    std::vector<const MessageData*> newestFirst;
    for (auto it = chat->messages.rbegin(); it != chat->messages.rend(); ++it)
        newestFirst.push_back(&it->second);
    // Index of the first message not newer than from_message_id.
    qint64 start = 0;
    if (from != 0) {
        while (start < qint64(newestFirst.size()) && newestFirst[size_t(start)]->id > from)
            ++start;
    } else if (e.world.historyFirstPage > 0 && offset == 0) {
        limit = std::min<qint64>(limit, e.world.historyFirstPage);
    }
    // Example with ids 50, 40, 30, 20, 10 (newest first): from 30 gives index 2, and offset -2
    // moves the start to index 0, so limit 3 returns 50, 40 and 30. The max keeps the start from
    // going negative.
    start = std::max<qint64>(0, start + offset);
    QJsonArray messages;
    for (qint64 i = start; i < qint64(newestFirst.size()) && messages.size() < limit; ++i)
        messages.append(messageObject(e, c, *chat, *newestFirst[size_t(i)]));
    // total_count equals the number of messages returned, not the size of the chat.
    e.reply(c, r, {{t("@type"), t("messages")}, {t("total_count"), messages.size()}, {t("messages"), messages}});
}

void getMessage(Engine& e, ClientState& c, const Request& r)
{
    ChatData* chat = nullptr;
    if (!chatOrError(e, c, r, chat))
        return;
    auto it = chat->messages.find(int64Of(r.object.value(t("message_id"))));
    if (it == chat->messages.end()) {
        e.replyError(c, r, 404, t("Not Found"));
        return;
    }
    e.reply(c, r, messageObject(e, c, *chat, it->second));
}

// Only inputMessageText is accepted, and text made only of whitespace is refused. On false the
// error is already queued.
bool textContent(Engine& e, ClientState& c, const Request& r, QString& text, QJsonArray& entities)
{
    const QJsonObject content = r.object.value(t("input_message_content")).toObject();
    if (content.value(t("@type")).toString() != QLatin1String("inputMessageText")) {
        e.replyError(c, r, 400, t("The stand-in sends only inputMessageText content"));
        return false;
    }
    const QJsonObject ft = content.value(t("text")).toObject();
    text = ft.value(t("text")).toString();
    entities = ft.value(t("entities")).toArray();
    if (text.trimmed().isEmpty()) {
        e.replyError(c, r, 400, t("Message must be non-empty"));
        return false;
    }
    return true;
}

void sendMessage(Engine& e, ClientState& c, const Request& r)
{
    ChatData* chat = nullptr;
    if (!chatOrError(e, c, r, chat))
        return;
    MessageData m;
    if (!textContent(e, c, r, m.text, m.entities))
        return;
    const qint64 lastServerId = chat->messages.empty() ? 0 : chat->messages.rbegin()->first;
    // The pending message is never stored in the chat. Only the success task stores the message,
    // under serverId, the next multiple of 1048576 above the last id. For a last id of 3, the
    // temporary id is 4 and the server id 1048576; for a last id of 1048576, they are 1048577 and
    // 2097152.
    const qint64 serverId = (lastServerId / 1048576 + 1) * 1048576;
    m.id = lastServerId + 1; // TDLib's temporary ids sit just above the last server id
    m.isOutgoing = true;
    m.date = qint32(e.unixTime());
    QJsonObject pending = messageObject(e, c, *chat, m);
    pending.insert(t("sending_state"), TdSchema::shared().complete(t("messageSendingStatePending"),
                                                                   {{t("@type"), t("messageSendingStatePending")}}));
    e.update(c, {{t("@type"), t("updateNewMessage")}, {t("message"), pending}});
    QJsonObject last = lastMessageUpdate(e, c, *chat);
    last.insert(t("last_message"), pending);
    e.update(c, last);
    // The reply is the pending message itself, after the new-message and last-message updates, as
    // TDLib orders them.
    e.reply(c, r, pending);
    const qint64 chatId = chat->id;
    const int account = c.account;
    // Only the first send failure that matches is used and removed. The failure update then comes
    // sendDelayMs later, and the success path does not run.
    for (auto it = e.sendFailures.begin(); it != e.sendFailures.end(); ++it) {
        if (it->clientId != 0 && it->clientId != c.id)
            continue;
        const QJsonObject error = errorObject(it->code, it->message);
        e.sendFailures.erase(it);
        e.schedule(e.timing.sendDelayMs, c.id, [chatId, m, error](Engine& en, ClientState& cl) {
            ChatData* ch = findChat(en, cl, chatId);
            if (!ch)
                return;
            QJsonObject failed = messageObject(en, cl, *ch, m);
            failed.insert(t("sending_state"), TdSchema::shared().complete(t("messageSendingStateFailed"),
                                                                          {{t("@type"), t("messageSendingStateFailed")},
                                                                           {t("error"), error}, {t("can_retry"), true}}));
            en.update(cl, {{t("@type"), t("updateMessageSendFailed")}, {t("message"), failed},
                           {t("old_message_id"), m.id}, {t("error"), error}});
        });
        return;
    }
    // The account is captured now, so other sessions are found even if the sender signs out before
    // the task runs. A chat no longer found drops the task.
    e.schedule(e.timing.sendDelayMs, c.id, [chatId, account, m, serverId](Engine& en, ClientState& cl) {
        ChatData* ch = findChat(en, cl, chatId);
        if (!ch)
            return;
        MessageData sent = m;
        sent.id = serverId;
        ch->messages[serverId] = sent;
        en.update(cl, {{t("@type"), t("updateMessageSendSucceeded")}, {t("message"), messageObject(en, cl, *ch, sent)},
                       {t("old_message_id"), m.id}});
        en.update(cl, lastMessageUpdate(en, cl, *ch));
        // Other sessions of the account see an ordinary new outgoing message.
        for (ClientState* other : en.readyClientsOf(account)) {
            if (other->id == cl.id || !other->knownChats.count(chatId))
                continue;
            en.update(*other, {{t("@type"), t("updateNewMessage")}, {t("message"), messageObject(en, *other, *ch, sent)}});
            en.update(*other, lastMessageUpdate(en, *other, *ch));
        }
    });
}

void editMessageText(Engine& e, ClientState& c, const Request& r)
{
    ChatData* chat = nullptr;
    if (!chatOrError(e, c, r, chat))
        return;
    auto it = chat->messages.find(int64Of(r.object.value(t("message_id"))));
    if (it == chat->messages.end()) {
        e.replyError(c, r, 400, t("Message not found"));
        return;
    }
    // Only messages stored as outgoing can be edited; editing an incoming one is refused before
    // the content is checked.
    if (!it->second.isOutgoing) {
        e.replyError(c, r, 400, t("Message can't be edited"));
        return;
    }
    QString text;
    QJsonArray entities;
    if (!textContent(e, c, r, text, entities))
        return;
    MessageData& m = it->second;
    m.text = text;
    m.entities = entities;
    m.content = QJsonObject();
    m.editDate = qint32(e.unixTime());
    // Every ready session of the account that knows the chat, the caller included, gets the
    // content and edit-date updates before the caller's reply.
    for (ClientState* cl : e.readyClientsOf(c.account)) {
        if (!cl->knownChats.count(chat->id))
            continue;
        const QJsonObject obj = messageObject(e, *cl, *chat, m);
        e.update(*cl, {{t("@type"), t("updateMessageContent")}, {t("chat_id"), chat->id}, {t("message_id"), m.id},
                       {t("new_content"), obj.value(t("content"))}});
        e.update(*cl, {{t("@type"), t("updateMessageEdited")}, {t("chat_id"), chat->id}, {t("message_id"), m.id},
                       {t("edit_date"), m.editDate}});
    }
    e.reply(c, r, messageObject(e, c, *chat, m));
}

void deleteMessages(Engine& e, ClientState& c, const Request& r)
{
    ChatData* chat = nullptr;
    if (!chatOrError(e, c, r, chat))
        return;
    // The newest id is compared before and after, so the last-message update is sent only when the
    // newest message was deleted.
    const qint64 lastBefore = chat->messages.empty() ? 0 : chat->messages.rbegin()->first;
    QJsonArray deleted;
    for (const auto& v : r.object.value(t("message_ids")).toArray()) {
        const qint64 id = int64Of(v);
        // Ids not in the chat are ignored. If none were deleted, no updates go out, but the reply
        // is still ok.
        if (chat->messages.erase(id))
            deleted.append(id);
    }
    const qint64 lastAfter = chat->messages.empty() ? 0 : chat->messages.rbegin()->first;
    for (ClientState* cl : e.readyClientsOf(c.account)) {
        if (!cl->knownChats.count(chat->id) || deleted.isEmpty())
            continue;
        e.update(*cl, {{t("@type"), t("updateDeleteMessages")}, {t("chat_id"), chat->id}, {t("message_ids"), deleted},
                       {t("is_permanent"), true}, {t("from_cache"), false}});
        if (lastBefore != lastAfter)
            e.update(*cl, lastMessageUpdate(e, *cl, *chat));
    }
    e.reply(c, r, ok());
}

void viewMessages(Engine& e, ClientState& c, const Request& r)
{
    ChatData* chat = nullptr;
    if (!chatOrError(e, c, r, chat))
        return;
    // Only ids present in the chat count, and the read mark only moves forward. Viewing older
    // messages leaves it and the unread count alone.
    qint64 maxId = 0;
    for (const auto& v : r.object.value(t("message_ids")).toArray())
        if (chat->messages.count(int64Of(v)))
            maxId = std::max(maxId, int64Of(v));
    if (maxId > chat->lastReadInboxMessageId) {
        chat->lastReadInboxMessageId = maxId;
        // Counted again from scratch: with incoming messages 10, 20 and 30, viewing 20 leaves one
        // unread.
        qint32 unread = 0;
        for (const auto& [id, m] : chat->messages)
            if (id > maxId && !m.isOutgoing)
                ++unread;
        chat->unreadCount = unread;
        for (ClientState* cl : e.readyClientsOf(c.account)) {
            if (!cl->knownChats.count(chat->id))
                continue;
            e.update(*cl, {{t("@type"), t("updateChatReadInbox")}, {t("chat_id"), chat->id},
                           {t("last_read_inbox_message_id"), maxId}, {t("unread_count"), unread}});
            for (const auto& p : chat->positions)
                sendUnreadCounts(e, *cl, p.list);
        }
    }
    e.reply(c, r, ok());
}

} // namespace

// Quietly does nothing when the chat is missing. Ids and dates of 0 are filled in: with a last id
// of 2097152 the new id is 3145728. An existing id is overwritten. Each incoming message adds one
// unread, and sessions that don't know the chat get no updates.
void deliverMessage(Engine& e, int account, qint64 chatId, MessageData m)
{
    auto& chats = e.world.accounts[size_t(account)].chats;
    auto it = chats.find(chatId);
    if (it == chats.end())
        return;
    ChatData& chat = it->second;
    if (m.id == 0)
        m.id = ((chat.messages.empty() ? 0 : chat.messages.rbegin()->first) / 1048576 + 1) * 1048576;
    if (m.date == 0)
        m.date = qint32(e.unixTime());
    chat.messages[m.id] = m;
    if (!m.isOutgoing)
        ++chat.unreadCount;
    for (ClientState* cl : e.readyClientsOf(account)) {
        if (!cl->knownChats.count(chatId))
            continue;
        // The sender is announced first, so the client has the user before the message that names
        // them.
        announceUser(e, *cl, m.senderUserId);
        e.update(*cl, {{t("@type"), t("updateNewMessage")}, {t("message"), messageObject(e, *cl, chat, m)}});
        e.update(*cl, lastMessageUpdate(e, *cl, chat));
        if (!m.isOutgoing) {
            e.update(*cl, {{t("@type"), t("updateChatReadInbox")}, {t("chat_id"), chatId},
                           {t("last_read_inbox_message_id"), chat.lastReadInboxMessageId},
                           {t("unread_count"), chat.unreadCount}});
            for (const auto& p : chat.positions)
                sendUnreadCounts(e, *cl, p.list);
        }
    }
}

// Registers the six message functions in the engine's handler map.
void registerMessageHandlers(std::unordered_map<QString, Handler>& h)
{
    h[t("getChatHistory")] = getChatHistory;
    h[t("getMessage")] = getMessage;
    h[t("sendMessage")] = sendMessage;
    h[t("editMessageText")] = editMessageText;
    h[t("deleteMessages")] = deleteMessages;
    h[t("viewMessages")] = viewMessages;
}

} // namespace TdStandin
