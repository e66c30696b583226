/*
 * Checks TDParse::chat, which turns a TDLib chat object into one chat-list row, and
 * TDParse::applyPosition, which updates an already parsed row from a single position. Fixture
 * chats from chats.json are compared field by field against a table of expected rows. Hand-written
 * JSON covers missing fields and every way a position can be read. The last test applies positions
 * one after another to a parsed row to show that the order of each list is kept apart.
 */
#include "chat_fixtures.h"

#include "tdlib/td_parse_chat.h"
#include "tdlib/td_parse_message.h"
#include "tdlib/td_parse_preview.h"

#include <gmock/gmock.h>

#include <QJsonArray>
#include <QJsonDocument>

namespace {

// Returns the chat stored under name in chats.json through the shared ChatFixtures helper.
QJsonObject fixtureChat(const QString& name)
{
    return ChatFixtures::get(QStringLiteral("chats.json"), name);
}

// For invalid JSON or a top-level array this yields an empty object, since QJsonDocument::object()
// returns one whenever the document holds no object, so the tests rely on their literals being
// valid.
QJsonObject parse(const char* json)
{
    return QJsonDocument::fromJson(QByteArray(json)).object();
}

// What a chat row of the list needs from the parser; peer details stay at the defaults.
struct Expected {
    const char* name;
    qint64 chatId;
    QString title;
    ChatKind kind;
    // Set only for private and secret chats; for a secret chat it is the peer's user id and not
    // the chat id, 1002 against -1999999999.
    std::optional<qint64> userId;
    // Position in the main list; 0 means the chat is not in it, as for the basic group that is
    // only in the archive.
    qint64 order;
    bool isPinned;
    bool isSponsored;
    // Position in the archive list, tracked apart from order.
    qint64 archiveOrder;
    qint64 unreadCount;
    bool isMuted;
    bool isMarkedAsUnread;
    bool viewAsTopics;
    // 0 when the fixture has no last_message, as for the secret and sponsored chats.
    qint64 lastMessageId;
    std::optional<qint64> photoId;
    QString draftText;
};

} // namespace

