// Proxies: addProxy, editProxy, enableProxy, disableProxy, removeProxy, getProxies, pingProxy.
#include "builders.h"

namespace TdStandin {

namespace {

QString t(const char* s)
{
    return QString::fromLatin1(s);
}

// The checks TDLib makes before it accepts a proxy; empty when the proxy is fine.
QString proxyProblem(const QJsonObject& proxy)
{
    // The checks run in this order and the first failure's message is returned. For example, port
    // 0 or 70000 gives "Wrong port number" even when the type is also missing.
    if (proxy.isEmpty())
        return t("Proxy must be non-empty");
    if (proxy.value(t("server")).toString().isEmpty())
        return t("Server name can't be empty");
    const qint64 port = proxy.value(t("port")).toInteger();
    if (port <= 0 || port > 65535)
        return t("Wrong port number");
    const QString type = proxy.value(t("type")).toObject().value(t("@type")).toString();
    if (type.isEmpty())
        return t("Proxy type must be non-empty");
    // Only the MTProto type needs a non-empty secret. Other types pass with just a server, port
    // and @type.
    if (type == QLatin1String("proxyTypeMtproto") && proxy.value(t("type")).toObject().value(t("secret")).toString().isEmpty())
        return t("Wrong server secret");
    return QString();
}

// Linear scan that returns the first entry with a matching id, or null. The pointer refers into
// c.proxies itself, so changes through it are stored.
QJsonObject* findProxy(ClientState& c, qint64 id)
{
    for (auto& p : c.proxies)
        if (p.value(t("id")).toInteger() == id)
            return &p;
    return nullptr;
}

// Marks the matching proxy enabled and clears is_enabled on every other one, so at most the
// entries with this id stay enabled. Only the enabled one gets its last_used_date stamped.
void setEnabled(ClientState& c, qint64 id, qint64 now)
{
    for (auto& p : c.proxies) {
        const bool on = p.value(t("id")).toInteger() == id;
        p.insert(t("is_enabled"), on);
        if (on)
            p.insert(t("last_used_date"), now);
    }
}

void addProxy(Engine& e, ClientState& c, const Request& r)
{
    const QJsonObject proxy = r.object.value(t("proxy")).toObject();
    if (const QString problem = proxyProblem(proxy); !problem.isEmpty()) {
        e.replyError(c, r, 400, problem);
        return;
    }
    // Ids come from a per-client counter and are never reused within the client, even after
    // removal.
    const qint32 id = c.nextProxyId++;
    // The proxy starts disabled. The enable flag is applied afterwards, so enabling it also turns
    // off any previously enabled proxy.
    c.proxies.push_back(TdSchema::shared().complete(t("addedProxy"), {{t("@type"), t("addedProxy")}, {t("id"), id},
                                                                      {t("last_used_date"), 0}, {t("is_enabled"), false},
                                                                      {t("comment"), r.object.value(t("comment")).toString()},
                                                                      {t("proxy"), proxy}}));
    if (r.object.value(t("enable")).toBool())
        setEnabled(c, id, e.unixTime());
    // Looked up again so the reply carries the is_enabled and last_used_date values that
    // setEnabled just wrote.
    e.reply(c, r, *findProxy(c, id));
}

void editProxy(Engine& e, ClientState& c, const Request& r)
{
    // An unknown id is reported before the new proxy settings are validated.
    QJsonObject* p = findProxy(c, r.object.value(t("proxy_id")).toInteger());
    if (!p) {
        e.replyError(c, r, 400, t("Unknown proxy identifier"));
        return;
    }
    const QJsonObject proxy = r.object.value(t("proxy")).toObject();
    if (const QString problem = proxyProblem(proxy); !problem.isEmpty()) {
        e.replyError(c, r, 400, problem);
        return;
    }
    p->insert(t("proxy"), TdSchema::shared().complete(t("proxy"), proxy));
    p->insert(t("comment"), r.object.value(t("comment")).toString());
    const qint64 id = p->value(t("id")).toInteger();
    // A false or missing enable flag leaves the enabled state unchanged, so editing does not
    // disable a proxy.
    if (r.object.value(t("enable")).toBool())
        setEnabled(c, id, e.unixTime());
    e.reply(c, r, *findProxy(c, id));
}

void enableProxy(Engine& e, ClientState& c, const Request& r)
{
    const qint64 id = r.object.value(t("proxy_id")).toInteger();
    if (!findProxy(c, id)) {
        e.replyError(c, r, 400, t("Unknown proxy identifier"));
        return;
    }
    setEnabled(c, id, e.unixTime());
    e.reply(c, r, ok());
}

void disableProxy(Engine& e, ClientState& c, const Request& r)
{
    // Passing id 0 clears is_enabled on every proxy except one whose id is 0.
    setEnabled(c, 0, e.unixTime());
    e.reply(c, r, ok());
}

void removeProxy(Engine& e, ClientState& c, const Request& r)
{
    const qint64 id = r.object.value(t("proxy_id")).toInteger();
    // Returns right after erase, so the invalidated iterator is never advanced.
    for (auto it = c.proxies.begin(); it != c.proxies.end(); ++it) {
        if (it->value(t("id")).toInteger() == id) {
            c.proxies.erase(it);
            e.reply(c, r, ok());
            return;
        }
    }
    e.replyError(c, r, 400, t("Unknown proxy identifier"));
}

void getProxies(Engine& e, ClientState& c, const Request& r)
{
    QJsonArray list;
    // Proxies are listed in the order they are stored, which is the order they were added.
    for (const auto& p : c.proxies)
        list.append(p);
    e.reply(c, r, {{t("@type"), t("addedProxies")}, {t("proxies"), list}});
}

// A ping answers with a small round-trip time; a fault planted by a control request makes it fail.
void pingProxy(Engine& e, ClientState& c, const Request& r)
{
    const QJsonObject proxy = r.object.value(t("proxy")).toObject();
    // An empty or missing proxy skips validation. Otherwise the same checks as addProxy apply, and
    // the round trip is always reported as a fixed 0.042 seconds.
    if (!proxy.isEmpty()) {
        if (const QString problem = proxyProblem(proxy); !problem.isEmpty()) {
            e.replyError(c, r, 400, problem);
            return;
        }
    }
    e.reply(c, r, {{t("@type"), t("seconds")}, {t("seconds"), 0.042}});
}

} // namespace

// Each proxy request name is bound to its handler in the shared table.
void registerProxyHandlers(std::unordered_map<QString, Handler>& h)
{
    h[t("addProxy")] = addProxy;
    h[t("editProxy")] = editProxy;
    h[t("enableProxy")] = enableProxy;
    h[t("disableProxy")] = disableProxy;
    h[t("removeProxy")] = removeProxy;
    h[t("getProxies")] = getProxies;
    h[t("pingProxy")] = pingProxy;
}

} // namespace TdStandin
