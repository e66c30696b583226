/*
 * Table tests for TDParse::chatKind and isJoinedMemberStatus; each row runs under SCOPED_TRACE so
 * a failure names its input.
 */
#include "tdlib/chat_kind.h"
#include "tdlib/chat_membership.h"

#include <gmock/gmock.h>

#include <QJsonDocument>

namespace {

// Malformed JSON yields an empty QJsonObject instead of failing.
QJsonObject parse(const char* json)
{
    return QJsonDocument::fromJson(QByteArray(json)).object();
}

} // namespace

// A supergroup without is_channel counts as a group, and only is_channel true makes a channel. A
// type that is missing, empty, a plain string or of an unknown @type gives unknown.
TEST(ChatKind, ByChatType)
{
    struct Row {
        const char* chat;
        ChatKind expected;
    };
    const std::vector<Row> rows = {
        {R"({"type":{"@type":"chatTypePrivate","user_id":5}})", ChatKind::privateChat},
        {R"({"type":{"@type":"chatTypeSecret","secret_chat_id":2,"user_id":5}})", ChatKind::secret},
        {R"({"type":{"@type":"chatTypeBasicGroup","basic_group_id":9}})", ChatKind::group},
        {R"({"type":{"@type":"chatTypeSupergroup","supergroup_id":9,"is_channel":false}})", ChatKind::group},
        {R"({"type":{"@type":"chatTypeSupergroup","supergroup_id":9}})", ChatKind::group},
        {R"({"type":{"@type":"chatTypeSupergroup","supergroup_id":9,"is_channel":true}})", ChatKind::channel},
        {R"({"type":{"@type":"chatTypeFuture"}})", ChatKind::unknown},
        {R"({"type":{}})", ChatKind::unknown},
        {R"({"type":"chatTypePrivate"})", ChatKind::unknown},
        {R"({})", ChatKind::unknown},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.chat);
        EXPECT_EQ(TDParse::chatKind(parse(row.chat)), row.expected);
    }
}

// A creator counts as joined even with is_member false, and a restricted member counts only with
// is_member true. Left and banned do not count. An unknown @type, an empty object or no status at
// all count as joined.
TEST(ChatMembership, MemberStatuses)
{
    struct Row {
        const char* status; // nullptr: no status
        bool joined;
    };
    const std::vector<Row> rows = {
        {R"({"@type":"chatMemberStatusCreator","is_member":false})", true},
        {R"({"@type":"chatMemberStatusAdministrator"})", true},
        {R"({"@type":"chatMemberStatusMember","member_until_date":0})", true},
        {R"({"@type":"chatMemberStatusRestricted","is_member":true})", true},
        {R"({"@type":"chatMemberStatusRestricted","is_member":false})", false},
        {R"({"@type":"chatMemberStatusRestricted"})", false},
        {R"({"@type":"chatMemberStatusLeft"})", false},
        {R"({"@type":"chatMemberStatusBanned","banned_until_date":0})", false},
        {R"({"@type":"chatMemberStatusFromTheFuture"})", true},
        {R"({})", true},
        {nullptr, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.status ? row.status : "none");
        // A null row becomes an empty optional, which tests the no-status path rather than an
        // empty object.
        const std::optional<QJsonObject> status = row.status ? std::optional(parse(row.status)) : std::nullopt;
        EXPECT_EQ(isJoinedMemberStatus(status), row.joined);
    }
}
