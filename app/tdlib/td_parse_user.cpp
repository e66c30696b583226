/*
 * Turns a TDLib user object into the strings that screens show: a display name with fallbacks, and
 * a localized status chosen by the status object's @type. userStatus without a clock delegates to
 * the overload with the current time and system zone.
 */
#include "tdlib/td_parse_user.h"

#include "l10n/app_strings.h"
#include "tdlib/td_json.h"
#include "tdlib/td_parse_media.h"

#include <QStringList>

namespace TDParse {

namespace {

// Reads usernames.editable_username; none when either level is missing.
std::optional<QString> editableUsername(const QJsonObject& user)
{
    const auto usernames = TdJson::obj(user, "usernames");
    return usernames ? TdJson::str(*usernames, "editable_username") : std::nullopt;
}

// Returns the status @type, or empty when the user has no status object, which no status
// comparison then matches.
QString statusType(const QJsonObject& user)
{
    const auto status = TdJson::obj(user, "status");
    return status ? TdJson::type(*status).value_or(QString()) : QString();
}

} // namespace

QString userName(const QJsonObject& user)
{
    QStringList parts;
    // Empty names are skipped, so a user with only a last name shows it without a leading space.
    for (const char* key : {"first_name", "last_name"}) {
        const QString part = TdJson::str(user, key).value_or(QString());
        if (!part.isEmpty()) {
            parts << part;
        }
    }
    if (!parts.isEmpty()) {
        return parts.join(QLatin1Char(' '));
    }
    if (const QString username = editableUsername(user).value_or(QString()); !username.isEmpty()) {
        return QLatin1Char('@') + username;
    }
    // A missing id shows as 0 in the fallback text.
    const qint64 id = TdJson::int64(user, "id").value_or(0);
    return AppStrings::t("chatUserFallbackName", {{QStringLiteral("value1"), QString::number(id)}});
}

bool isUserOnline(const QJsonObject& user)
{
    return statusType(user) == QLatin1String("userStatusOnline");
}

std::optional<TdFileRef> smallPhoto(const std::optional<QJsonObject>& photo)
{
    if (!photo) {
        return std::nullopt;
    }
    // fileRef gets both the small file object and the decoded minithumbnail, either of which may
    // be absent.
    return fileRef(TdJson::obj(*photo, "small"), decodeMiniThumb(TdJson::obj(*photo, "minithumbnail")));
}

QString userStatus(const QJsonObject& user)
{
    return userStatus(user, QDateTime::currentDateTime(), QTimeZone::systemTimeZone());
}

QString userStatus(const QJsonObject& user, const QDateTime& now, const QTimeZone& zone)
{
    const QString type = statusType(user);
    if (type == QLatin1String("userStatusOnline")) {
        return AppStrings::t("chatOnline");
    }
    if (type == QLatin1String("userStatusRecently")) {
        return AppStrings::t("chatRecentlyOnline");
    }
    if (type == QLatin1String("userStatusOffline")) {
        // The status object exists here, since statusType found its type.
        const auto status = TdJson::obj(user, "status");
        return lastSeenText(TdJson::int64(*status, "was_online").value_or(0), now, zone);
    }
    if (type == QLatin1String("userStatusLastWeek")) {
        return AppStrings::t("chatOnlineWithinWeek");
    }
    if (type == QLatin1String("userStatusLastMonth")) {
        return AppStrings::t("chatOnlineWithinMonth");
    }
    // Any other type, including the empty one for a user without status, gives empty text.
    return QString();
}

} // namespace TDParse
