#pragma once

#include <QJsonObject>
#include <QString>

#include <qcoro/qcorotask.h>

class Preferences;
class SecretStore;

// The one saved proxy and its TDLib forms. The password and the MTProto secret are credentials:
// they live in the secret store, never in the preferences, and are never logged.
struct ProxyConfig
{
    bool configured = false; // "kelm.proxy.enabled" exists
    bool enabled = false;
    QString type = QStringLiteral("socks5"); // "socks5", "http" or "mtproto"; others convert as SOCKS5
    QString server;
    qint64 port = 0;
    QString username;
    QString password;
    QString secret;

    // Reads the saved proxy from the given stores (a plain value left by an older build is still read).
    static ProxyConfig loadFrom(Preferences& prefs, SecretStore& secrets);
    // The saved proxy from the process-wide stores.
    static QCoro::Task<ProxyConfig> load();
    // Writes the seven values; false when a credential could not be stored (nothing then changes).
    bool saveTo(Preferences& prefs, SecretStore& secrets) const;
    QCoro::Task<void> save() const;
    // Saves the loaded proxy again, switched off; it then counts as configured.
    static void disableIn(Preferences& prefs, SecretStore& secrets);
    static QCoro::Task<void> disable();

    bool isUsable() const;
    QJsonObject tdType() const;
    QJsonObject tdProxy() const;
    QJsonObject addProxyRequest() const;
    bool matchesTdProxy(const QJsonObject& tdProxyObject) const;
    // The part of a TDLib proxy object holding "server", "port" and "type" (flat or nested shape).
    static QJsonObject tdProxyDetails(const QJsonObject& tdProxyObject);
    // "HTTP", "MTProto" or "SOCKS5", for log lines.
    QString kindLabel() const;

    bool operator==(const ProxyConfig&) const = default;
};
