#pragma once

#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>
#include <QString>

#include <map>
#include <optional>
#include <vector>

namespace TdStandin {

struct UserData
{
    qint64 id = 0;
    QString firstName, lastName, username, phoneNumber, bio;
    QString status = QStringLiteral("recently"); // online, offline, recently, empty
    bool isContact = false;
    bool isPremium = false;
    bool isBot = false;
    qint32 photoFileId = 0;
};

struct MessageData
{
    qint64 id = 0;
    qint64 senderUserId = 0; // 0: sent by the chat itself (channel posts)
    qint32 date = 0;
    qint32 editDate = 0;
    bool isOutgoing = false;
    QString text;
    QJsonArray entities;
    QJsonObject content; // a hand-written messageContent; empty means messageText from `text`
};

struct ChatPositionData
{
    QString list; // "main", "archive" or "folder:<id>"
    qint64 order = 0;
    bool isPinned = false;
};

struct ChatData
{
    qint64 id = 0;
    QString kind; // private, basicGroup, supergroup, channel, secret
    qint64 userId = 0;
    qint64 basicGroupId = 0;
    qint64 supergroupId = 0;
    qint32 secretChatId = 0;
    QString title;
    qint32 photoFileId = 0;
    std::vector<ChatPositionData> positions;
    qint32 unreadCount = 0;
    qint32 unreadMentionCount = 0;
    qint64 lastReadInboxMessageId = 0;
    qint64 lastReadOutboxMessageId = 0;
    bool muted = false;
    qint32 memberCount = 0;
    QString description;
    std::map<qint64, MessageData> messages; // by id, ascending
};

struct FileData
{
    qint32 id = 0;
    QString sourcePath; // absolute; empty: the download writes `size` zero bytes
    QString name;
    qint64 size = 0;
    bool downloaded = false; // already complete locally at start
};

struct FolderData
{
    qint32 id = 0;
    QString title;
    QString iconName;
};

struct AccountData
{
    QString phoneNumber, code, password, passwordHint;
    bool needsRegistration = false;
    QString codeType = QStringLiteral("authenticationCodeTypeSms");      // first delivery
    QString nextCodeType = QStringLiteral("authenticationCodeTypeCall"); // after one resend; empty: none
    qint64 userId = 0;
    qint32 dcId = 2;
    QByteArray authKey; // 256 bytes
    std::map<qint64, ChatData> chats;
    std::vector<FolderData> folders;
};

// The emulated service: every account, user, chat, message and file of one fixture.
struct World
{
    QString fixtureDir;
    std::map<qint64, UserData> users;
    std::vector<AccountData> accounts;
    std::map<qint32, FileData> files;
    QJsonObject options;             // name -> JSON value (string, number or boolean)
    QJsonObject languagePackStrings; // pack id -> {key: value}
    QJsonArray languagePacks;        // [{id, name, native_name}]
    qint32 historyFirstPage = 0;     // >0: a history call from the newest message returns only this many
    qint64 nextUserId = 900000000;

    // Parses a fixture object; relative file paths are taken from `dir`. Empty optional + error on bad input.
    static std::optional<World> load(const QJsonObject& fixture, const QString& dir, QString& error);

    int accountByPhone(const QString& phone) const;
    int accountByUserId(qint64 userId) const;
    const UserData* user(qint64 id) const;
};

QString digitsOnly(const QString& phone);
QByteArray defaultAuthKey(const QString& phone);

} // namespace TdStandin
