#pragma once

#include "tdlib/td_file_ref.h"

#include <QJsonObject>
#include <QString>

#include <optional>

// One person in a contact, picker or people list.
struct Contact {
    qint64 userId = 0;
    QString name;                    // TDParse::userName
    std::optional<QString> username; // "usernames"."editable_username"
    QString statusText;              // TDParse::userStatus; lists may put their own key here (bots)
    std::optional<TdFileRef> photo;  // small profile photo
    bool isOnline = false;           // false where a list does not track presence

    // From a TDLib `user`, with the status and presence read from it.
    static Contact fromUser(const QJsonObject& user);
};
