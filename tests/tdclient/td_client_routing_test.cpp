/*
 * Tests how TdClient routes what the library hands back: replies are matched to pending requests
 * by the numbered "@extra" tag it assigns, and anything unmatched goes to subscribers as an
 * update. Only objects from the active client reach subscribers; those from other clients only
 * fill per-slot caches of chat folders and unread counts. The tests also cover request timeouts,
 * local unread corrections, parsing of execute results, dropping of broken input while order is
 * kept, isolation of throwing subscribers and failing pending requests on shutdown. StreamLog
 * records what subscribers saw, and the fixture's deliver and settle make each step synchronous.
 */
#include "td_client_fixture.h"

#include <gmock/gmock.h>

#include <QJsonArray>

namespace {

using Json = QJsonObject;

// Every object on the stream except the fixture's settle markers.
struct StreamLog {
    QList<Json> seen;
    TdSubscription subscription;
    void attach(TdClient& c)
    {
        // settle's markers are updateOption objects, so every updateOption is left out; the counts
        // in these tests then cover only the objects under test.
        subscription = c.subscribe([this](const Json& o) {
            if (o.value("@type").toString() != QLatin1String("updateOption")) {
                seen.append(o);
            }
        });
    }
};

Json unreadChatCount(int32_t client, const char* list, qint64 unmuted)
{
    // unread_count is unread_unmuted_count plus 5, so the two fields always differ; the tests
    // below expect the unmuted value, 4 rather than 9 for the chat count.
    return Json{{"@type", "updateUnreadChatCount"}, {"chat_list", Json{{"@type", list}}}, {"unread_unmuted_count", unmuted},
                {"unread_count", unmuted + 5}, {"@client_id", client}};
}

Json unreadMessageCount(int32_t client, qint64 unmuted)
{
    return Json{{"@type", "updateUnreadMessageCount"}, {"chat_list", Json{{"@type", "chatListMain"}}},
                {"unread_unmuted_count", unmuted}, {"@client_id", client}};
}

} // namespace

class TdClientRoutingTest : public TdClientFixture
{
};

TEST_F(TdClientRoutingTest, RequestIdsCountFromOneAndReplaceTheCallersExtra)
{
    TdClient& c = started();
    const Json mine{{"@type", "getMe"}, {"@extra", "caller's own"}};
    auto first = track(c.query(mine));
    auto second = track(c.query(Json{{"@type", "getOption"}, {"name", "version"}}));

    const auto sentMe = _td.sentOfType("getMe");
    ASSERT_EQ(sentMe.size(), 1);
    // Each request gets a numbered tag starting at 1, replacing the caller's own "@extra" in the
    // copy that is sent.
    EXPECT_EQ(sentMe[0].request.value("@extra").toString(), "vorsk_1");
    EXPECT_EQ(sentMe[0].client, c.activeClientId());
    EXPECT_EQ(mine.value("@extra").toString(), "caller's own"); // the caller's object is left alone
    const auto sentOption = _td.sentOfType("getOption");
    EXPECT_EQ(sentOption.last().request.value("@extra").toString(), "vorsk_2");
    EXPECT_EQ(c.pendingCount(), 2u);

    _td.replyToLast("getMe", Json{{"@type", "user"}, {"id", 42}});
    ASSERT_TRUE(waitFor([&] { return first->finished; }));
    EXPECT_EQ(first->reply->value("id").toInt(), 42);
    // A reply resolves only the request its tag names; the second stays pending.
    EXPECT_FALSE(second->finished);
    EXPECT_EQ(c.pendingCount(), 1u);
}