TEST(ChatParse, FixtureChatsOfEveryKind)
{
    // Base for the supergroup and channel ids below, so sg - 400 is -1000000000400.
    constexpr qint64 sg = -1000000000000LL;
    // The sponsored row expects the largest qint64 as its order together with both isPinned and
    // isSponsored, and the saved-messages row is still a plain private chat at this stage.
    const std::vector<Expected> rows = {
        {"private", 1001, "Ada Lovelace", ChatKind::privateChat, 1001, 9221294780217032704LL, true, false, 0, 3, false,
         false, false, 3145728, 51, "See you"},
        // The parser cannot know the peer is a bot: the chat list turns the kind into `bot` later.
        {"bot", 1004, "Helper", ChatKind::privateChat, 1004, 7000, false, false, 0, 0, false, false, false, 2097152,
         std::nullopt, ""},
        {"secret", -1999999999, "Grace", ChatKind::secret, 1002, 6500, false, false, 0, 0, false, false, false, 0,
         std::nullopt, ""},
        {"basicGroup", -300, "Family", ChatKind::group, std::nullopt, 0, false, false, 5000, 0, true, false, false,
         1048576, 71, ""},
        {"supergroup", sg - 400, "Engineers", ChatKind::group, std::nullopt, 6000, false, false, 0, 120, false, true,
         false, 4194304, std::nullopt, ""},
        {"channel", sg - 500, "News", ChatKind::channel, std::nullopt, 0, false, false, 0, 0, false, false, false,
         5242880, std::nullopt, ""},
        {"forum", sg - 600, "Project forum", ChatKind::group, std::nullopt, 5400, false, false, 0, 0, false, false,
         true, 6291456, std::nullopt, ""},
        {"savedMessages", 1000, "Saved Messages", ChatKind::privateChat, 1000, 9000, true, false, 0, 0, false, false,
         false, 7340032, std::nullopt, ""},
        {"sponsored", sg - 700, "Proxy channel", ChatKind::channel, std::nullopt, 9223372036854775807LL, true, true, 0,
         0, false, false, false, 0, std::nullopt, ""},
    };
    for (const Expected& row : rows) {
        SCOPED_TRACE(row.name);
        // Each row's name doubles as the fixture key, and the SCOPED_TRACE above tags any failure
        // with that row.
        const QJsonObject json = fixtureChat(QString::fromLatin1(row.name));
        const auto chat = TDParse::chat(json);
        // ASSERT ends the test at the first chat that fails to parse, because every check below
        // dereferences chat.
        ASSERT_TRUE(chat);
        EXPECT_EQ(chat->chatId, row.chatId);
        EXPECT_EQ(chat->title, row.title);
        EXPECT_EQ(chat->kind, row.kind);
        EXPECT_EQ(chat->userId, row.userId);
        EXPECT_EQ(chat->order, row.order);
        EXPECT_EQ(chat->isPinned, row.isPinned);
        EXPECT_EQ(chat->isSponsored, row.isSponsored);
        EXPECT_EQ(chat->archiveOrder, row.archiveOrder);
        EXPECT_EQ(chat->unreadCount, row.unreadCount);
        EXPECT_EQ(chat->isMuted, row.isMuted);
        EXPECT_EQ(chat->isMarkedAsUnread, row.isMarkedAsUnread);
        EXPECT_EQ(chat->viewAsTopics, row.viewAsTopics);
        EXPECT_EQ(chat->lastMessageId, row.lastMessageId);
        // Maps the optional photo to its id, so that an absent photo compares equal to
        // std::nullopt in the table.
        EXPECT_EQ(chat->photo ? std::optional(chat->photo->id) : std::nullopt, row.photoId);
        EXPECT_EQ(chat->draftText, row.draftText);

        // The last-message checks take their expected values from the fixture itself, so they keep
        // working when fixture dates or texts change.
        const QJsonObject last = json.value("last_message").toObject();
        if (last.isEmpty()) {
            EXPECT_FALSE(chat->lastMessage);
            EXPECT_EQ(chat->lastMessageDate, 0);
            EXPECT_EQ(chat->lastMessageText, QString());
        } else {
            ASSERT_TRUE(chat->lastMessage);
            EXPECT_EQ(chat->lastMessage->id, row.lastMessageId);
            EXPECT_EQ(chat->lastMessageDate, last.value("date").toInteger());
            // The preview must be exactly what TDParse::messageText makes of the same content, and
            // it must not be empty for any fixture that has a last message.
            EXPECT_EQ(chat->lastMessageText, TDParse::messageText(last.value("content").toObject()));
            EXPECT_FALSE(chat->lastMessageText.isEmpty());
        }
        // Filled later by the chat list from the peer user and the signed-in user.
        EXPECT_FALSE(chat->lastSenderName);
        EXPECT_FALSE(chat->isPremium);
        EXPECT_FALSE(chat->isBot);
        EXPECT_FALSE(chat->hasMainWebApp);
        EXPECT_EQ(chat->accentColorId, -1);
        EXPECT_EQ(chat->emojiStatusId, 0);
        EXPECT_FALSE(chat->isSavedMessages);
    }
}

TEST(ChatParse, MissingFieldsTakeDefaults)
{
    // Without an id there is no row at all; a title alone is not enough.
    EXPECT_FALSE(TDParse::chat(parse(R"({"@type":"chat","title":"no id"})")));

    // An id given as a string is read as a number, and every other field falls back to its
    // default.
    const auto bare = TDParse::chat(parse(R"({"@type":"chat","id":"42"})"));
    ASSERT_TRUE(bare);
    EXPECT_EQ(bare->chatId, 42);
    // A chat without a title is shown as an em dash rather than an empty string.
    EXPECT_EQ(bare->title, QStringLiteral("\u2014"));
    EXPECT_EQ(bare->kind, ChatKind::unknown);
    EXPECT_FALSE(bare->userId);
    EXPECT_EQ(bare->order, 0);
    EXPECT_EQ(bare->archiveOrder, 0);
    EXPECT_FALSE(bare->isMuted);
    EXPECT_FALSE(bare->photo);
    EXPECT_FALSE(bare->lastMessage);
    EXPECT_EQ(bare->draftText, QString());

    // A last message without content keeps its id and date but has no preview.
    const auto noContent = TDParse::chat(parse(R"({"id":1,"last_message":{"@type":"message","id":9,"date":77}})"));
    ASSERT_TRUE(noContent);
    EXPECT_EQ(noContent->lastMessageId, 9);
    EXPECT_EQ(noContent->lastMessageDate, 77);
    EXPECT_EQ(noContent->lastMessageText, QString());
}

