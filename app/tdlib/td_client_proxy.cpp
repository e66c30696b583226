// Applying the saved proxy to TDLib clients.
#include "tdlib/td_client.h"

#include "platform/kelm_log.h"
#include "platform/preferences.h"
#include "settings/proxy_config.h"
#include "settings/secret_store.h"
#include "tdlib/td_bindings.h"
#include "tdlib/td_json.h"

#include <QJsonDocument>

namespace {

QString endpoint(const ProxyConfig& c)
{
    return c.kindLabel() + QLatin1Char(' ') + c.server.trimmed() + QLatin1Char(':') + QString::number(c.port);
}

QString compact(const QJsonObject& o)
{
    return QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact));
}

// Built outside the coroutines: g++ 12 cannot keep brace-initialised literals alive across co_await.
QJsonObject request(const char* type)
{
    return QJsonObject{{QLatin1String("@type"), QLatin1String(type)}};
}

QJsonObject enableProxyRequest(qint64 id)
{
    QJsonObject r = request("enableProxy");
    r.insert(QLatin1String("proxy_id"), id);
    return r;
}

QJsonObject pingProxyRequest(const ProxyConfig& c)
{
    QJsonObject r = request("pingProxy");
    r.insert(QLatin1String("proxy"), c.tdProxy());
    return r;
}

} // namespace

QCoro::Task<void> TdClient::applyProxyConfig(ProxyConfig config)
{
    // Thrown before the first co_await, so the caller sees TdStateError when it awaits the task.
    if (_activeClientId == 0) {
        throw TdStateError("TDLib client is not active yet");
    }
    const int32_t client = _activeClientId;
    // Marking the client first keeps _applySavedProxyToClientOnce from later laying the saved
    // proxy over this explicit config.
    _proxyAppliedClients.insert(client);
    auto applying = _applyProxyConfigToClient(std::move(config), client);
    co_await applying;
}

QCoro::Task<void> TdClient::applySavedProxyToActive()
{
    // Without an active client this returns quietly, unlike applyProxyConfig, which throws.
    if (_activeClientId == 0) {
        co_return;
    }
    const int32_t client = _activeClientId;
    _proxyAppliedClients.insert(client);
    auto applying = _applyProxyConfigToClient(ProxyConfig::loadFrom(*_prefs, *_secrets), client);
    co_await applying;
}

void TdClient::_applySavedProxyToClientOnce(int32_t clientId)
{
    // Each client id is given the saved proxy at most once; _closeClientForSlot drops the id from
    // the set when that client is closed.
    if (_proxyAppliedClients.contains(clientId)) {
        return;
    }
    _proxyAppliedClients.insert(clientId);
    _applySavedProxyInBackground(clientId); // nobody waits; failures are logged inside
}

QCoro::Task<void> TdClient::_applySavedProxyInBackground(int32_t clientId)
{
    // The shared stores are filled in when none were given, in the same way start and _persist do
    // it.
    if (_prefs == nullptr) {
        _prefs = &Preferences::shared();
    }
    if (_secrets == nullptr) {
        _secrets = &SecretStore::shared();
    }
    try {
        auto applying = _applyProxyConfigToClient(ProxyConfig::loadFrom(*_prefs, *_secrets), clientId);
        co_await applying;
    } catch (const std::exception& e) {
        qWarning().noquote() << "TdClient: unhandled error applying the saved proxy:" << e.what();
    }
}

QCoro::Task<void> TdClient::_applyProxyConfigToClient(ProxyConfig config, int32_t clientId)
{
    // An unconfigured proxy leaves the client's proxy settings untouched; a configured but
    // unusable one is switched off instead.
    if (!config.configured) {
        co_return;
    }
    if (!config.isUsable()) {
        try {
            // A failure to disable is only logged and not rethrown, so the caller's await ends
            // normally either way.
            auto disabling = queryToWithTimeout(request("disableProxy"), clientId, kProxyStepTimeout);
            co_await disabling;
            KelmLog::area(LogArea::Proxy, QString::fromUtf8("proxy disabled for client %1").arg(clientId));
        } catch (const std::exception& e) {
            KelmLog::area(LogArea::Proxy, QString::fromUtf8("failed to disable proxy: %1").arg(QString::fromUtf8(e.what())));
        }
        co_return;
    }
    try {
        // The steps run in order: list the client's proxies, reuse a matching one, otherwise add
        // it, then enable it by id. Each step has its own 8-second limit, so listing, adding and
        // enabling together can take up to 24 seconds.
        auto listing = queryToWithTimeout(request("getProxies"), clientId, kProxyStepTimeout);
        const QJsonObject listed = co_await listing;
        std::optional<qint64> id;
        for (const QJsonObject& proxy : TdJson::objects(listed, "proxies").value_or(QList<QJsonObject>())) {
            if (config.matchesTdProxy(proxy)) {
                id = TdJson::integer(proxy, "id");
                break;
            }
        }
        // A matching entry without an integer "id" also ends up here, so the proxy is added again.
        if (!id) {
            auto adding = queryToWithTimeout(config.addProxyRequest(), clientId, kProxyStepTimeout);
            const QJsonObject added = co_await adding;
            id = TdJson::integer(added, "id");
        }
        if (!id) {
            throw TdStateError("TDLib did not return a proxy id");
        }
        auto enabling = queryToWithTimeout(enableProxyRequest(*id), clientId, kProxyStepTimeout);
        co_await enabling;
    } catch (const std::exception& e) {
        KelmLog::area(LogArea::Proxy, QString::fromUtf8("proxy apply failed: %1: %2").arg(endpoint(config), QString::fromUtf8(e.what())));
        // Rethrown after logging, so applyProxyConfig's caller sees the failure; the background
        // path catches it and logs a second line.
        throw;
    }
    // The ping starts only after enabling has succeeded. Its result is only logged and never
    // changes the applied setting.
    _pingProxy(config, clientId); // not waited for
    KelmLog::area(LogArea::Proxy, QString::fromUtf8("proxy enabled: %1 for client %2").arg(endpoint(config)).arg(clientId));
}

QCoro::Task<void> TdClient::_pingProxy(ProxyConfig config, int32_t clientId)
{
    try {
        auto pinging = queryToWithTimeout(pingProxyRequest(config), clientId, kProxyStepTimeout);
        const QJsonObject reply = co_await pinging;
        KelmLog::area(LogArea::Proxy, QString::fromUtf8("proxy ping result: %1").arg(compact(reply)));
    } catch (const std::exception& e) {
        KelmLog::area(LogArea::Proxy, QString::fromUtf8("proxy ping failed: %1").arg(QString::fromUtf8(e.what())));
    }
}
