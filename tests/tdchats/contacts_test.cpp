/*
 * Checks the user parsers: TDParse::smallPhoto for profile photos, CurrentUser::fromUser for the
 * signed-in profile, TDParse::emojiStatusId for each emoji status shape it accepts, and
 * Contact::fromUser for contact rows. Full users come from users.json, and the small edge cases
 * are inline JSON.
 */
#include "chat_fixtures.h"

#include "tdlib/contact.h"
#include "tdlib/current_user.h"
#include "tdlib/td_parse_user.h"

#include <gmock/gmock.h>

#include <QJsonDocument>

namespace {

QJsonObject user(const char* name)
{
    return ChatFixtures::get(QStringLiteral("users.json"), QString::fromLatin1(name));
}

QJsonObject parse(const char* json)
{
    return QJsonDocument::fromJson(QByteArray(json)).object();
}

} // namespace

TEST(SmallPhoto, SmallFileWithDecodedMiniThumbnail)
{
    // The photo id is the id of the small file; the minithumbnail arrives decoded into bytes,
    // while the full thumbnail stays unset.
    const auto ada = TDParse::smallPhoto(user("ada").value("profile_photo").toObject());
    ASSERT_TRUE(ada);
    EXPECT_EQ(ada->id, 31);
    ASSERT_TRUE(ada->miniThumb);
    EXPECT_TRUE(ada->miniThumb->startsWith("\xFF\xD8")); // the JPEG start marker
    EXPECT_EQ(ada->thumbnail, nullptr);

    // A photo without a minithumbnail still yields a photo, just without miniThumb.
    const auto bare = TDParse::smallPhoto(user("bare").value("profile_photo").toObject());
    ASSERT_TRUE(bare);
    EXPECT_EQ(bare->id, 41);
    EXPECT_FALSE(bare->miniThumb);

    struct Row {
        const char* what;
        std::optional<QJsonObject> photo;
    };
    // None of these has a usable small file id, so smallPhoto returns nothing: no object at all,
    // no small file, or a small file without id.
    const std::vector<Row> none = {
        {"no photo", std::nullopt},
        {"no small file", parse(R"({"@type":"chatPhotoInfo","big":{"@type":"file","id":7}})")},
        {"small file without id", parse(R"({"@type":"chatPhotoInfo","small":{"@type":"file","size":3}})")},
    };
    for (const Row& row : none) {
        SCOPED_TRACE(row.what);
        EXPECT_FALSE(TDParse::smallPhoto(row.photo));
    }
}

TEST(CurrentUser, FromGetMe)
{
    // The second argument is the id already known; the user object's own id, 1001, wins over 55
    // when present.
    const CurrentUser ada = CurrentUser::fromUser(user("ada"), 55);
    EXPECT_EQ(ada.userId, 1001);
    EXPECT_EQ(ada.name, QStringLiteral("Ada Lovelace"));
    EXPECT_EQ(ada.phone, QStringLiteral("+7 999 123-45-67"));
    EXPECT_EQ(ada.username, QStringLiteral("ada"));
    ASSERT_TRUE(ada.photo);
    EXPECT_EQ(ada.photo->id, 31);
    EXPECT_EQ(ada.emojiStatusId, 5368324170671202286LL);
    EXPECT_TRUE(ada.isPremium);

    // Missing fields give an empty phone, no username, status id 0 and no premium flag.
    const CurrentUser bare = CurrentUser::fromUser(user("bare"));
    EXPECT_EQ(bare.phone, QString());
    EXPECT_EQ(bare.username, std::nullopt);
    EXPECT_EQ(bare.emojiStatusId, 0);
    EXPECT_FALSE(bare.isPremium);

    // A reply without an id keeps the id the profile already had.
    EXPECT_EQ(CurrentUser::fromUser(parse(R"({"first_name":"A"})"), 55).userId, 55);
}

TEST(CurrentUser, EmojiStatusShapes)
{
    struct Row {
        const char* user;
        qint64 expected;
    };
    // The custom emoji id is read as text and turned into a number. It is taken from the type
    // object when present and otherwise from emoji_status itself, whatever the type is, and is 0
    // when neither holds one.
    const std::vector<Row> rows = {
        {R"({"emoji_status":{"type":{"@type":"emojiStatusTypeCustomEmoji","custom_emoji_id":"77"}}})", 77},
        {R"({"emoji_status":{"custom_emoji_id":"88"}})", 88}, // the shape of older TDLib versions
        {R"({"emoji_status":{"type":{"@type":"emojiStatusTypeUpgradedGift"},"custom_emoji_id":"99"}})", 99},
        {R"({"emoji_status":{"type":{"@type":"emojiStatusTypeUpgradedGift"}}})", 0},
        {R"({})", 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.user);
        EXPECT_EQ(TDParse::emojiStatusId(parse(row.user)), row.expected);
    }
}

TEST(Contact, FromUser)
{
    // statusText is compared with TDParse::userStatus of the same user, so this test checks only
    // that Contact takes that text over.
    const Contact ada = Contact::fromUser(user("ada"));
    EXPECT_EQ(ada.userId, 1001);
    EXPECT_EQ(ada.name, QStringLiteral("Ada Lovelace"));
    EXPECT_EQ(ada.username, QStringLiteral("ada"));
    EXPECT_TRUE(ada.isOnline);
    EXPECT_EQ(ada.statusText, TDParse::userStatus(user("ada")));
    ASSERT_TRUE(ada.photo);

    // When the fixture gives no name to show, the name becomes the username with an @ in front.
    const Contact grace = Contact::fromUser(user("noNames"));
    EXPECT_EQ(grace.name, QStringLiteral("@grace"));
    EXPECT_FALSE(grace.isOnline);
    EXPECT_FALSE(grace.photo);
}
