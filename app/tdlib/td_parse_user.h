#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QString>
#include <QTimeZone>

#include "l10n/app_strings.h"
#include "tdlib/td_file_ref.h"

#include <optional>

// How screens show a TDLib user: display name, online status and last-seen text, phone number.
namespace TDParse {

// First and last name joined by a space, else "@username", else the localized fallback with the id.
QString userName(const QJsonObject& user);

// The localized status text ("Online", "Last seen today at 09:05", ...), empty for no status.
// The clock and time zone default to the system's; tests pass fixed ones.
QString userStatus(const QJsonObject& user);
QString userStatus(const QJsonObject& user, const QDateTime& now, const QTimeZone& zone);

// A localization key with its arguments, before the lookup.
struct LocalizedText {
    QString key;
    L10nArgs args;
};

// The last-seen text of a "was_online" time in Unix seconds, relative to `now` in `zone`
// (through the service's language pack), and the key and arguments it is looked up with.
QString lastSeenText(qint64 wasOnline, const QDateTime& now, const QTimeZone& zone);
LocalizedText lastSeenParts(qint64 wasOnline, const QDateTime& now, const QTimeZone& zone);

bool isUserOnline(const QJsonObject& user);

// The small size of a chat or profile photo with its mini-thumbnail; none without a "small" file id.
std::optional<TdFileRef> smallPhoto(const std::optional<QJsonObject>& photo);

// International format ("+49 30 123456"), from the digits of the input alone; "+" and the digits
// when the number cannot be parsed; empty when there are no digits.
QString formatPhone(const std::optional<QString>& phone);

} // namespace TDParse
