// Users, chats and chat lists: getMe, getUser, getChat, loadChats pages, getChats, unread counters.
#include "builders.h"

#include <algorithm>

namespace TdStandin {

namespace {

QString t(const char* s)
{
    return QString::fromLatin1(s);
}

// Returns the first position whose list key matches, or nullptr when the chat is not in that list.
const ChatPositionData* positionIn(const ChatData& chat, const QString& list)
{
    for (const auto& p : chat.positions)
        if (p.list == list)
            return &p;
    return nullptr;
}

// Chats of a list in TDLib's order: by (order, id) descending.
std::vector<ChatData*> chatsInList(Engine& e, ClientState& c, const QString& list)
{
    std::vector<ChatData*> out;
    // A client without a signed-in account gets an empty list. For example, chats 3 (order 9), 1
    // (order 5) and 2 (order 5) sort as 3, 2, 1. The pointers point into the account's chat map.
    if (c.account < 0)
        return out;
    for (auto& [id, chat] : e.world.accounts[size_t(c.account)].chats)
        if (positionIn(chat, list))
            out.push_back(&chat);
    std::sort(out.begin(), out.end(), [&](const ChatData* a, const ChatData* b) {
        // Both lookups succeed, because the loop above kept only chats with a position in this
        // list.
        const qint64 oa = positionIn(*a, list)->order, ob = positionIn(*b, list)->order;
        return oa != ob ? oa > ob : a->id > b->id;
    });
    return out;
}

// What TDLib sends when a chat first shows up in a list: the chat, then its last message and position.
void sendChatInList(Engine& e, ClientState& c, ChatData& chat, const QString& list)
{
    // isNew must be read before announceChat, which adds the id to knownChats. A chat that is
    // already known gets no further updates, so its last message and positions go out only on
    // first appearance.
    const bool isNew = !c.knownChats.count(chat.id);
    announceChat(e, c, chat);
    if (!isNew)
        return;
    // Every position the chat holds is sent, not only the one for the requested list.
    QJsonArray positions;
    for (const auto& p : chat.positions)
        positions.append(chatPositionObject(p));
    QJsonObject last{{t("@type"), t("updateChatLastMessage")}, {t("chat_id"), chat.id}, {t("positions"), positions}};
    if (const MessageData* m = lastMessage(chat))
        last.insert(t("last_message"), messageObject(e, c, chat, *m));
    e.update(c, last);
    Q_UNUSED(list);
    for (const auto& p : chat.positions)
        e.update(c, {{t("@type"), t("updateChatPosition")}, {t("chat_id"), chat.id}, {t("position"), chatPositionObject(p)}});
}

bool validList(Engine& e, ClientState& c, const Request& r, QString& list)
{
    // Called only after requireReady, so c.account is valid. A folder key whose id matches none of
    // the account's folders gets a 400 here. An empty key makes the function return false.
    list = chatListKey(r.object.value(t("chat_list")).toObject());
    if (list.startsWith(QLatin1String("folder:"))) {
        const qint32 id = list.mid(7).toInt();
        const auto& folders = e.world.accounts[size_t(c.account)].folders;
        if (std::none_of(folders.begin(), folders.end(), [&](const FolderData& f) { return f.id == id; })) {
            e.replyError(c, r, 400, t("Chat folder not found"));
            return false;
        }
    }
    return !list.isEmpty();
}

// The checks loadChats and getChats share: a signed-in client, a known list and a positive limit.
// Answers the error itself and gives false when one fails.
bool chatListArguments(Engine& e, ClientState& c, const Request& r, QString& list, qint64& limit)
{
    if (!requireReady(e, c, r) || !validList(e, c, r, list))
        return false;
    // toInteger gives 0 for a missing or non-numeric limit, so such a request is rejected as
    // non-positive.
    limit = r.object.value(t("limit")).toInteger();
    if (limit <= 0) {
        e.replyError(c, r, 400, t("Parameter limit must be positive"));
        return false;
    }
    return true;
}

void loadChats(Engine& e, ClientState& c, const Request& r)
{
    QString list;
    qint64 limit = 0;
    if (!chatListArguments(e, c, r, list, limit))
        return;
    const auto chats = chatsInList(e, c, list);
    // c.loadedInList is a per-client cursor for each list. For example, with 5 chats and a limit
    // of 2, successive calls send chats 0–1, then 2–3, then 4. Once the cursor reaches the end,
    // the reply is 404.
    int& loaded = c.loadedInList[list];
    if (loaded >= int(chats.size())) {
        e.replyError(c, r, 404, t("Not Found"));
        return;
    }
    // The sum is computed in 64 bits, and min keeps the page inside the list even for a huge
    // limit.
    const int end = int(std::min<qint64>(qint64(chats.size()), loaded + limit));
    for (int i = loaded; i < end; ++i)
        sendChatInList(e, c, *chats[size_t(i)], list);
    loaded = end;
    e.reply(c, r, ok());
}

void getChats(Engine& e, ClientState& c, const Request& r)
{
    QString list;
    qint64 limit = 0;
    if (!chatListArguments(e, c, r, list, limit))
        return;
    const auto chats = chatsInList(e, c, list);
    QJsonArray ids;
    // Always starts from the top of the list and reports the total count alongside the ids it
    // sent.
    for (size_t i = 0; i < chats.size() && qint64(i) < limit; ++i) {
        sendChatInList(e, c, *chats[i], list);
        ids.append(chats[i]->id);
    }
    // max moves the loadChats cursor forward past what was just sent, but never back.
    c.loadedInList[list] = std::max(c.loadedInList[list], int(ids.size()));
    e.reply(c, r, {{t("@type"), t("chats")}, {t("total_count"), qint64(chats.size())}, {t("chat_ids"), ids}});
}

void getChat(Engine& e, ClientState& c, const Request& r)
{
    if (!requireReady(e, c, r))
        return;
    ChatData* chat = findChat(e, c, r.object.value(t("chat_id")).toVariant().toLongLong());
    if (!chat) {
        e.replyError(c, r, 400, t("Chat not found"));
        return;
    }
    // The chat is announced first, so updateNewChat reaches the client before the reply that names
    // it.
    announceChat(e, c, *chat);
    e.reply(c, r, chatObject(e, c, *chat, true));
}

void openOrCloseChat(Engine& e, ClientState& c, const Request& r)
{
    if (!requireReady(e, c, r))
        return;
    // openChat and closeChat only check that the chat exists in the signed-in account, then answer
    // ok.
    if (!findChat(e, c, r.object.value(t("chat_id")).toVariant().toLongLong())) {
        e.replyError(c, r, 400, t("Chat not found"));
        return;
    }
    e.reply(c, r, ok());
}

void getMe(Engine& e, ClientState& c, const Request& r)
{
    if (!requireReady(e, c, r))
        return;
    const UserData* u = e.world.user(e.world.accounts[size_t(c.account)].userId);
    e.reply(c, r, userObject(e, c, *u));
}

void getUser(Engine& e, ClientState& c, const Request& r)
{
    if (!requireReady(e, c, r))
        return;
    const UserData* u = e.world.user(r.object.value(t("user_id")).toVariant().toLongLong());
    if (!u) {
        e.replyError(c, r, 400, t("User not found"));
        return;
    }
    // The updateUser announcement precedes the reply, as getChat does for chats.
    announceUser(e, c, u->id);
    e.reply(c, r, userObject(e, c, *u));
}

void getUserFullInfo(Engine& e, ClientState& c, const Request& r)
{
    if (!requireReady(e, c, r))
        return;
    const UserData* u = e.world.user(r.object.value(t("user_id")).toVariant().toLongLong());
    if (!u) {
        e.replyError(c, r, 400, t("User not found"));
        return;
    }
    // Bots cannot be called, and bio is set only when the user has one.
    QJsonObject info{{t("@type"), t("userFullInfo")}, {t("can_be_called"), !u->isBot}};
    if (!u->bio.isEmpty())
        info.insert(t("bio"), formattedText(u->bio, {}));
    e.reply(c, r, TdSchema::shared().complete(t("userFullInfo"), info));
}

} // namespace

void sendUnreadCounts(Engine& e, ClientState& c, const QString& list)
{
    // For example, a list with chats of unread 4 (muted), 2 and 0 gives 6 messages, 2 unmuted
    // messages, 2 unread chats, 1 unmuted unread chat and a total of 3. The marked-as-unread
    // counts are always 0.
    qint64 chats = 0, unmutedChats = 0, messages = 0, unmutedMessages = 0, total = 0;
    for (ChatData* chat : chatsInList(e, c, list)) {
        ++total;
        if (chat->unreadCount > 0) {
            ++chats;
            messages += chat->unreadCount;
            if (!chat->muted) {
                ++unmutedChats;
                unmutedMessages += chat->unreadCount;
            }
        }
    }
    const QJsonObject chatList = chatListObject(list);
    e.update(c, {{t("@type"), t("updateUnreadMessageCount")}, {t("chat_list"), chatList},
                 {t("unread_count"), messages}, {t("unread_unmuted_count"), unmutedMessages}});
    e.update(c, {{t("@type"), t("updateUnreadChatCount")}, {t("chat_list"), chatList}, {t("total_count"), total},
                 {t("unread_count"), chats}, {t("unread_unmuted_count"), unmutedChats},
                 {t("marked_as_unread_count"), 0}, {t("marked_as_unread_unmuted_count"), 0}});
}

QJsonObject chatFoldersUpdate(const AccountData& a)
{
    QJsonArray folders;
    // One chatFolderInfo per folder, in the account's folder order. An empty iconName becomes
    // "Custom".
    for (const auto& f : a.folders)
        folders.append(TdSchema::shared().complete(
            t("chatFolderInfo"),
            {{t("@type"), t("chatFolderInfo")},
             {t("id"), f.id},
             {t("name"), QJsonObject{{t("@type"), t("chatFolderName")}, {t("text"), formattedText(f.title, {})},
                                     {t("animate_custom_emoji"), true}}},
             {t("icon"), QJsonObject{{t("@type"), t("chatFolderIcon")}, {t("name"), f.iconName.isEmpty() ? t("Custom") : f.iconName}}},
             {t("color_id"), -1}}));
    return {{t("@type"), t("updateChatFolders")}, {t("chat_folders"), folders}, {t("main_chat_list_position"), 0},
            {t("are_tags_enabled"), false}};
}

void registerChatHandlers(std::unordered_map<QString, Handler>& h)
{
    // openChat and closeChat map to the same handler.
    h[t("loadChats")] = loadChats;
    h[t("getChats")] = getChats;
    h[t("getChat")] = getChat;
    h[t("openChat")] = openOrCloseChat;
    h[t("closeChat")] = openOrCloseChat;
    h[t("getMe")] = getMe;
    h[t("getUser")] = getUser;
    h[t("getUserFullInfo")] = getUserFullInfo;
}

} // namespace TdStandin
