/*
 * A missing status counts as joined, a restricted member depends on is_member (absent means not a
 * member), and only left or banned reject.
 */
#include "tdlib/chat_membership.h"

#include "tdlib/td_json.h"

bool isJoinedMemberStatus(const std::optional<QJsonObject>& status)
{
    if (!status) {
        return true;
    }
    const QString type = TdJson::type(*status).value_or(QString());
    if (type == QLatin1String("chatMemberStatusRestricted")) {
        return TdJson::boolean(*status, "is_member").value_or(false);
    }
    return type != QLatin1String("chatMemberStatusLeft") && type != QLatin1String("chatMemberStatusBanned");
}
