#include "standin_harness.h"

#include <cstdlib>
#include <set>
#include <thread>

namespace {

TEST_F(StandinTest, TheBindingLoadsTheStandInThroughItsLibrarySetting)
{
    // The variable is set only around TdBindings::open and removed right after, so it does not
    // reach later tests.
    qputenv("KELM_TDJSON_LIBRARY", StandinHarness::standinPath().toUtf8());
    const auto td = TdBindings::open();
    qunsetenv("KELM_TDJSON_LIBRARY");
    EXPECT_TRUE(td->hasExport() && td->hasImport() && td->hasLastError());
    // The answer names kelmStandinSchemaViolations, which shows the loaded library handles the
    // control functions.
    const auto reply = td->execute(R"({"@type":"kelmStandinGetSchemaViolations"})");
    ASSERT_TRUE(reply.has_value());
    EXPECT_TRUE(reply->contains("kelmStandinSchemaViolations"));
}

TEST_F(StandinTest, FailNextAndNeverAnswerHitOnlyTheNamedFunction)
{
    const qint32 c = readyClient();
    // The failure is bound to client c and to getMe. The getChat in between is unaffected, the
    // next getMe fails with 420, and the one after succeeds again.
    h->execute(obj({{"@type", "kelmStandinFailNext"}, {"client_id", c}, {"function", "getMe"}, {"code", 420},
                    {"message", "FLOOD_WAIT_3"}}));
    EXPECT_EQ(type(h->request(c, obj({{"@type", "getChat"}, {"chat_id", 1002}}))), "chat");
    const QJsonObject failed = h->request(c, obj({{"@type", "getMe"}}));
    EXPECT_EQ(failed.value("code").toInt(), 420);
    EXPECT_EQ(failed.value("message").toString(), "FLOOD_WAIT_3");
    EXPECT_EQ(type(h->request(c, obj({{"@type", "getMe"}}))), "user");

    // The next getMe is held back, so the 0.3 second wait returns empty; the following getMe is
    // answered normally.
    h->execute(obj({{"@type", "kelmStandinNeverAnswer"}, {"function", "getMe"}}));
    EXPECT_TRUE(h->request(c, obj({{"@type", "getMe"}}), 0.3).isEmpty());
    EXPECT_EQ(type(h->request(c, obj({{"@type", "getMe"}}))), "user");
}

TEST_F(StandinTest, PushedUpdatesWaitForTheFirstRequest)
{
    const qint32 c = h->createClient();
    const QJsonObject update = obj({{"@type", "updateConnectionState"}, {"state", obj({{"@type", "connectionStateUpdating"}})}});
    // Three copies are queued but held, like any other update, until the client's first request.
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
    // The clock is set before the parameters, and the unix_time option then reports that value.
    h->execute(obj({{"@type", "kelmStandinSetClock"}, {"unix_time", 1800000000}}));
    h->request(c, parametersRequest(h->databaseDir(c)));
    EXPECT_EQ(h->request(c, obj({{"@type", "getOption"}, {"name", "unix_time"}})).value("value").toString(), "1800000000");
    const QJsonArray log = h->execute(obj({{"@type", "kelmStandinGetRequestLog"}, {"client_id", c}})).value("requests").toArray();
    // The log holds this client's three requests: getOption version, setTdlibParameters and
    // getOption unix_time; the execute calls are not in it.
    ASSERT_EQ(log.size(), 3);
    EXPECT_EQ(log.at(1).toObject().value("@type").toString(), "setTdlibParameters");
    EXPECT_EQ(h->execute(obj({{"@type", "kelmStandinNoSuchThing"}})).value("code").toInt(), 400);
    // A missing fixture file and a fixture that fails validation are both refused; for the latter
    // only the message prefix is checked.
    EXPECT_EQ(h->execute(obj({{"@type", "kelmStandinLoadFixture"}, {"path", "/nonexistent.json"}})).value("code").toInt(), 400);
    EXPECT_EQ(h->execute(obj({{"@type", "kelmStandinLoadFixture"},
                              {"fixture", obj({{"accounts", QJsonArray{obj({{"phone_number", "+1"}, {"user_id", 5}})}}})}}))
                  .value("message").toString().left(12), "Bad fixture:");
}

TEST_F(StandinTest, SendsFromManyThreadsAllGetTheirReplies)
{
    const qint32 c = h->createClient();
    h->request(c, obj({{"@type", "getOption"}, {"name", "version"}}));
    h->drain(0.05);
    // Four threads send 250 requests each, each tagged with a unique @extra. The set reaching 1000
    // entries shows that none was lost or merged.
    constexpr int kThreads = 4, kEach = 250;
    std::vector<std::thread> senders;
    for (int t = 0; t < kThreads; ++t)
        senders.emplace_back([&, t] {
            for (int i = 0; i < kEach; ++i)
                h->td->send(c, QStringLiteral(R"({"@type":"getOption","name":"version","@extra":"t%1_%2"})").arg(t).arg(i).toUtf8());
        });
    std::set<QString> extras;
    auto receive = h->td->receiveFunction();
    while (extras.size() < size_t(kThreads * kEach)) {
        const char* text = receive(2.0);
        // A 2 second gap without a reply fails the test and reports how many replies arrived.
        ASSERT_NE(text, nullptr) << "only " << extras.size() << " replies";
        extras.insert(QJsonDocument::fromJson(QByteArray(text)).object().value("@extra").toString());
    }
    for (auto& s : senders)
        s.join();
    // Once all 1000 replies are in, nothing extra is left queued.
    EXPECT_EQ(receive(0.05), nullptr);
}

} // namespace
