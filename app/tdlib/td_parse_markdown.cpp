/*
 * Converts inline markdown markers that other clients leave in plain text into bare text plus
 * TDLib-style entities, and supplies two small string checks used around that step. _markdownText
 * scans from left to right and tries the markers in kMarkers order at each position. For each
 * opener it searches forward for a matching closer, and each pair it accepts becomes one entity
 * over the inner text, with both markers removed. The result is nullopt when nothing was
 * converted.
 */
#include "tdlib/td_parse_markdown.h"

#include <QRegularExpression>

namespace TDParse {

namespace {

struct Marker {
    QLatin1String text;
    QLatin1String entity;
};

// Order matters because the first prefix match wins: "```" comes before "`" and "**" before "*",
// so a double marker is not read as two single ones.
const Marker kMarkers[] = {
    {QLatin1String("```"), QLatin1String("textEntityTypePre")},
    {QLatin1String("~~"), QLatin1String("textEntityTypeStrikethrough")},
    {QLatin1String("**"), QLatin1String("textEntityTypeBold")},
    {QLatin1String("__"), QLatin1String("textEntityTypeUnderline")},
    {QLatin1String("`"), QLatin1String("textEntityTypeCode")},
    {QLatin1String("*"), QLatin1String("textEntityTypeItalic")},
    {QLatin1String("_"), QLatin1String("textEntityTypeItalic")},
};

bool isWordChar(const QString& text, qsizetype i)
{
    return i >= 0 && i < text.size() && text.at(i).isLetterOrNumber();
}

bool hasNonSpace(QStringView s)
{
    for (QChar c : s) {
        if (!c.isSpace()) {
            return true;
        }
    }
    return false;
}

} // namespace

bool _containsPublicMention(const QString& text)
{
    if (!text.contains(QLatin1Char('@'))) {
        return false;
    }
    // A mention is "@" followed by 4 to 32 ASCII letters, digits or underscores, and it must not
    // follow a \w character or another "@"; "hi @user1" matches, but "a@user1" does not.
    static const QRegularExpression mention(QStringLiteral("(?<![\\w@])@[A-Za-z0-9_]{4,32}"));
    return mention.match(text).hasMatch();
}

std::optional<QString> _cleanString(const std::optional<QString>& text)
{
    if (!text) {
        return std::nullopt;
    }
    // Empty or whitespace-only input becomes nullopt, so callers can chain fallbacks with a plain
    // presence test.
    QString t = text->trimmed();
    return t.isEmpty() ? std::nullopt : std::optional<QString>(std::move(t));
}

std::optional<ParsedMarkdownText> _markdownText(const QString& text)
{
    bool anyMarker = false;
    // Quick exit: text with none of the marker characters needs no scan.
    for (QChar c : text) {
        if (c == QLatin1Char('*') || c == QLatin1Char('_') || c == QLatin1Char('~') || c == QLatin1Char('`')) {
            anyMarker = true;
            break;
        }
    }
    if (!anyMarker) {
        return std::nullopt;
    }
    ParsedMarkdownText out;
    out.text.reserve(text.size());
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n) {
        const Marker* marker = nullptr;
        for (const Marker& m : kMarkers) {
            if (QStringView(text).mid(i).startsWith(m.text)) {
                marker = &m;
                break;
            }
        }
        // A marker inside a word ("file_name_v2", "2*3*4") is part of the word, not formatting.
        if (!marker || isWordChar(text, i - 1)) {
            out.text += text.at(i++);
            continue;
        }
        const qsizetype len = marker->text.size();
        // A closing marker followed directly by a letter or digit is inside a word, so the search
        // continues one character past that candidate.
        qsizetype close = text.indexOf(marker->text, i + len);
        while (close >= 0 && isWordChar(text, close + len)) {
            close = text.indexOf(marker->text, close + 1);
        }
        // The pair is taken only when something other than whitespace lies between the markers, so
        // "** **" stays literal. Example: for "a *b* c" at i=2, close=4 and the inner "b" gets an
        // entity at offset 2 with length 1. The output becomes "a b c" and i moves to 5.
        if (close > i + len && hasNonSpace(QStringView(text).mid(i + len, close - i - len))) {
            const qsizetype innerLength = close - i - len;
            out.entities.append(MessageTextEntity{static_cast<int>(out.text.size()), static_cast<int>(innerLength),
                                                  QString(marker->entity), {}, {}, {}, {}});
            out.text += QStringView(text).mid(i + len, innerLength);
            i = close + len;
        } else {
            // An opener with no valid closer is copied as one character, so a later marker
            // character can still open a pair of its own.
            out.text += text.at(i++);
        }
    }
    // Returning nullopt when no pair was found tells the caller to keep the original text and
    // entities.
    if (out.entities.isEmpty()) {
        return std::nullopt;
    }
    return out;
}

} // namespace TDParse
