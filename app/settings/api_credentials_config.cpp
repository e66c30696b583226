/*
 * Loads and saves the user's own API credentials. The enabled flag and the id go through the
 * preferences, with the legacy-key fallback. The hash is read from the secret store first, and a
 * plain preference value counts only when no sealed copy exists. Saving seals the hash before any
 * preference is touched.
 */
#include "settings/api_credentials_config.h"

#include "platform/preferences.h"
#include "platform/prefs_migration.h"
#include "settings/secret_store.h"

namespace {

const QString kEnabled = QStringLiteral("kelm.api_credentials.enabled");
const QString kApiId = QStringLiteral("kelm.api_credentials.api_id");
const QString kApiHash = QStringLiteral("kelm.api_credentials.api_hash");

qint64 readApiId(Preferences& prefs)
{
    // A text id that does not parse, for example "12a", reads as 0; it does not fall through to
    // the integer form.
    if (std::optional<QString> textId = PrefsMigration::getString(prefs, kApiId)) {
        bool ok = false;
        const qint64 id = textId->trimmed().toLongLong(&ok);
        return ok ? id : 0;
    }
    return PrefsMigration::getInt(prefs, kApiId).value_or(0);
}

} // namespace

ApiCredentialsConfig ApiCredentialsConfig::fromPrefs(Preferences& prefs, SecretStore& secrets)
{
    ApiCredentialsConfig c;
    c.enabled = PrefsMigration::getBool(prefs, kEnabled).value_or(false);
    c.apiId = readApiId(prefs);
    if (std::optional<QString> sealed = secrets.read(kApiHash)) {
        c.apiHash = *sealed;
    } else {
        c.apiHash = PrefsMigration::getString(prefs, kApiHash).value_or(QString());
    }
    return c;
}

QCoro::Task<ApiCredentialsConfig> ApiCredentialsConfig::load()
{
    co_return fromPrefs(Preferences::shared(), SecretStore::shared());
}

bool ApiCredentialsConfig::saveTo(Preferences& prefs, SecretStore& secrets) const
{
    const QString hash = apiHash.trimmed();
    // An empty hash deletes the sealed copy rather than storing an empty value.
    if (!(hash.isEmpty() ? secrets.remove(kApiHash) : secrets.write(kApiHash, hash))) {
        return false;
    }
    prefs.setBool(kEnabled, enabled);
    // Ids below 1 are saved as empty text, which reads back as 0 because empty text fails
    // toLongLong.
    prefs.setString(kApiId, apiId >= 1 ? QString::number(apiId) : QString());
    // Both plain copies, under the current key and the legacy key, go only after the sealed write
    // has succeeded.
    prefs.remove(kApiHash);
    prefs.remove(PrefsMigration::legacyKey(kApiHash));
    return true;
}

QCoro::Task<void> ApiCredentialsConfig::save() const
{
    // The saveTo result is dropped here, so callers of save cannot see a refused hash.
    saveTo(Preferences::shared(), SecretStore::shared());
    co_return;
}

bool ApiCredentialsConfig::isUsable() const
{
    return enabled && apiId > 0 && !apiHash.trimmed().isEmpty();
}
