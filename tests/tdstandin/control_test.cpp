#include "standin_harness.h"

namespace {

TEST_F(StandinTest, FailNextAndNeverAnswerHitOnlyTheNamedFunction)
{
    const qint32 c = readyClient();
    h->execute(obj({{"@type", "kelmStandinFailNext"}, {"client_id", c}, {"function", "getMe"}, {"code", 420},
                    {"message", "FLOOD_WAIT_3"}}));
    EXPECT_EQ(type(h->request(c, obj({{"@type", "getChat"}, {"chat_id", 1002}}))), "chat");
    const QJsonObject failed = h->request(c, obj({{"@type", "getMe"}}));
    EXPECT_EQ(failed.value("code").toInt(), 420);
    EXPECT_EQ(failed.value("message").toString(), "FLOOD_WAIT_3");
    EXPECT_EQ(type(h->request(c, obj({{"@type", "getMe"}}))), "user");

    h->execute(obj({{"@type", "kelmStandinNeverAnswer"}, {"function", "getMe"}}));
    EXPECT_TRUE(h->request(c, obj({{"@type", "getMe"}}), 0.3).isEmpty());
    EXPECT_EQ(type(h->request(c, obj({{"@type", "getMe"}}))), "user");
}

TEST_F(StandinTest, PushedUpdatesWaitForTheFirstRequest)
{
    const qint32 c = h->createClient();
    const QJsonObject update = obj({{"@type", "updateConnectionState"}, {"state", obj({{"@type", "connectionStateUpdating"}})}});
    EXPECT_EQ(type(h->execute(obj({{"@type", "kelmStandinPushUpdate"}, {"client_id", c}, {"update", update}, {"count", 3}}))), "ok");
    EXPECT_TRUE(h->drain(0.05).empty());
    h->request(c, obj({{"@type", "getOption"}, {"name", "version"}}));
    int seen = 0;
    for (const QJsonObject& o : h->drain(0.05))
        seen += type(o) == "updateConnectionState" ? 1 : 0;
    EXPECT_EQ(seen, 3);
}

TEST_F(StandinTest, RequestLogClockAndUnknownControls)
{
    const qint32 c = h->createClient();
    h->request(c, obj({{"@type", "getOption"}, {"name", "version"}}));
    h->execute(obj({{"@type", "kelmStandinSetClock"}, {"unix_time", 1800000000}}));
    h->request(c, parametersRequest(h->databaseDir(c)));
    EXPECT_EQ(h->request(c, obj({{"@type", "getOption"}, {"name", "unix_time"}})).value("value").toString(), "1800000000");
    const QJsonArray log = h->execute(obj({{"@type", "kelmStandinGetRequestLog"}, {"client_id", c}})).value("requests").toArray();
    ASSERT_EQ(log.size(), 3);
    EXPECT_EQ(log.at(1).toObject().value("@type").toString(), "setTdlibParameters");
    EXPECT_EQ(h->execute(obj({{"@type", "kelmStandinNoSuchThing"}})).value("code").toInt(), 400);
    EXPECT_EQ(h->execute(obj({{"@type", "kelmStandinLoadFixture"}, {"path", "/nonexistent.json"}})).value("code").toInt(), 400);
    EXPECT_EQ(h->execute(obj({{"@type", "kelmStandinLoadFixture"},
                              {"fixture", obj({{"accounts", QJsonArray{obj({{"phone_number", "+1"}, {"user_id", 5}})}}})}}))
                  .value("message").toString().left(12), "Bad fixture:");
}

} // namespace
