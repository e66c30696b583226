#pragma once

#include <QString>

#include <optional>

class Preferences;

// Reads preferences under their current key and falls back, once, to the key an older build
// used (prefix "dravit."), copying the value forward. The legacy key is left in place.
namespace PrefsMigration {

// "kelm.x" -> "dravit.x"; "dravit.x" stays itself; any other key gets "dravit." in front.
QString legacyKey(const QString& key);

std::optional<bool> getBool(Preferences& prefs, const QString& key);
std::optional<qint64> getInt(Preferences& prefs, const QString& key);
std::optional<QString> getString(Preferences& prefs, const QString& key);
bool containsKey(const Preferences& prefs, const QString& key);

// Copies every "dravit.video.resume.*" value to "kelm.video.resume.*" unless the new key exists.
void migratePrefixedKeys(Preferences& prefs);

} // namespace PrefsMigration