TEST_F(TdClientRoutingTest, ErrorRepliesFailAsTdErrorWithDefaults)
{
    struct Row {
        const char* name;
        Json error;
        qint64 code;
        QString message;
    };
    // The "code as text" row shows that a string code such as "429" is read as the number 429.
    const std::vector<Row> rows = {
        {"both fields", Json{{"@type", "error"}, {"code", 400}, {"message", "PHONE_NUMBER_INVALID"}}, 400, "PHONE_NUMBER_INVALID"},
        {"no code", Json{{"@type", "error"}, {"message", "x"}}, 0, "x"},
        {"no message", Json{{"@type", "error"}, {"code", 500}}, 500, "Unknown TDLib error"},
        {"code as text", Json{{"@type", "error"}, {"code", "429"}, {"message", "Too Many Requests: retry after 5"}}, 429,
         "Too Many Requests: retry after 5"},
    };
    TdClient& c = started();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Each query is answered before the next is sent, so replyToLast always hits the one just
        // made.
        auto out = track(c.query(Json{{"@type", "checkAuthenticationCode"}}));
        _td.replyToLast("checkAuthenticationCode", row.error);
        ASSERT_TRUE(waitFor([&] { return out->finished; }));
        EXPECT_EQ(out->errorKind, "TdError");
        EXPECT_EQ(out->errorCode, row.code);
        EXPECT_EQ(out->errorMessage, row.message);
        EXPECT_EQ(out->errorText, QStringLiteral("TDLib error %1: %2").arg(row.code).arg(row.message).toStdString());
    }
    EXPECT_EQ(c.pendingCount(), 0u);
}

TEST_F(TdClientRoutingTest, ATimedOutRequestLeavesNothingPendingAndItsLateReplyIsAnUpdate)
{
    TdClient& c = started();
    StreamLog log;
    log.attach(c);
    auto out = track(c.queryWithTimeout(Json{{"@type", "getProxies"}}, std::chrono::seconds(8)));
    // Moving the clock to 7999 ms leaves the eight-second request pending; the last millisecond
    // fails it and removes it from the pending table.
    _timers->advance(std::chrono::milliseconds(7999));
    EXPECT_FALSE(out->finished);
    _timers->advance(std::chrono::milliseconds(1));
    ASSERT_TRUE(out->finished);
    EXPECT_EQ(out->errorKind, "TdTimeoutError");
    EXPECT_EQ(c.pendingCount(), 0u);

    // The late reply no longer matches anything pending, so it reaches subscribers as an ordinary
    // object.
    _td.replyToLast("getProxies", Json{{"@type", "proxies"}, {"proxies", QJsonArray()}});
    settle();
    ASSERT_EQ(log.seen.size(), 1);
    EXPECT_EQ(log.seen[0].value("@type").toString(), "proxies");
}

TEST_F(TdClientRoutingTest, AnsweredRequestCancelsItsTimer)
{
    TdClient& c = started();
    auto out = track(c.queryWithTimeout(Json{{"@type", "getMe"}}, std::chrono::seconds(20)));
    // Each timed query holds one timer, and the reply cancels it.
    EXPECT_EQ(_timers->activeCount(), 1u);
    _td.replyToLast("getMe", Json{{"@type", "user"}});
    ASSERT_TRUE(waitFor([&] { return out->finished; }));
    EXPECT_TRUE(out->reply.has_value());
    EXPECT_EQ(_timers->activeCount(), 0u);
}

TEST_F(TdClientRoutingTest, RepliesToSendReachTheStreamErrorsIncluded)
{
    TdClient& c = started();
    StreamLog log;
    log.attach(c);
    c.send(Json{{"@type", "getOption"}, {"name", "version"}});
    // send adds no tag, so its replies, errors included, can only go to the stream.
    EXPECT_FALSE(_td.sentOfType("getOption").last().request.contains("@extra"));
    const int32_t active = c.activeClientId();
    deliver(Json{{"@type", "optionValueString"}, {"value", "1.8.65"}, {"@client_id", active}});
    deliver(Json{{"@type", "error"}, {"code", 400}, {"message", "bad"}, {"@client_id", active}});
    // A tag the client never handed out, or no longer has pending, makes the object an update too.
    deliver(Json{{"@type", "ok"}, {"@extra", "vorsk_999"}, {"@client_id", active}}); // not pending: an update
    ASSERT_EQ(log.seen.size(), 3);
    EXPECT_EQ(log.seen[1].value("@type").toString(), "error");
    EXPECT_EQ(log.seen[2].value("@extra").toString(), "vorsk_999");
}

