/*
 * Persists the one proxy and converts it to and from TDLib JSON. Plain fields go through the
 * preferences with the legacy-key fallback. The password and the MTProto secret go through the
 * secret store, falling back to plain values from older builds, and saving deletes those plain
 * copies. tdType, tdProxy and addProxyRequest nest into one another to build the request that adds
 * and enables the proxy. matchesTdProxy compares a proxy reported by TDLib against this one, field
 * by field. A type other than "http" or "mtproto" is treated as SOCKS5 in every conversion.
 */
#include "settings/proxy_config.h"

#include "platform/preferences.h"
#include "platform/prefs_migration.h"
#include "settings/secret_store.h"
#include "tdlib/td_json.h"

namespace {

const QString kEnabled = QStringLiteral("kelm.proxy.enabled");
const QString kType = QStringLiteral("kelm.proxy.type");
const QString kServer = QStringLiteral("kelm.proxy.server");
const QString kPort = QStringLiteral("kelm.proxy.port");
const QString kUsername = QStringLiteral("kelm.proxy.username");
const QString kPassword = QStringLiteral("kelm.proxy.password");
const QString kSecret = QStringLiteral("kelm.proxy.secret");

// A credential from the secret store, else a plain value an older build left in the preferences.
QString readCredential(Preferences& prefs, SecretStore& secrets, const QString& key)
{
    if (std::optional<QString> sealed = secrets.read(key)) {
        return *sealed;
    }
    return PrefsMigration::getString(prefs, key).value_or(QString());
}

// A missing field and a field of the wrong type, where TdJson::str throws TdJsonTypeError, both
// read as empty, so the comparisons below treat them alike.
QString text(const QJsonObject& o, const char* key)
{
    try {
        return TdJson::str(o, key).value_or(QString());
    } catch (const TdJsonTypeError&) {
        return QString();
    }
}

} // namespace

ProxyConfig ProxyConfig::loadFrom(Preferences& prefs, SecretStore& secrets)
{
    ProxyConfig c;
    // Only the presence of the key counts, under either name, not its value; a stored false still
    // means configured.
    c.configured = PrefsMigration::containsKey(prefs, kEnabled);
    c.enabled = PrefsMigration::getBool(prefs, kEnabled).value_or(false);
    // A missing type falls back to "socks5", the same as the member default.
    c.type = PrefsMigration::getString(prefs, kType).value_or(QStringLiteral("socks5"));
    c.server = PrefsMigration::getString(prefs, kServer).value_or(QString());
    c.port = PrefsMigration::getInt(prefs, kPort).value_or(0);
    c.username = PrefsMigration::getString(prefs, kUsername).value_or(QString());
    c.password = readCredential(prefs, secrets, kPassword);
    c.secret = readCredential(prefs, secrets, kSecret);
    return c;
}

QCoro::Task<ProxyConfig> ProxyConfig::load()
{
    co_return loadFrom(Preferences::shared(), SecretStore::shared());
}

bool ProxyConfig::saveTo(Preferences& prefs, SecretStore& secrets) const
{
    // Credentials first: when the secret store refuses, the old proxy stays whole.
    const bool sealed = (password.isEmpty() ? secrets.remove(kPassword) : secrets.write(kPassword, password))
                        && (secret.isEmpty() ? secrets.remove(kSecret) : secrets.write(kSecret, secret));
    // The && short-circuits, so when the password cannot be stored the secret is not touched
    // either; an empty credential is deleted rather than sealed.
    if (!sealed) {
        return false;
    }
    prefs.setBool(kEnabled, enabled);
    prefs.setString(kType, type);
    // The server is trimmed here, and isUsable, tdProxy and matchesTdProxy trim it again, so a
    // value set in memory with spaces still behaves the same.
    prefs.setString(kServer, server.trimmed());
    prefs.setInt(kPort, port);
    prefs.setString(kUsername, username);
    // Plain copies from older builds must not outlive the sealed ones.
    for (const QString& key : {kPassword, kSecret}) {
        prefs.remove(key);
        prefs.remove(PrefsMigration::legacyKey(key));
    }
    return true;
}

QCoro::Task<void> ProxyConfig::save() const
{
    saveTo(Preferences::shared(), SecretStore::shared());
    co_return;
}

void ProxyConfig::disableIn(Preferences& prefs, SecretStore& secrets)
{
    // Reloading first keeps the stored server, port and credentials; only enabled and configured
    // change. When the secret store refuses, saveTo returns false unseen and the proxy stays
    // enabled.
    ProxyConfig c = loadFrom(prefs, secrets);
    c.enabled = false;
    c.configured = true;
    c.saveTo(prefs, secrets);
}

QCoro::Task<void> ProxyConfig::disable()
{
    disableIn(Preferences::shared(), SecretStore::shared());
    co_return;
}

bool ProxyConfig::isUsable() const
{
    // Only port > 0 is checked. For example, type "ftp", server "x" and port 1080 is usable and
    // converts as SOCKS5.
    return enabled && !server.trimmed().isEmpty() && port > 0;
}

QJsonObject ProxyConfig::tdType() const
{
    if (type == QLatin1String("http")) {
        // Username and password are sent even when empty, and http_only is always false.
        return {{"@type", "proxyTypeHttp"}, {"username", username}, {"password", password}, {"http_only", false}};
    }
    if (type == QLatin1String("mtproto")) {
        return {{"@type", "proxyTypeMtproto"}, {"secret", secret}};
    }
    return {{"@type", "proxyTypeSocks5"}, {"username", username}, {"password", password}};
}

QJsonObject ProxyConfig::tdProxy() const
{
    return {{"@type", "proxy"}, {"server", server.trimmed()}, {"port", port}, {"type", tdType()}};
}

QJsonObject ProxyConfig::addProxyRequest() const
{
    // With "enable" true, TDLib makes the added proxy the active one.
    return {{"@type", "addProxy"}, {"proxy", tdProxy()}, {"enable", true}};
}

QJsonObject ProxyConfig::tdProxyDetails(const QJsonObject& tdProxyObject)
{
    // A nested "proxy" object is used when present; otherwise the object itself is taken as the
    // flat shape.
    return TdJson::obj(tdProxyObject, "proxy").value_or(tdProxyObject);
}

bool ProxyConfig::matchesTdProxy(const QJsonObject& tdProxyObject) const
{
    const QJsonObject details = tdProxyDetails(tdProxyObject);
    // A missing port reads as 0, so a config with port 0 matches a reported proxy that has no
    // port.
    if (text(details, "server") != server.trimmed() || TdJson::integer(details, "port").value_or(0) != port) {
        return false;
    }
    const QJsonObject t = TdJson::obj(details, "type").value_or(QJsonObject());
    const QString tdTypeName = text(t, "@type");
    if (type == QLatin1String("mtproto")) {
        // For MTProto only the server, the port and the secret are compared; username and password
        // play no part.
        return tdTypeName == QLatin1String("proxyTypeMtproto") && text(t, "secret") == secret;
    }
    // This choice mirrors tdType, so a config always matches the object it produced itself.
    const char* expected = type == QLatin1String("http") ? "proxyTypeHttp" : "proxyTypeSocks5";
    return tdTypeName == QLatin1String(expected) && text(t, "username") == username && text(t, "password") == password;
}

QString ProxyConfig::kindLabel() const
{
    if (type == QLatin1String("http")) {
        return QStringLiteral("HTTP");
    }
    if (type == QLatin1String("mtproto")) {
        return QStringLiteral("MTProto");
    }
    return QStringLiteral("SOCKS5");
}
