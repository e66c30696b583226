/*
 * Tests isJoinedGroupOrChannelChat, a coroutine that answers whether the account is still in chat
 * -100, using TdClientFixture and its scripted TDLib. Chats that are not groups are answered at
 * once, groups are looked up with getBasicGroup or getSupergroup, and a chat that is not given is
 * fetched first with getChat. Errors and time-outs on _timers answer true. Follow-up requests go
 * to the client the question was asked on.
 */
#include "td_client_fixture.h"

#include "tdlib/chat_membership.h"

#include <gmock/gmock.h>

namespace {

using Json = QJsonObject;

// finished turns true once the task is done; joined holds its answer.
struct Answer {
    bool finished = false;
    bool joined = false;
};

QCoro::Task<void> awaitAnswer(QCoro::Task<bool> task, std::shared_ptr<Answer> out)
{
    out->joined = co_await task;
    out->finished = true;
}

// Starts the awaiting coroutine and hands back its state for polling, since the question may need
// TDLib replies before it can end.
std::shared_ptr<Answer> ask(QCoro::Task<bool> task)
{
    auto out = std::make_shared<Answer>();
    awaitAnswer(std::move(task), out);
    return out;
}

// Always chat -100, the id askAbout asks about.
Json chatOfType(Json type)
{
    return Json{{"@type", "chat"}, {"id", -100}, {"type", type}};
}

// is_member is written only when given, so rows can also test a status that lacks it.
Json status(const char* type, std::optional<bool> isMember = std::nullopt)
{
    Json s{{"@type", type}};
    if (isMember) {
        s.insert("is_member", *isMember);
    }
    return s;
}

} // namespace

class MembershipTest : public TdClientFixture
{
protected:
    std::shared_ptr<Answer> askAbout(std::optional<Json> chat)
    {
        // Passes the started client by pointer; when chat is absent, the function fetches it
        // itself.
        return ask(isJoinedGroupOrChannelChat(-100, std::move(chat), &started()));
    }
    bool waitForAnswer(const std::shared_ptr<Answer>& a) { return waitFor([&] { return a->finished; }); }
};