TEST_F(TdClientRoutingTest, InactiveClientsAreCachedButNotDelivered)
{
    // Two slots give two clients; slot 0 stays active, so every object below comes from the
    // inactive client 1.
    _prefs->setStringList("vorsk.accountSlots", {"0", "1"});
    TdClient& c = started();
    StreamLog log;
    log.attach(c);
    const int32_t other = *c.clientId(1);
    const Json folders{{"@type", "updateChatFolders"}, {"chat_folders", QJsonArray{Json{{"id", 3}}}}, {"@client_id", other}};
    deliver(folders);
    deliver(unreadChatCount(other, "chatListMain", 4));
    deliver(unreadMessageCount(other, 9));
    deliver(unreadChatCount(other, "chatListArchive", 70)); // archive counts change nothing
    deliver(Json{{"@type", "updateNewMessage"}, {"@client_id", other}});
    EXPECT_TRUE(log.seen.isEmpty());
    // Slot 1's cache took 4 from the main-list chat count and 9 from the message count; the
    // archive count of 70 left it alone.
    EXPECT_EQ(c.unreadCountsForSlot(1), TdUnreadCounts(4, 9));
    EXPECT_EQ(c.unreadCountsForActiveSlot(), TdUnreadCounts::zero());
    EXPECT_FALSE(c.latestChatFoldersUpdate().has_value());

    // Switching slots makes the cached counts and the cached chat folders update visible for the
    // new active client.
    c.setActive(1);
    EXPECT_EQ(c.latestChatFoldersUpdate(), folders);
    EXPECT_EQ(c.unreadCountsForActiveSlot(), TdUnreadCounts(4, 9));
}

TEST_F(TdClientRoutingTest, ObjectsWithoutClientIdAreNeverDelivered)
{
    TdClient& c = started();
    StreamLog log;
    log.attach(c);
    // Without "@client_id" an object belongs to no slot, so it is neither delivered nor counted.
    deliver(Json{{"@type", "updateNewMessage"}});
    deliver(Json{{"@type", "updateUnreadChatCount"}, {"chat_list", Json{{"@type", "chatListMain"}}}, {"unread_unmuted_count", 3}});
    EXPECT_TRUE(log.seen.isEmpty());
    EXPECT_EQ(c.unreadCountsForActiveSlot(), TdUnreadCounts::zero());
}

TEST_F(TdClientRoutingTest, LocalUnreadDeltaIsClampedAtZeroAndStillDelivered)
{
    TdClient& c = started();
    // Sets the active slot's message count to 2; the chat count stays 0, as no chat count was
    // delivered.
    deliver(unreadMessageCount(c.activeClientId(), 2));
    int changes = 0;
    auto watch = c.onUnreadCacheChanged([&] { ++changes; });
    StreamLog log;
    log.attach(c);
    const Json delta{{"@type", "kelmUnreadDelta"}, {"chat_list", Json{{"@type", "chatListMain"}}}, {"chat_id", 5},
                     {"chat_delta", -1}, {"message_delta", -3}};
    // Chat count 0 - 1 and message count 2 - 3 both go below zero and are clamped to 0, giving (0,
    // 0); the object still reaches subscribers as given.
    c.emitLocalUpdate(delta);
    EXPECT_EQ(c.unreadCountsForActiveSlot(), TdUnreadCounts(0, 0));
    EXPECT_EQ(changes, 1);
    ASSERT_EQ(log.seen.size(), 1);
    EXPECT_EQ(log.seen[0], delta);

    // TDLib's next count overwrites the local correction.
    deliver(unreadMessageCount(c.activeClientId(), 7));
    // The delivered message count replaces the cached value outright, so the earlier clamp does
    // not carry over: (0, 7).
    EXPECT_EQ(c.unreadCountsForActiveSlot(), TdUnreadCounts(0, 7));
    EXPECT_EQ(changes, 2);
}

