#pragma once

#include "tdlib/td_file_ref.h"

#include <QJsonObject>
#include <QString>

#include <optional>

// The signed-in user as the own-profile page shows it.
struct CurrentUser {
    qint64 userId = 0;
    QString name;                    // TDParse::userName
    QString phone;                   // TDParse::formatPhone of "phone_number"
    std::optional<QString> username; // "usernames"."editable_username"
    std::optional<TdFileRef> photo;  // small profile photo
    qint64 emojiStatusId = 0;        // custom emoji of the emoji status; 0 for none
    bool isPremium = false;

    // From the reply to "getMe"; a reply without "id" keeps `previousUserId`.
    static CurrentUser fromUser(const QJsonObject& user, qint64 previousUserId = 0);
};

namespace TDParse {
// "emoji_status"."type"."custom_emoji_id", else the older "emoji_status"."custom_emoji_id", else 0.
qint64 emojiStatusId(const QJsonObject& user);
} // namespace TDParse
