/*
 * Checks message history and message changes. HistoryTest loads a fixture of 200 messages in chat
 * 2002 and compares getChatHistory paging by from_message_id, offset and limit, plus its argument
 * errors. The other tests send, edit, view and delete messages in the default fixture and check
 * the updates that follow. Server message ids are multiples of kStep, so dividing by it gives the
 * message number.
 */
#include "standin_harness.h"

namespace {

class HistoryTest : public StandinTest
{
protected:
    // Every HistoryTest uses the 200 message fixture instead of the default one.
    QString fixtureName() const override { return QStringLiteral("history200.json"); }
};

constexpr qint64 kStep = 1048576; // message n (1-based) has id n * kStep

TEST_F(HistoryTest, GetChatHistoryHonoursFromOffsetAndLimit)
{
    struct Row { const char* name; qint64 from; int offset; int limit; std::vector<int> expected; };
    // Pages start at from_message_id, or the newest message for 0, and go older; a negative offset
    // first takes that many newer messages. From 150 with offset -2 and limit 5, that gives 152
    // and 151, then 150, 149 and 148, newest first. An id of 150 * kStep + 5 is no message, so the
    // page starts at 150, the first one below it.
    const std::vector<Row> rows{
        {"newest three", 0, 0, 3, {200, 199, 198}},
        {"from a message includes it", 150 * kStep, 0, 3, {150, 149, 148}},
        {"negative offset adds newer ones", 150 * kStep, -2, 5, {152, 151, 150, 149, 148}},
        {"offset equal to -limit gives only newer", 150 * kStep, -3, 3, {153, 152, 151}},
        {"newer than the newest clamps", 199 * kStep, -5, 6, {200, 199, 198, 197, 196, 195}},
        {"an id between messages starts below it", 150 * kStep + 5, 0, 2, {150, 149}},
        {"oldest end", 2 * kStep, 0, 10, {2, 1}},
        {"limit above 100 is capped", 0, 0, 150, {}},
    };
    // This phone and code sign in to the account whose chat 2002 holds the history.
    const qint32 c = readyClient("+15550004001", "44444");
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const QJsonObject r = h->request(c, obj({{"@type", "getChatHistory"}, {"chat_id", 2002}, {"from_message_id", row.from},
                                                 {"offset", row.offset}, {"limit", row.limit}, {"only_local", false}}));
        ASSERT_EQ(type(r), "messages");
        const QJsonArray messages = r.value("messages").toArray();
        // An empty expected list marks the capped row: 100 messages starting from the newest, 200.
        if (row.expected.empty()) {
            EXPECT_EQ(messages.size(), 100);
            EXPECT_EQ(messages.first().toObject().value("id").toInteger(), 200 * kStep);
            continue;
        }
        std::vector<int> got;
        for (const auto& m : messages)
            got.push_back(int(m.toObject().value("id").toInteger() / kStep));
        EXPECT_EQ(got, row.expected);
        // total_count equals the page size, not the chat's 200.
        EXPECT_EQ(r.value("total_count").toInt(), int(got.size()));
    }
}

TEST_F(HistoryTest, InvalidHistoryArgumentsFailAsInTdlib)
{
    struct Row { int offset; int limit; const char* message; };
    // One row per rule: limit must be above zero, offset not positive, offset above -100, and
    // offset not below -limit, so -5 with limit 3 fails.
    const std::vector<Row> rows{
        {0, 0, "Parameter limit must be positive"},
        {1, 10, "Parameter offset must be non-positive"},
        {-100, 100, "Parameter offset must be greater than -100"},
        {-5, 3, "Parameter offset must be greater than or equal to -limit"},
    };
    const qint32 c = readyClient("+15550004001", "44444");
    for (const auto& row : rows) {
        SCOPED_TRACE(row.message);
        const QJsonObject r = h->request(c, obj({{"@type", "getChatHistory"}, {"chat_id", 2002}, {"from_message_id", 0},
                                                 {"offset", row.offset}, {"limit", row.limit}}));
        EXPECT_EQ(r.value("code").toInt(), 400);
        EXPECT_EQ(r.value("message").toString(), row.message);
    }
}

TEST_F(StandinTest, ASentMessageHasItsTemporaryIdReplaced)
{
    const qint32 c = readyClient();
    const QJsonObject content = obj({{"@type", "inputMessageText"},
                                     {"text", obj({{"@type", "formattedText"}, {"text", "Hello"}, {"entities", QJsonArray()}})}});
    const QJsonObject pending = h->request(c, obj({{"@type", "sendMessage"}, {"chat_id", 1002}, {"input_message_content", content}}));
    ASSERT_EQ(type(pending), "message");
    EXPECT_EQ(pending.value("sending_state").toObject().value("@type").toString(), "messageSendingStatePending");
    const qint64 tempId = pending.value("id").toInteger();
    // The pending message's temporary id is not a multiple of kStep, unlike every server id.
    EXPECT_NE(tempId % kStep, 0);
    const QJsonObject done = h->waitForUpdate(c, "updateMessageSendSucceeded");
    EXPECT_EQ(done.value("old_message_id").toInteger(), tempId);
    const qint64 serverId = done.value("message").toObject().value("id").toInteger();
    // Chat 1002 holds messages 1 to 4, as the delete test shows, so the sent message becomes
    // number 5.
    EXPECT_EQ(serverId, 5 * kStep);
    // After success the message carries no sending_state, and getChatHistory returns it under the
    // server id.
    EXPECT_FALSE(done.value("message").toObject().contains("sending_state"));
    const QJsonObject history = h->request(c, obj({{"@type", "getChatHistory"}, {"chat_id", 1002}, {"limit", 1}}));
    EXPECT_EQ(history.value("messages").toArray().first().toObject().value("id").toInteger(), serverId);
}

