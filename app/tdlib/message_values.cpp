/*
 * Implements the small queries on message values. It builds a reaction's TDLib type object,
 * classifies text entities and buttons by their TDLib "@type" names, and summarizes link previews
 * and checklists. Each method reads only its own struct's fields.
 */
#include "tdlib/message_values.h"

#include <algorithm>

QJsonObject MessageReaction::type() const
{
    // A nonzero custom emoji id wins over any emoji, and the id is sent as a decimal string, e.g.
    // 123 becomes "123".
    if (customEmojiId != 0) {
        return {{QStringLiteral("@type"), QStringLiteral("reactionTypeCustomEmoji")},
                {QStringLiteral("custom_emoji_id"), QString::number(customEmojiId)}};
    }
    QJsonObject o{{QStringLiteral("@type"), QStringLiteral("reactionTypeEmoji")}};
    // With no emoji, the object carries only its "@type".
    if (emoji) {
        o.insert(QStringLiteral("emoji"), *emoji);
    }
    return o;
}

bool MessageTextEntity::isPreBlock() const
{
    return type == QLatin1String("textEntityTypePre") || type == QLatin1String("textEntityTypePreCode");
}

bool MessageTextEntity::isBlockQuote() const
{
    // Expandable quotes also count as block quotes, so a caller testing isBlockQuote catches both
    // kinds.
    return type == QLatin1String("textEntityTypeBlockQuote") || isExpandableBlockQuote();
}

bool MessageTextEntity::isExpandableBlockQuote() const
{
    return type == QLatin1String("textEntityTypeExpandableBlockQuote");
}

bool MessageTextEntity::isMathematicalExpression() const
{
    return type == QLatin1String("textEntityTypeMathematicalExpression");
}

bool MessageButton::isWebApp() const
{
    return type == QLatin1String("inlineKeyboardButtonTypeWebApp") || type == QLatin1String("keyboardButtonTypeWebApp");
}

bool MessageButton::isCallback() const
{
    // Game and buy buttons are grouped with the callback types.
    return type == QLatin1String("inlineKeyboardButtonTypeCallback")
        || type == QLatin1String("inlineKeyboardButtonTypeCallbackWithPassword")
        || type == QLatin1String("inlineKeyboardButtonTypeCallbackGame")
        || type == QLatin1String("inlineKeyboardButtonTypeBuy");
}

bool MessageLinkPreview::hasText() const
{
    // Any one non-empty field is enough, e.g. a preview with only a display URL has text.
    return !siteName.isEmpty() || !title.isEmpty() || !description.isEmpty() || !displayUrl.isEmpty();
}

int MessageChecklist::completedCount() const
{
    return static_cast<int>(std::count_if(tasks.begin(), tasks.end(), [](const MessageChecklistTask& t) { return t.isCompleted; }));
}
