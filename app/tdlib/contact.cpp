/*
 * Builds a Contact from a TDLib user object; a missing "id" gives 0, and name, status and online
 * flag come from the TDParse helpers.
 */
#include "tdlib/contact.h"

#include "tdlib/td_json.h"
#include "tdlib/td_parse_user.h"

Contact Contact::fromUser(const QJsonObject& user)
{
    Contact c;
    c.userId = TdJson::int64(user, "id").value_or(0);
    c.name = TDParse::userName(user);
    if (const auto usernames = TdJson::obj(user, "usernames")) {
        // username stays unset when "usernames" is missing, and may still be empty when it lacks
        // editable_username.
        c.username = TdJson::str(*usernames, "editable_username");
    }
    c.statusText = TDParse::userStatus(user);
    c.photo = TDParse::smallPhoto(TdJson::obj(user, "profile_photo"));
    c.isOnline = TDParse::isUserOnline(user);
    return c;
}