TEST_F(StandinTest, EditDeleteAndViewChangeTheChat)
{
    const qint32 c = readyClient();
    h->request(c, obj({{"@type", "getChat"}, {"chat_id", 1002}}));
    const QJsonObject content = obj({{"@type", "inputMessageText"}, {"text", obj({{"@type", "formattedText"}, {"text", "Hi again"}})}});
    // Message 1 can be edited but message 2 can't. The edit comes back in the reply and also as
    // updateMessageContent.
    const QJsonObject edited = h->request(c, obj({{"@type", "editMessageText"}, {"chat_id", 1002}, {"message_id", kStep},
                                                  {"input_message_content", content}}));
    EXPECT_EQ(edited.value("content").toObject().value("text").toObject().value("text").toString(), "Hi again");
    EXPECT_FALSE(h->waitForUpdate(c, "updateMessageContent").isEmpty());
    EXPECT_EQ(h->request(c, obj({{"@type", "editMessageText"}, {"chat_id", 1002}, {"message_id", 2 * kStep},
                                 {"input_message_content", content}})).value("message").toString(), "Message can't be edited");

    EXPECT_EQ(type(h->request(c, obj({{"@type", "viewMessages"}, {"chat_id", 1002}, {"message_ids", QJsonArray{4 * kStep}},
                                      {"force_read", true}}))), "ok");
    // Viewing message 4 with force_read brings the unread count to 0.
    const QJsonObject read = h->waitForUpdate(c, "updateChatReadInbox");
    EXPECT_EQ(read.value("unread_count").toInt(), 0);

    EXPECT_EQ(type(h->request(c, obj({{"@type", "deleteMessages"}, {"chat_id", 1002}, {"message_ids", QJsonArray{4 * kStep}},
                                      {"revoke", true}}))), "ok");
    EXPECT_EQ(h->waitForUpdate(c, "updateDeleteMessages").value("message_ids").toArray(), QJsonArray{4 * kStep});
    const QJsonObject last = h->waitForUpdate(c, "updateChatLastMessage");
    // Deleting the newest message, 4, moves the chat's last message back to message 3.
    EXPECT_EQ(last.value("last_message").toObject().value("id").toInteger(), 3 * kStep);
}

TEST_F(StandinTest, AnIncomingMessageReachesEveryClientOfTheAccount)
{
    const qint32 a = readyClient();
    const qint32 b = readyClient();
    // Both clients are signed in to the same account and open the group before the message is
    // added.
    for (qint32 c : {a, b})
        h->request(c, obj({{"@type", "getChat"}, {"chat_id", -501}}));
    // The message is added through client a with user 1003 as sender, yet both clients receive it,
    // and each sees one unread.
    EXPECT_EQ(type(h->execute(obj({{"@type", "kelmStandinAddMessage"}, {"client_id", a}, {"chat_id", -501},
                                   {"sender_user_id", 1003}, {"text", "New!"}}))), "ok");
    for (qint32 c : {a, b}) {
        const QJsonObject m = h->waitForUpdate(c, "updateNewMessage");
        EXPECT_EQ(m.value("message").toObject().value("content").toObject().value("text").toObject().value("text").toString(), "New!");
        EXPECT_EQ(h->waitForUpdate(c, "updateChatReadInbox").value("unread_count").toInt(), 1);
    }
}

TEST_F(StandinTest, APlantedSendFailureArrivesAfterThePendingMessage)
{
    const qint32 c = readyClient();
    // The planted failure names no client or chat. The next sendMessage is still answered with a
    // pending message, and the failure follows as an update.
    h->execute(obj({{"@type", "kelmStandinFailNextSend"}, {"message", "CHAT_WRITE_FORBIDDEN"}}));
    const QJsonObject content = obj({{"@type", "inputMessageText"}, {"text", obj({{"@type", "formattedText"}, {"text", "x"}})}});
    const QJsonObject pending = h->request(c, obj({{"@type", "sendMessage"}, {"chat_id", 1002}, {"input_message_content", content}}));
    const QJsonObject failed = h->waitForUpdate(c, "updateMessageSendFailed");
    EXPECT_EQ(failed.value("old_message_id").toInteger(), pending.value("id").toInteger());
    EXPECT_EQ(failed.value("error").toObject().value("message").toString(), "CHAT_WRITE_FORBIDDEN");
    // The failed message keeps its temporary id and carries a failed sending state.
    EXPECT_EQ(failed.value("message").toObject().value("sending_state").toObject().value("@type").toString(), "messageSendingStateFailed");
    // Only the next send fails.
    h->request(c, obj({{"@type", "sendMessage"}, {"chat_id", 1002}, {"input_message_content", content}}));
    EXPECT_FALSE(h->waitForUpdate(c, "updateMessageSendSucceeded").isEmpty());
}

} // namespace
