/*
 * Reads settings under their current "kelm." names and falls back to the older "dravit." names,
 * copying a found legacy value to the current key so later reads find it there; the legacy key is
 * left in place.
 */
#include "platform/prefs_migration.h"

#include "platform/preferences.h"

namespace PrefsMigration {

namespace {

const QString kCurrentPrefix = QStringLiteral("kelm.");
const QString kLegacyPrefix = QStringLiteral("dravit.");

template <typename T, typename Get, typename Set>
std::optional<T> readWithFallback(Preferences& prefs, const QString& key, Get get, Set set)
{
    // A present current key wins even when it holds another kind, in which case the result is
    // nothing and the legacy key is not consulted.
    if (prefs.contains(key)) {
        return (prefs.*get)(key);
    }
    const QString legacy = legacyKey(key);
    // A key already in the legacy form maps to itself and has nothing to fall back to.
    if (legacy == key || !prefs.contains(legacy)) {
        return std::nullopt;
    }
    const std::optional<T> value = (prefs.*get)(legacy);
    if (value) {
        (prefs.*set)(key, *value);
    }
    return value;
}

} // namespace

// E.g. "kelm.theme" gives "dravit.theme", and an unprefixed "theme" gives "dravit.theme" too.
QString legacyKey(const QString& key)
{
    if (key.startsWith(kCurrentPrefix)) {
        return kLegacyPrefix + key.mid(kCurrentPrefix.size());
    }
    if (key.startsWith(kLegacyPrefix)) {
        return key;
    }
    return kLegacyPrefix + key;
}

std::optional<bool> getBool(Preferences& prefs, const QString& key)
{
    return readWithFallback<bool>(prefs, key, &Preferences::getBool, &Preferences::setBool);
}

std::optional<qint64> getInt(Preferences& prefs, const QString& key)
{
    return readWithFallback<qint64>(prefs, key, &Preferences::getInt, &Preferences::setInt);
}

std::optional<QString> getString(Preferences& prefs, const QString& key)
{
    return readWithFallback<QString>(prefs, key, &Preferences::getString, &Preferences::setString);
}

bool containsKey(const Preferences& prefs, const QString& key)
{
    return prefs.contains(key) || prefs.contains(legacyKey(key));
}

void migratePrefixedKeys(Preferences& prefs)
{
    const QString oldPrefix = QStringLiteral("dravit.video.resume.");
    const QString newPrefix = QStringLiteral("kelm.video.resume.");
    const QStringList keys = prefs.keys();
    for (const QString& oldKey : keys) {
        if (!oldKey.startsWith(oldPrefix)) {
            continue;
        }
        const QString newKey = newPrefix + oldKey.mid(oldPrefix.size());
        if (prefs.contains(newKey)) {
            continue;
        }
        // value() gives back the stored type, and setValue maps each of the five back to the same
        // kind.
        prefs.setValue(newKey, prefs.value(oldKey));
    }
}

} // namespace PrefsMigration
