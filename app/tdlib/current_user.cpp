/*
 * Turns a TDLib user object into the signed-in user's profile values. Name, phone and photo come
 * from other TDParse helpers, and the emoji status comes from emojiStatusId.
 */
#include "tdlib/current_user.h"

#include "tdlib/td_json.h"
#include "tdlib/td_parse_user.h"

namespace TDParse {

qint64 emojiStatusId(const QJsonObject& user)
{
    const auto status = TdJson::obj(user, "emoji_status");
    if (!status) {
        return 0;
    }
    // The nested "type" form is tried first. When it is absent or has no id, the flat field is
    // read, so both reply shapes give the same value.
    if (const auto type = TdJson::obj(*status, "type")) {
        if (const auto id = TdJson::int64(*type, "custom_emoji_id")) {
            return *id;
        }
    }
    return TdJson::int64(*status, "custom_emoji_id").value_or(0);
}

} // namespace TDParse

CurrentUser CurrentUser::fromUser(const QJsonObject& user, qint64 previousUserId)
{
    CurrentUser u;
    // A reply without "id" keeps the caller's value, e.g. fromUser({}, 42) gives userId 42.
    u.userId = TdJson::int64(user, "id").value_or(previousUserId);
    u.name = TDParse::userName(user);
    u.phone = TDParse::formatPhone(TdJson::str(user, "phone_number"));
    if (const auto usernames = TdJson::obj(user, "usernames")) {
        u.username = TdJson::str(*usernames, "editable_username");
    }
    u.photo = TDParse::smallPhoto(TdJson::obj(user, "profile_photo"));
    u.emojiStatusId = TDParse::emojiStatusId(user);
    u.isPremium = TdJson::boolean(user, "is_premium").value_or(false);
    return u;
}
