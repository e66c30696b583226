/*
 * Implements RichTextBuilder's entity and line-break helpers, which measure spans in the same
 * UTF-16 units as the text.
 */
#include "tdlib/rich_text_builder.h"

namespace TDParse {

void RichTextBuilder::entity(int start, const QString& type, std::optional<QString> url, std::optional<qint64> userId,
                             std::optional<qint64> customEmojiId, std::optional<QString> language)
{
    // E.g. start 5 on a 12-unit text gives length 7.
    const int len = length() - start;
    if (len <= 0) {
        return;
    }
    _entities.append(MessageTextEntity{start, len, type, std::move(url), userId, customEmojiId, std::move(language)});
}

void RichTextBuilder::lineBreak()
{
    if (!_text.isEmpty() && !_text.endsWith(QLatin1Char('\n'))) {
        _text += QLatin1Char('\n');
    }
}

void RichTextBuilder::blankLine()
{
    // Adds only the newlines needed to end in exactly two: "a" gets two, "a\n" gets one, and an
    // empty text gets none.
    if (_text.isEmpty() || _text.endsWith(QLatin1String("\n\n"))) {
        return;
    }
    _text += _text.endsWith(QLatin1Char('\n')) ? QStringLiteral("\n") : QStringLiteral("\n\n");
}

} // namespace TDParse
