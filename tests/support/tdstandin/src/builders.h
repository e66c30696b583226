#pragma once

#include "engine.h"

namespace TdStandin {

// TDLib objects built from the world; every builder fills the remaining required fields from
// the schema so that shapes stay those of the pinned TDLib.
QJsonObject chatListObject(const QString& list);
QString chatListKey(const QJsonObject& chatList); // "" for a malformed list
QJsonObject fileObject(const Engine& e, const ClientState& c, qint32 fileId);
QJsonObject userObject(const Engine& e, const ClientState& c, const UserData& u);
QJsonObject chatPositionObject(const ChatPositionData& p);
QJsonObject chatObject(const Engine& e, const ClientState& c, const ChatData& chat, bool withPositions);
QJsonObject messageObject(const Engine& e, const ClientState& c, const ChatData& chat, const MessageData& m);
QJsonObject optionValue(const QJsonValue& v);
QJsonObject formattedText(const QString& text, const QJsonArray& entities);

// Sends updateUser/updateBasicGroup/updateSupergroup and updateNewChat once per client, as TDLib
// does before a chat id reaches the application.
void announceChat(Engine& e, ClientState& c, const ChatData& chat);
void announceUser(Engine& e, ClientState& c, qint64 userId);
ChatData* findChat(Engine& e, ClientState& c, qint64 chatId);
const MessageData* lastMessage(const ChatData& chat);

} // namespace TdStandin

namespace TdStandin {
// Unread counters of one chat list ("main", "archive", "folder:<id>") as TDLib reports them.
void sendUnreadCounts(Engine& e, ClientState& c, const QString& list);
// The chat's lists (and the client's pending loadChats pages) for chat-list updates.
QJsonObject chatFoldersUpdate(const AccountData& a);
} // namespace TdStandin

namespace TdStandin {
// A new message in an account's chat, announced to every signed-in client of that account.
void deliverMessage(Engine& e, int account, qint64 chatId, MessageData m);
} // namespace TdStandin

namespace TdStandin {
// The account's session ended elsewhere: LoggingOut, then Closing and Closed, and the binlog is gone.
void forceLogOut(Engine& e, ClientState& c);
} // namespace TdStandin
