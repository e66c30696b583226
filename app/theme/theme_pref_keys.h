#pragma once

#include <QString>

// The preference keys of ThemeController: plain lower camel case, without prefix or version.
namespace ThemePrefKeys {
inline const QString appearanceMode = QStringLiteral("appearanceMode");
inline const QString brandColor = QStringLiteral("brandColor");
inline const QString monospaceFontChoice = QStringLiteral("monospaceFontChoice");
inline const QString customMonospaceFontFamily = QStringLiteral("customMonospaceFontFamily");
inline const QString emojiFontChoice = QStringLiteral("emojiFontChoice");
inline const QString emojiFontLabel = QStringLiteral("emojiFontLabel");
inline const QString emojiFontLicense = QStringLiteral("emojiFontLicense");
inline const QString fontFallbackChain = QStringLiteral("fontFallbackChain");
inline const QString fontScale = QStringLiteral("fontScale");
inline const QString interfaceScale = QStringLiteral("interfaceScale");
inline const QString groupAssistantPlacement = QStringLiteral("groupAssistantPlacement");
inline const QString unreadBadgeMode = QStringLiteral("unreadBadgeMode");
inline const QString unreadBadgeOverflowMode = QStringLiteral("unreadBadgeOverflowMode");
inline const QString chatWallpaperId = QStringLiteral("chatWallpaperId");
inline const QString reduceTransparency = QStringLiteral("reduceTransparency");
// The display toggles are stored under their own names (EnumNames<DisplayFlag>).
} // namespace ThemePrefKeys
