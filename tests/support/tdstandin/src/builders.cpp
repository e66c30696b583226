#include "builders.h"

#include <QDir>

namespace TdStandin {

namespace {
// The single access point to the shared schema that completes every object built here.
const TdSchema& schema()
{
    return TdSchema::shared();
}
// Turns a Latin-1 literal into a QString; every JSON key and type name in this file passes through
// it.
QString t(const char* s)
{
    return QString::fromLatin1(s);
}
} // namespace

// The inverse of chatListKey. For example, "folder:12" gives chatListFolder with chat_folder_id
// 12, because mid(7) skips the seven-character prefix. "archive" gives the archive list, and any
// other string, "main" included, falls back to the main list.
QJsonObject chatListObject(const QString& list)
{
    if (list == QLatin1String("archive"))
        return {{t("@type"), t("chatListArchive")}};
    if (list.startsWith(QLatin1String("folder:")))
        return {{t("@type"), t("chatListFolder")}, {t("chat_folder_id"), list.mid(7).toInt()}};
    return {{t("@type"), t("chatListMain")}};
}

// Reduces a chatList object to the string key used by positions and per-client maps. A missing
// @type counts as main, and a folder without an id becomes "folder:0". Any other type gives an
// empty string, which callers treat as an invalid list.
QString chatListKey(const QJsonObject& chatList)
{
    const QString type = chatList.value(t("@type")).toString();
    if (type.isEmpty() || type == QLatin1String("chatListMain"))
        return t("main");
    if (type == QLatin1String("chatListArchive"))
        return t("archive");
    if (type == QLatin1String("chatListFolder"))
        return t("folder:") + QString::number(chatList.value(t("chat_folder_id")).toInt());
    return QString();
}

QJsonObject formattedText(const QString& text, const QJsonArray& entities)
{
    return {{t("@type"), t("formattedText")}, {t("text"), text}, {t("entities"), entities}};
}

// Builds a TDLib file from the world's FileData and this client's DownloadState. An unknown id
// still yields an object, with size 0.
QJsonObject fileObject(const Engine& e, const ClientState& c, qint32 fileId)
{
    auto it = e.world.files.find(fileId);
    const FileData* f = it == e.world.files.end() ? nullptr : &it->second;
    const qint64 size = f ? f->size : 0;
    // A default DownloadState (nothing downloaded, not active) stands in when this client has no
    // record for the file.
    DownloadState d;
    if (auto dl = c.downloads.find(fileId); dl != c.downloads.end())
        d = dl->second;
    // A file marked downloaded in the world reports as complete at its source path, even if this
    // client never fetched it. The override lives only in the local copy d, never in c.downloads.
    if (f && f->downloaded && !d.completed) {
        d.completed = true;
        d.downloaded = size;
        d.localPath = f->sourcePath;
    }
    // The completed flag drives everything here. can_be_downloaded and can_be_deleted are
    // opposites, and path stays empty until completion. download_offset is fixed at 0, so the
    // prefix size equals the downloaded size.
    QJsonObject local{{t("@type"), t("localFile")},
                      {t("path"), d.completed ? d.localPath : QString()},
                      {t("can_be_downloaded"), !d.completed},
                      {t("can_be_deleted"), d.completed},
                      {t("is_downloading_active"), d.active},
                      {t("is_downloading_completed"), d.completed},
                      {t("download_offset"), 0},
                      {t("downloaded_prefix_size"), d.downloaded},
                      {t("downloaded_size"), d.downloaded}};
    // The remote part always reports a finished upload of the full size. Both ids are formed from
    // fileId, so each file id keeps a stable, distinct pair.
    QJsonObject remote{{t("@type"), t("remoteFile")},
                       {t("id"), QStringLiteral("AQAD%1kelmstandin").arg(fileId)},
                       {t("unique_id"), QStringLiteral("AgAD%1").arg(fileId)},
                       {t("is_uploading_active"), false},
                       {t("is_uploading_completed"), true},
                       {t("uploaded_size"), size}};
    return schema().complete(t("file"), {{t("@type"), t("file")}, {t("id"), fileId}, {t("size"), size},
                                         {t("expected_size"), size}, {t("local"), local}, {t("remote"), remote}});
}

QJsonObject userObject(const Engine& e, const ClientState& c, const UserData& u)
{
    // Status is relative to the engine clock. "online" expires 300 s after now and "offline" was
    // last seen 3600 s before now. Any unrecognized string reads as recently seen.
    QJsonObject status;
    if (u.status == QLatin1String("online"))
        status = {{t("@type"), t("userStatusOnline")}, {t("expires"), qint64(e.unixTime() + 300)}};
    else if (u.status == QLatin1String("offline"))
        status = {{t("@type"), t("userStatusOffline")}, {t("was_online"), qint64(e.unixTime() - 3600)}};
    else if (u.status == QLatin1String("empty"))
        status = {{t("@type"), t("userStatusEmpty")}};
    else
        status = {{t("@type"), t("userStatusRecently")}, {t("by_my_privacy_settings"), false}};
    // is_mutual_contact simply mirrors isContact, and every user reports have_access true.
    QJsonObject o{{t("@type"), t("user")},
                  {t("id"), u.id},
                  {t("first_name"), u.firstName},
                  {t("last_name"), u.lastName},
                  {t("phone_number"), digitsOnly(u.phoneNumber)},
                  {t("status"), status},
                  {t("is_contact"), u.isContact},
                  {t("is_mutual_contact"), u.isContact},
                  {t("is_premium"), u.isPremium},
                  {t("have_access"), true},
                  {t("type"), QJsonObject{{t("@type"), u.isBot ? t("userTypeBot") : t("userTypeRegular")}}},
                  {t("language_code"), t("en")}};
    // usernames is added only for a non-empty username; otherwise the schema's default fills the
    // field.
    if (!u.username.isEmpty())
        o.insert(t("usernames"), QJsonObject{{t("@type"), t("usernames")},
                                               {t("active_usernames"), QJsonArray{u.username}},
                                               {t("disabled_usernames"), QJsonArray{}},
                                               {t("editable_username"), u.username}});
    // The photo id is derived from the file id; for example, file 42 gives "42007". small and big
    // both describe the same file, so they always show the same download state.
    if (u.photoFileId)
        o.insert(t("profile_photo"), QJsonObject{{t("@type"), t("profilePhoto")},
                                                   {t("id"), QString::number(u.photoFileId * 1000LL + 7)},
                                                   {t("small"), fileObject(e, c, u.photoFileId)},
                                                   {t("big"), fileObject(e, c, u.photoFileId)},
                                                   {t("has_animation"), false},
                                                   {t("is_personal"), false}});
    return schema().complete(t("user"), o);
}

QJsonObject chatPositionObject(const ChatPositionData& p)
{
    // order goes out as a decimal string, like TDLib's other 64-bit fields.
    return {{t("@type"), t("chatPosition")}, {t("list"), chatListObject(p.list)},
            {t("order"), QString::number(p.order)}, {t("is_pinned"), p.isPinned}};
}

const MessageData* lastMessage(const ChatData& chat)
{
    // Takes the messages map's last entry (its greatest key), or nullptr for a chat without
    // messages.
    return chat.messages.empty() ? nullptr : &chat.messages.rbegin()->second;
}

QJsonObject chatObject(const Engine& e, const ClientState& c, const ChatData& chat, bool withPositions)
{
    // Any kind other than private, secret or basicGroup becomes a supergroup, with is_channel true
    // only for "channel".
    QJsonObject type;
    if (chat.kind == QLatin1String("private"))
        type = {{t("@type"), t("chatTypePrivate")}, {t("user_id"), chat.userId}};
    else if (chat.kind == QLatin1String("secret"))
        type = {{t("@type"), t("chatTypeSecret")}, {t("secret_chat_id"), chat.secretChatId}, {t("user_id"), chat.userId}};
    else if (chat.kind == QLatin1String("basicGroup"))
        type = {{t("@type"), t("chatTypeBasicGroup")}, {t("basic_group_id"), chat.basicGroupId}};
    else
        type = {{t("@type"), t("chatTypeSupergroup")}, {t("supergroup_id"), chat.supergroupId},
                {t("is_channel"), chat.kind == QLatin1String("channel")}};
    QJsonArray positions;
    // With withPositions false the chat goes out bare: empty positions and chat_lists, and no
    // last_message. announceChat sends this form in updateNewChat.
    if (withPositions)
        for (const auto& p : chat.positions)
            positions.append(chatPositionObject(p));
    // Only private chats can be deleted for all users, and only non-private chats can be reported.
    // A muted chat sets mute_for to the largest 32-bit value instead of using the default.
    QJsonObject o{{t("@type"), t("chat")},
                  {t("id"), chat.id},
                  {t("type"), type},
                  {t("title"), chat.title},
                  {t("positions"), positions},
                  {t("chat_lists"), QJsonArray{}},
                  {t("unread_count"), chat.unreadCount},
                  {t("unread_mention_count"), chat.unreadMentionCount},
                  {t("last_read_inbox_message_id"), chat.lastReadInboxMessageId},
                  {t("last_read_outbox_message_id"), chat.lastReadOutboxMessageId},
                  {t("can_be_deleted_for_all_users"), chat.kind == QLatin1String("private")},
                  {t("can_be_reported"), chat.kind != QLatin1String("private")},
                  {t("notification_settings"),
                   QJsonObject{{t("@type"), t("chatNotificationSettings")},
                               {t("use_default_mute_for"), !chat.muted},
                               {t("mute_for"), chat.muted ? 2147483647 : 0}}},
                  {t("available_reactions"), QJsonObject{{t("@type"), t("chatAvailableReactionsAll")}, {t("max_reaction_count"), 11}}}};
    // chat_lists is rebuilt from the same positions array. last_message is embedded only in the
    // full form.
    if (withPositions) {
        QJsonArray lists;
        for (const auto& p : chat.positions)
            lists.append(chatListObject(p.list));
        o.insert(t("chat_lists"), lists);
        if (const MessageData* m = lastMessage(chat))
            o.insert(t("last_message"), messageObject(e, c, chat, *m));
    }
    if (chat.photoFileId)
        o.insert(t("photo"), QJsonObject{{t("@type"), t("chatPhotoInfo")},
                                           {t("small"), fileObject(e, c, chat.photoFileId)},
                                           {t("big"), fileObject(e, c, chat.photoFileId)},
                                           {t("has_animation"), false},
                                           {t("is_personal"), false}});
    return schema().complete(t("chat"), o);
}

QJsonObject messageObject(const Engine& e, const ClientState& c, const ChatData& chat, const MessageData& m)
{
    // c.account indexes the accounts vector directly. The sender id is 0 while the client has no
    // signed-in account.
    const qint64 me = c.account >= 0 ? e.world.accounts[size_t(c.account)].userId : 0;
    QJsonObject sender;
    // Outgoing messages are credited to the client's own user. Whenever the resolved sender is 0,
    // the chat itself appears as the sender.
    const qint64 senderUser = m.isOutgoing ? me : m.senderUserId;
    if (senderUser)
        sender = {{t("@type"), t("messageSenderUser")}, {t("user_id"), senderUser}};
    else
        sender = {{t("@type"), t("messageSenderChat")}, {t("chat_id"), chat.id}};
    // Stored content wins; otherwise the message becomes plain messageText built from its text and
    // entities.
    QJsonObject content = m.content;
    if (content.isEmpty())
        content = {{t("@type"), t("messageText")}, {t("text"), formattedText(m.text, m.entities)}};
    QJsonObject o{{t("@type"), t("message")},
                  {t("id"), m.id},
                  {t("sender_id"), sender},
                  {t("chat_id"), chat.id},
                  {t("is_outgoing"), m.isOutgoing},
                  {t("is_channel_post"), chat.kind == QLatin1String("channel")},
                  {t("can_be_saved"), true},
                  {t("date"), m.date},
                  {t("edit_date"), m.editDate},
                  {t("content"), content}};
    return schema().complete(t("message"), o);
}

// JSON numbers become integer options carried as decimal strings; for example, 3.0 gives "3".
// Null, arrays and objects become optionValueEmpty.
QJsonObject optionValue(const QJsonValue& v)
{
    if (v.isBool())
        return {{t("@type"), t("optionValueBoolean")}, {t("value"), v.toBool()}};
    if (v.isDouble())
        return {{t("@type"), t("optionValueInteger")}, {t("value"), QString::number(v.toInteger())}};
    if (v.isString())
        return {{t("@type"), t("optionValueString")}, {t("value"), v.toString()}};
    return {{t("@type"), t("optionValueEmpty")}};
}

void announceUser(Engine& e, ClientState& c, qint64 userId)
{
    const UserData* u = e.world.user(userId);
    // Unknown user ids are ignored. insert().second is false when the id is already in knownUsers,
    // so each user is announced at most once per client.
    if (!u || !c.knownUsers.insert(userId).second)
        return;
    e.update(c, {{t("@type"), t("updateUser")}, {t("user"), userObject(e, c, *u)}});
}

void announceChat(Engine& e, ClientState& c, const ChatData& chat)
{
    // The chat is marked known before anything is sent, so a repeated call does nothing.
    if (c.knownChats.count(chat.id))
        return;
    c.knownChats.insert(chat.id);
    // Order matters here. The private partner and every message sender come first, then the group
    // record, and updateNewChat comes last. That way each id inside the chat object has already
    // been introduced.
    if (chat.userId)
        announceUser(e, c, chat.userId);
    for (const auto& [id, m] : chat.messages)
        if (m.senderUserId && !c.knownUsers.count(m.senderUserId))
            announceUser(e, c, m.senderUserId);
    // Basic groups and supergroups (channels included) get their group record, with the member
    // count and a plain member status, before the chat.
    if (chat.kind == QLatin1String("basicGroup"))
        e.update(c, {{t("@type"), t("updateBasicGroup")},
                     {t("basic_group"), schema().complete(t("basicGroup"),
                                                            {{t("@type"), t("basicGroup")}, {t("id"), chat.basicGroupId},
                                                             {t("member_count"), chat.memberCount},
                                                             {t("status"), QJsonObject{{t("@type"), t("chatMemberStatusMember")}}},
                                                             {t("is_active"), true}})}});
    else if (chat.kind == QLatin1String("supergroup") || chat.kind == QLatin1String("channel"))
        e.update(c, {{t("@type"), t("updateSupergroup")},
                     {t("supergroup"), schema().complete(t("supergroup"),
                                                           {{t("@type"), t("supergroup")}, {t("id"), chat.supergroupId},
                                                            {t("member_count"), chat.memberCount},
                                                            {t("status"), QJsonObject{{t("@type"), t("chatMemberStatusMember")}}},
                                                            {t("is_channel"), chat.kind == QLatin1String("channel")}})}});
    e.update(c, {{t("@type"), t("updateNewChat")}, {t("chat"), chatObject(e, c, chat, false)}});
}

ChatData* findChat(Engine& e, ClientState& c, qint64 chatId)
{
    // Without a signed-in account there are no chats to search. An unknown id also gives nullptr.
    if (c.account < 0)
        return nullptr;
    auto& chats = e.world.accounts[size_t(c.account)].chats;
    auto it = chats.find(chatId);
    return it == chats.end() ? nullptr : &it->second;
}

} // namespace TdStandin