TEST_F(MembershipTest, GroupsAskForTheirMemberStatus)
{
    struct Row {
        const char* what;
        Json type;
        const char* request; // nullptr: answered without asking
        const char* idField;
        Json groupStatus;
        bool joined;
    };
    // A group's answer follows its status: left or banned gives false, member gives true,
    // restricted depends on is_member, and a group with no status counts as joined. Chats that are
    // not groups, and groups without an id, answer true without any request.
    const std::vector<Row> rows = {
        {"private chat", Json{{"@type", "chatTypePrivate"}, {"user_id", 5}}, nullptr, nullptr, {}, true},
        {"secret chat", Json{{"@type", "chatTypeSecret"}, {"secret_chat_id", 1}, {"user_id", 5}}, nullptr, nullptr, {},
         true},
        {"basic group without id", Json{{"@type", "chatTypeBasicGroup"}}, nullptr, nullptr, {}, true},
        {"supergroup without id", Json{{"@type", "chatTypeSupergroup"}, {"is_channel", true}}, nullptr, nullptr, {},
         true},
        {"basic group left", Json{{"@type", "chatTypeBasicGroup"}, {"basic_group_id", 9}}, "getBasicGroup",
         "basic_group_id", status("chatMemberStatusLeft"), false},
        {"basic group member", Json{{"@type", "chatTypeBasicGroup"}, {"basic_group_id", 9}}, "getBasicGroup",
         "basic_group_id", status("chatMemberStatusMember"), true},
        {"channel banned", Json{{"@type", "chatTypeSupergroup"}, {"supergroup_id", 9}, {"is_channel", true}},
         "getSupergroup", "supergroup_id", status("chatMemberStatusBanned"), false},
        {"restricted non-member", Json{{"@type", "chatTypeSupergroup"}, {"supergroup_id", 9}, {"is_channel", false}},
         "getSupergroup", "supergroup_id", status("chatMemberStatusRestricted", false), false},
        {"group without status", Json{{"@type", "chatTypeSupergroup"}, {"supergroup_id", 9}}, "getSupergroup",
         "supergroup_id", Json{}, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // Clears what the scripted TDLib has recorded, so each row sees only its own requests.
        _td.reset();
        auto answer = askAbout(chatOfType(row.type));
        if (row.request) {
            ASSERT_TRUE(waitFor([&] { return !_td.sentOfType(row.request).isEmpty(); }));
            const auto sent = _td.sentOfType(row.request);
            EXPECT_EQ(sent.last().request.value(row.idField).toInteger(), 9);
            // The reply type matches the request and carries the id 9 that was asked for.
            Json group{{"@type", row.request == QLatin1String("getBasicGroup") ? "basicGroup" : "supergroup"}, {"id", 9}};
            if (!row.groupStatus.isEmpty()) {
                group.insert("status", row.groupStatus);
            }
            _td.replyToLast(row.request, group);
        }
        ASSERT_TRUE(waitForAnswer(answer));
        EXPECT_EQ(answer->joined, row.joined);
        EXPECT_TRUE(_td.sentOfType("getChat").isEmpty()); // the caller's chat is used as it is
    }
}

TEST_F(MembershipTest, FetchesTheChatWhenNotGiven)
{
    auto answer = askAbout(std::nullopt);
    ASSERT_TRUE(waitFor([&] { return !_td.sentOfType("getChat").isEmpty(); }));
    EXPECT_EQ(_td.sentOfType("getChat").last().request.value("chat_id").toInteger(), -100);
    _td.replyToLast("getChat", chatOfType(Json{{"@type", "chatTypeBasicGroup"}, {"basic_group_id", 9}}));
    ASSERT_TRUE(waitFor([&] { return !_td.sentOfType("getBasicGroup").isEmpty(); }));
    _td.replyToLast("getBasicGroup", Json{{"@type", "basicGroup"}, {"id", 9}, {"status", status("chatMemberStatusLeft")}});
    ASSERT_TRUE(waitForAnswer(answer));
    EXPECT_FALSE(answer->joined);
}

TEST_F(MembershipTest, FailuresAndSilenceCountAsJoined)
{
    auto failed = askAbout(std::nullopt);
    ASSERT_TRUE(waitFor([&] { return !_td.sentOfType("getChat").isEmpty(); }));
    // An error reply to getChat ends the question with true.
    _td.replyToLast("getChat", Json{{"@type", "error"}, {"code", 400}, {"message", "Chat not found"}});
    ASSERT_TRUE(waitForAnswer(failed));
    EXPECT_TRUE(failed->joined);

    // A TDLib that never answers: each request gives up after its bounded wait.
    _td.reset();
    auto silent = askAbout(chatOfType(Json{{"@type", "chatTypeSupergroup"}, {"supergroup_id", 9}}));
    ASSERT_TRUE(waitFor([&] { return !_td.sentOfType("getSupergroup").isEmpty(); }));
    // One millisecond short of kMembershipQueryTimeout the question is still open; settle runs the
    // queued work first, so the check sees what the timers did.
    _timers->advance(kMembershipQueryTimeout - std::chrono::milliseconds(1));
    settle();
    EXPECT_FALSE(silent->finished);
    _timers->advance(std::chrono::milliseconds(1));
    ASSERT_TRUE(waitForAnswer(silent));
    EXPECT_TRUE(silent->joined);
}

TEST_F(MembershipTest, StaysWithTheAccountItWasAskedFor)
{
    TdClient& c = started();
    const int32_t first = c.activeClientId();
    auto answer = askAbout(std::nullopt);
    ASSERT_TRUE(waitFor([&] { return !_td.sentOfType("getChat").isEmpty(); }));
    // addSlot creates a new slot and setActive switches to it, so the active client id changes.
    c.setActive(c.addSlot()); // the user switches accounts while the question is open
    ASSERT_NE(c.activeClientId(), first);
    _td.replyToLast("getChat", chatOfType(Json{{"@type", "chatTypeSupergroup"}, {"supergroup_id", 9}}));
    ASSERT_TRUE(waitFor([&] { return !_td.sentOfType("getSupergroup").isEmpty(); }));
    // The follow-up goes to the client that was active when the question was asked.
    EXPECT_EQ(_td.sentOfType("getSupergroup").last().client, first);
    _td.replyToLast("getSupergroup", Json{{"@type", "supergroup"}, {"id", 9}, {"status", status("chatMemberStatusLeft")}});
    ASSERT_TRUE(waitForAnswer(answer));
    EXPECT_FALSE(answer->joined);
}