TEST(ChatParse, PositionReadings)
{
    // Each row is one position object; the expected columns are what a chat that holds only that
    // position ends up with.
    struct Row {
        const char* what;
        const char* position;
        qint64 order;
        bool isPinned;
        bool isSponsored;
        qint64 archiveOrder;
    };
    // 9223372036854775806 is beyond the 53 bits a double holds exactly, so this row passes only if
    // the text is parsed as a 64-bit integer. A real is truncated, 12.9 to 12, and text that is no
    // number gives 0. True and 1 pin, but the text "yes" does not. A proxy source pins and marks
    // the chat sponsored even with is_pinned false. The archive fills only archiveOrder and drops
    // its pin flag, and a folder list or a missing list changes nothing.
    const std::vector<Row> rows = {
        {"64-bit decimal text", R"({"list":{"@type":"chatListMain"},"order":"9223372036854775806"})",
         9223372036854775806LL, false, false, 0},
        {"integer order", R"({"list":{"@type":"chatListMain"},"order":123,"is_pinned":true})", 123, true, false, 0},
        {"real order is truncated", R"({"list":{"@type":"chatListMain"},"order":12.9})", 12, false, false, 0},
        {"text that is no number", R"({"list":{"@type":"chatListMain"},"order":"soon","is_pinned":false})", 0, false,
         false, 0},
        {"numeric pin flag", R"({"list":{"@type":"chatListMain"},"order":"5","is_pinned":1})", 5, true, false, 0},
        {"pin flag of another kind", R"({"list":{"@type":"chatListMain"},"order":"5","is_pinned":"yes"})", 5, false,
         false, 0},
        {"proxy source pins", R"({"list":{"@type":"chatListMain"},"order":"5","is_pinned":false,
          "source":{"@type":"chatSourceMtprotoProxy"}})", 5, true, true, 0},
        {"public service announcement is no sponsor", R"({"list":{"@type":"chatListMain"},"order":"5",
          "source":{"@type":"chatSourcePublicServiceAnnouncement","type":"x","text":"y"}})", 5, false, false, 0},
        {"archive only", R"({"list":{"@type":"chatListArchive"},"order":"77","is_pinned":true})", 0, false, false, 77},
        {"folder only", R"({"list":{"@type":"chatListFolder","chat_folder_id":2},"order":"88","is_pinned":true})", 0,
         false, false, 0},
        {"no list", R"({"order":"88"})", 0, false, false, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // Wraps the single position in the positions array of an otherwise bare chat with id 5, so
        // every non-default value comes from the position.
        QJsonObject chat{{"id", 5}, {"positions", QJsonArray{parse(row.position)}}};
        const auto parsed = TDParse::chat(chat);
        ASSERT_TRUE(parsed);
        EXPECT_EQ(parsed->order, row.order);
        EXPECT_EQ(parsed->isPinned, row.isPinned);
        EXPECT_EQ(parsed->isSponsored, row.isSponsored);
        EXPECT_EQ(parsed->archiveOrder, row.archiveOrder);
    }
}

TEST(ChatParse, ApplyPositionKeepsOtherLists)
{
    // The supergroup fixture starts with order 6000 and archiveOrder 0.
    auto chat = TDParse::chat(fixtureChat(QStringLiteral("supergroup")));
    ASSERT_TRUE(chat);
    // An archive position changes only archiveOrder.
    TDParse::applyPosition(*chat, parse(R"({"@type":"chatPosition","list":{"@type":"chatListArchive"},"order":"42","is_pinned":false})"));
    EXPECT_EQ(chat->archiveOrder, 42);
    EXPECT_EQ(chat->order, 6000);
    // Order 0 is how TDLib takes a chat out of a list.
    TDParse::applyPosition(*chat, parse(R"({"@type":"chatPosition","list":{"@type":"chatListMain"},"order":"0","is_pinned":false})"));
    EXPECT_EQ(chat->order, 0);
    EXPECT_FALSE(chat->isPinned);
    // Clearing the main position leaves the archive order untouched.
    EXPECT_EQ(chat->archiveOrder, 42);
}
