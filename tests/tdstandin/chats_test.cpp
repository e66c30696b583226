/*
 * Checks how chats reach the client. loadChats pages the main list by sending updates rather than
 * returning chats, and getChats reads the archive and folder lists. Sign-in reports folders and
 * unread counts, and getChat, getUser and getUserFullInfo return the fixture's data. Chats arrive
 * as a burst of updates after each request, which the tests collect by draining the queue with a
 * short wait.
 */
#include "standin_harness.h"

namespace {

TEST_F(StandinTest, LoadChatsPagesThroughTheMainListThenAnswers404)
{
    const qint32 c = readyClient();
    // Sign-in updates are drained first so that only chats announced by loadChats are counted.
    h->drain(0.05);
    std::vector<qint64> newChats;
    int pages = 0;
    for (;;) {
        const QJsonObject r = h->request(c, obj({{"@type", "loadChats"}, {"chat_list", obj({{"@type", "chatListMain"}})}, {"limit", 2}}));
        // loadChats answers ok while chats remain and 404 Not Found once the list is exhausted.
        // With five chats and limit 2, that is pages of 2, 2 and 1, then the error.
        if (type(r) == "error") {
            EXPECT_EQ(r.value("code").toInt(), 404);
            EXPECT_EQ(r.value("message").toString(), "Not Found");
            break;
        }
        ASSERT_EQ(type(r), "ok");
        ++pages;
        // Stops the loop if the list never reports its end.
        ASSERT_LT(pages, 10);
    }
    for (const QJsonObject& o : h->drain(0.05)) {
        if (type(o) == "updateNewChat") {
            newChats.push_back(o.value("chat").toObject().value("id").toInteger());
            // updateNewChat carries no positions; they follow in separate updateChatPosition
            // updates.
            EXPECT_TRUE(o.value("chat").toObject().value("positions").toArray().isEmpty());
        }
    }
    EXPECT_EQ(pages, 3);
    // Pinned-first order of the fixture: (order, id) descending.
    EXPECT_EQ(newChats, (std::vector<qint64>{1002, -501, -1000000000777, -1000000000778, 1003}));
}

TEST_F(StandinTest, ANewChatComesWithItsUserLastMessageAndPositions)
{
    const qint32 c = readyClient();
    h->drain(0.05);
    h->request(c, obj({{"@type", "loadChats"}, {"chat_list", obj({{"@type", "chatListMain"}})}, {"limit", 1}}));
    std::vector<QString> types;
    for (const QJsonObject& o : h->drain(0.05))
        types.push_back(type(o));
    // The first chat, 1002, gets two position updates because it is in both the main list and
    // folder 1, as the next test shows.
    EXPECT_EQ(types, (std::vector<QString>{"updateUser", "updateNewChat", "updateChatLastMessage", "updateChatPosition",
                                           "updateChatPosition"}));
}

TEST_F(StandinTest, ArchiveAndFolderListsAreSeparate)
{
    struct Row { const char* name; QJsonObject list; std::vector<qint64> ids; };
    const std::vector<Row> rows{
        {"archive", obj({{"@type", "chatListArchive"}}), {1004}},
        {"folder", obj({{"@type", "chatListFolder"}, {"chat_folder_id", 1}}), {1002, -501}},
    };
    const qint32 c = readyClient();
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const QJsonObject r = h->request(c, obj({{"@type", "getChats"}, {"chat_list", row.list}, {"limit", 10}}));
        std::vector<qint64> ids;
        for (const auto& v : r.value("chat_ids").toArray())
            ids.push_back(v.toInteger());
        EXPECT_EQ(ids, row.ids);
    }
    // An unknown folder id fails with the folder error rather than giving an empty list.
    EXPECT_EQ(h->request(c, obj({{"@type", "loadChats"}, {"chat_list", obj({{"@type", "chatListFolder"}, {"chat_folder_id", 9}})},
                                 {"limit", 10}})).value("message").toString(), "Chat folder not found");
}

TEST_F(StandinTest, SignInReportsFoldersAndUnreadCountsOfTheMainList)
{
    const qint32 c = readyClient();
    const QJsonObject folders = h->waitForUpdate(c, "updateChatFolders");
    // Exactly one chat folder is reported at sign-in.
    EXPECT_EQ(folders.value("chat_folders").toArray().size(), 1);
    const QJsonObject chats = h->waitFor(c, [](const QJsonObject& o) {
        return o.value("@type") == "updateUnreadChatCount" && o.value("chat_list").toObject().value("@type") == "chatListMain";
    });
    // Bob (2 unread) counts; the muted channel (5 unread) only in the totals.
    EXPECT_EQ(chats.value("unread_count").toInt(), 2);
    EXPECT_EQ(chats.value("unread_unmuted_count").toInt(), 1);
    const QJsonObject messages = h->waitFor(c, [](const QJsonObject& o) {
        return o.value("@type") == "updateUnreadMessageCount" && o.value("chat_list").toObject().value("@type") == "chatListMain";
    });
    // The message totals count all 7 unread, Bob's 2 plus the channel's 5, but only Bob's 2 as
    // unmuted.
    EXPECT_EQ(messages.value("unread_count").toInt(), 7);
    EXPECT_EQ(messages.value("unread_unmuted_count").toInt(), 2);
}

TEST_F(StandinTest, GetChatAndUsers)
{
    const qint32 c = readyClient();
    // This id is the News channel; its last message's sender is the chat itself, not a user.
    const QJsonObject chat = h->request(c, obj({{"@type", "getChat"}, {"chat_id", qint64(-1000000000777)}}));
    EXPECT_EQ(chat.value("title").toString(), "News");
    EXPECT_TRUE(chat.value("type").toObject().value("is_channel").toBool());
    EXPECT_EQ(chat.value("positions").toArray().size(), 1);
    EXPECT_EQ(chat.value("last_message").toObject().value("sender_id").toObject().value("@type").toString(), "messageSenderChat");
    EXPECT_EQ(h->request(c, obj({{"@type", "getChat"}, {"chat_id", 42}})).value("message").toString(), "Chat not found");
    const QJsonObject bob = h->request(c, obj({{"@type", "getUser"}, {"user_id", 1002}}));
    EXPECT_EQ(bob.value("usernames").toObject().value("editable_username").toString(), "bob");
    // The small profile photo is file 11, the same file id the synchronous download test fetches.
    EXPECT_EQ(bob.value("profile_photo").toObject().value("small").toObject().value("id").toInt(), 11);
    const QJsonObject full = h->request(c, obj({{"@type", "getUserFullInfo"}, {"user_id", 1002}}));
    EXPECT_EQ(full.value("bio").toObject().value("text").toString(), "Bakes bread");
    EXPECT_EQ(h->request(c, obj({{"@type", "getUser"}, {"user_id", 5}})).value("message").toString(), "User not found");
    // openChat and closeChat simply answer ok for a known chat.
    EXPECT_EQ(type(h->request(c, obj({{"@type", "openChat"}, {"chat_id", 1002}}))), "ok");
    EXPECT_EQ(type(h->request(c, obj({{"@type", "closeChat"}, {"chat_id", 1002}}))), "ok");
}

} // namespace
