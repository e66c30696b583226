/*
 * Checks MessageReaction::type for custom-emoji, emoji and empty reactions. It also checks that
 * derived flags on link previews, checklists, text entities and buttons follow from their fields.
 */
#include "tdlib/message_values.h"

#include <gmock/gmock.h>

TEST(MessageValues, ReactionTypeForRequests)
{
    const QJsonObject custom = MessageReaction{std::nullopt, 5, 1, false}.type();
    EXPECT_EQ(custom.value(QLatin1String("@type")).toString(), QStringLiteral("reactionTypeCustomEmoji"));
    // The custom emoji id goes into the request as a JSON string, so the number 5 must come back
    // as "5".
    EXPECT_TRUE(custom.value(QLatin1String("custom_emoji_id")).isString());
    EXPECT_EQ(custom.value(QLatin1String("custom_emoji_id")).toString(), QStringLiteral("5"));
    const QJsonObject emoji = MessageReaction{QStringLiteral("👍"), 0, 3, true}.type();
    EXPECT_EQ(emoji.value(QLatin1String("emoji")).toString(), QStringLiteral("👍"));
    // A paid reaction has neither: an emoji type without an emoji.
    const QJsonObject paid = MessageReaction{}.type();
    EXPECT_EQ(paid.value(QLatin1String("@type")).toString(), QStringLiteral("reactionTypeEmoji"));
    EXPECT_FALSE(paid.contains(QLatin1String("emoji")));
}

TEST(MessageValues, DerivedFlags)
{
    MessageLinkPreview onlyUrl;
    onlyUrl.url = QStringLiteral("https://example.org");
    // A url by itself does not count as text.
    EXPECT_FALSE(onlyUrl.hasText());
    onlyUrl.displayUrl = QStringLiteral("example.org");
    // Adding displayUrl next to the url is enough to turn hasText on.
    EXPECT_TRUE(onlyUrl.hasText());

    EXPECT_EQ(MessageChecklist{}.completedCount(), 0);
    MessageTextEntity math;
    math.type = QStringLiteral("textEntityTypeMathematicalExpression");
    EXPECT_TRUE(math.isMathematicalExpression());
    EXPECT_FALSE(math.isBlockQuote());
    MessageButton login;
    login.type = QStringLiteral("inlineKeyboardButtonTypeLoginUrl");
    EXPECT_FALSE(login.isCallback());
    EXPECT_FALSE(login.isWebApp());
}
