/*
 * Maps a stored emoji font key to its current form.
 */
#include "theme/emoji_font_choice.h"

#include <array>
#include <utility>

QString EmojiFontChoice::migrateStoredKey(const std::optional<QString>& stored)
{
    // Trimming before the blank check makes a whitespace-only value mean the system font as well.
    const QString key = stored ? stored->trimmed() : QString();
    if (key.isEmpty()) {
        return QStringLiteral("system");
    }
    // Keys of earlier versions; "noto" once meant the monochrome font and now names the colour one.
    static const std::array<std::pair<const char*, const char*>, 10> renamed{{
        {"notoColor", "noto"},
        {"noto", "noto-mono"},
        {"blobmoji", "blobmoji"},
        {"fluent", "fluent"},
        {"fluentMono", "fluent-mono"},
        {"fluentFlat", "fluent-flat"},
        {"twemoji", "twemoji"},
        {"openMoji", "openmoji"},
        {"emojiTwo", "emojitwo"},
        {"tossFace", "tossface"},
    }};
    // The first match ends the lookup, so the result is never mapped a second time: a stored
    // "noto" becomes "noto-mono", not "noto-mono" and then something else.
    for (const auto& [from, to] : renamed) {
        if (key == QLatin1String(from)) {
            return QString::fromLatin1(to);
        }
    }
    // Unknown keys pass through as trimmed; for example, " custom " gives "custom".
    return key;
}
