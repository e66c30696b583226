#pragma once

#include <QString>

#include <qcoro/qcorotask.h>

class Preferences;
class SecretStore;

// The user's own API id and hash, which replace the built-in pair when usable. The hash is a
// secret: it is kept in the secret store, never in the preferences.
struct ApiCredentialsConfig
{
    bool enabled = false;
    qint64 apiId = 0;
    QString apiHash;

    // Never fails on any stored form: the id as text or as an older integer, a hash left plain by an older build.
    static ApiCredentialsConfig fromPrefs(Preferences& prefs, SecretStore& secrets);
    static QCoro::Task<ApiCredentialsConfig> load();
    // False when the hash could not be stored (nothing then changes).
    bool saveTo(Preferences& prefs, SecretStore& secrets) const;
    QCoro::Task<void> save() const;

    bool isUsable() const;
};