TEST_F(TdClientRoutingTest, LocalUpdateWithoutActiveClientIsDeliveredWithoutDelta)
{
    TdClient& c = client(); // not started: no active client
    StreamLog log;
    log.attach(c);
    int changes = 0;
    auto watch = c.onUnreadCacheChanged([&] { ++changes; });
    // The object is still delivered, but with no active slot no cache changes and the watcher is
    // not called.
    c.emitLocalUpdate(Json{{"@type", "kelmUnreadDelta"}, {"chat_list", Json{{"@type", "chatListMain"}}}, {"chat_delta", 2}});
    EXPECT_EQ(log.seen.size(), 1);
    EXPECT_EQ(changes, 0);
}

TEST_F(TdClientRoutingTest, ExecuteGivesTheErrorObjectAndFailsOnlyOnBrokenJson)
{
    TdClient& c = client();
    // Without a scripted reply, execute gives back an object of type "error" rather than failing.
    const auto error = c.execute(Json{{"@type", "getMe"}});
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->value("@type").toString(), "error");
    _td.setExecuteReply("");
    // An empty reply and a JSON array both yield no value; only text that does not parse throws.
    EXPECT_FALSE(c.execute(Json{{"@type", "getMe"}}).has_value());
    _td.setExecuteReply("[1,2]");
    EXPECT_FALSE(c.execute(Json{{"@type", "getMe"}}).has_value());
    _td.setExecuteReply("{broken");
    EXPECT_THROW(c.execute(Json{{"@type", "getMe"}}), std::runtime_error);
}

TEST_F(TdClientRoutingTest, BrokenObjectsAreDroppedAndOrderHolds)
{
    TdClient& c = started();
    StreamLog log;
    log.attach(c);
    const int32_t active = c.activeClientId();
    for (int i = 0; i < 200; ++i) {
        // i is 7, 57, 107 and 157, so eight broken entries are mixed among the 200 valid ones.
        if (i % 50 == 7) {
            _td.pushText("{not json");
            _td.pushText("[\"not an object\"]");
        }
        _td.push(Json{{"@type", "updateNewMessage"}, {"n", i}, {"@client_id", active}});
    }
    settle();
    // Every valid object arrives once and in order, the broken ones dropped.
    ASSERT_EQ(log.seen.size(), 200);
    for (int i = 0; i < 200; ++i) {
        ASSERT_EQ(log.seen[i].value("n").toInt(), i);
    }
}

TEST_F(TdClientRoutingTest, AFailingSubscriberDoesNotStopTheOthers)
{
    TdClient& c = started();
    auto failing = c.subscribe([](const Json&) { throw std::runtime_error("boom"); });
    StreamLog log;
    log.attach(c);
    deliver(Json{{"@type", "updateNewMessage"}, {"@client_id", c.activeClientId()}});
    // The throwing subscriber runs first, yet the log still receives the object.
    EXPECT_EQ(log.seen.size(), 1);
    // After cancel the log receives nothing more.
    log.subscription.cancel();
    deliver(Json{{"@type", "updateNewMessage"}, {"@client_id", c.activeClientId()}});
    EXPECT_EQ(log.seen.size(), 1);
}

TEST_F(TdClientRoutingTest, ShutdownFailsWhatIsStillPending)
{
    TdClient& c = started();
    auto out = track(c.query(Json{{"@type", "getMe"}}));
    // Destroying the client fails its pending request at once with a state error.
    _client.reset();
    ASSERT_TRUE(out->finished);
    EXPECT_EQ(out->errorKind, "TdStateError");
}
