// Control requests of the stand-in itself, run through td_execute (see README.md).
#include "builders.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>

namespace TdStandin {

namespace {

// Turns a Latin-1 C string into a QString; used for every JSON key and fixed message in this file.
QString t(const char* s)
{
    return QString::fromLatin1(s);
}

// Reads 64-bit ids given as numeric strings or as JSON numbers. A string that doesn't parse, like
// "abc", and any other type give the fallback.
qint64 int64Of(const QJsonValue& v, qint64 fallback = 0)
{
    if (v.isString()) {
        bool ok = false;
        const qint64 n = v.toString().toLongLong(&ok);
        return ok ? n : fallback;
    }
    return v.isDouble() ? v.toInteger() : fallback;
}

// An inline "fixture" object is used unless "path" names a file, whose JSON then replaces it. The
// fixture directory defaults to that file's folder. The new world is fully loaded before any
// client is touched, so a bad fixture leaves the engine unchanged.
QJsonObject loadFixture(Engine& e, const QJsonObject& r)
{
    QJsonObject fixture = r.value(t("fixture")).toObject();
    QString dir = r.value(t("directory")).toString();
    const QString path = r.value(t("path")).toString();
    if (!path.isEmpty()) {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly))
            return errorObject(400, QStringLiteral("Can't open fixture %1").arg(path));
        QJsonParseError pe{};
        const QJsonDocument doc = QJsonDocument::fromJson(f.readAll(), &pe);
        if (!doc.isObject())
            return errorObject(400, QStringLiteral("Fixture %1 is not a JSON object: %2").arg(path, pe.errorString()));
        fixture = doc.object();
        if (dir.isEmpty())
            dir = QFileInfo(path).absolutePath();
    }
    QString error;
    auto world = World::load(fixture, dir, error);
    if (!world)
        return errorObject(400, QStringLiteral("Bad fixture: ") + error);
    // Clients tied to accounts of the old world cannot carry over: they are closed.
    for (auto& [id, c] : e.clients())
        if (c.account >= 0 || c.pendingAccount >= 0) {
            // The pending account is cleared too, so a client midway through sign-in does not
            // finish it against the new world.
            c.closed = true;
            c.account = c.pendingAccount = -1;
        }
    e.world = std::move(*world);
    return ok();
}

// Every client is closed and later requests from them get "Request aborted". dropQueuedOutput
// discards undelivered output and all scheduled tasks, so no step of the old world runs after the
// reset.
QJsonObject reset(Engine& e)
{
    for (auto& [id, c] : e.clients()) {
        c.closed = true;
        c.account = -1;
    }
    e.dropQueuedOutput();
    e.world = World();
    e.faults.clear();
    e.sendFailures.clear();
    e.problems = QJsonArray();
    e.timing = Timing();
    e.clockOffset = 0;
    e.clockFrozen = false;
    e.checkOutput = true;
    return ok();
}

// The first copy goes through update and so is schema-checked and tagged. Any further copies are
// pushed as raw JSON, so "@client_id" is added here by hand. With count 3 there is one checked
// update and two raw copies; a count of 0 or below still sends one.
QJsonObject pushUpdate(Engine& e, const QJsonObject& r)
{
    ClientState* c = e.client(qint32(r.value(t("client_id")).toInteger()));
    if (!c)
        return errorObject(400, t("Unknown client_id"));
    const QJsonObject update = r.value(t("update")).toObject();
    if (update.value(t("@type")).toString().isEmpty())
        return errorObject(400, t("update must be an object with \"@type\""));
    const qint64 count = r.value(t("count")).toInteger(1);
    e.update(*c, update);
    if (count > 1) {
        QJsonObject tagged = update;
        tagged.insert(t("@client_id"), c->id);
        const std::string json = QJsonDocument(tagged).toJson(QJsonDocument::Compact).toStdString();
        for (qint64 i = 1; i < count; ++i)
            e.pushRaw(*c, json);
    }
    return ok();
}

QJsonObject addMessage(Engine& e, const QJsonObject& r)
{
    // phone_number takes priority over client_id, and with client_id the client must be signed in.
    int account = -1;
    if (r.contains(t("phone_number")))
        account = e.world.accountByPhone(r.value(t("phone_number")).toString());
    else if (ClientState* c = e.client(qint32(r.value(t("client_id")).toInteger())))
        account = c->account;
    if (account < 0)
        return errorObject(400, t("No signed-in account for client_id or phone_number"));
    const qint64 chatId = int64Of(r.value(t("chat_id")));
    if (!e.world.accounts[size_t(account)].chats.count(chatId))
        return errorObject(400, t("Chat not found"));
    // Fields left out are 0 or empty; deliverMessage then picks the id and date itself.
    MessageData m;
    m.id = int64Of(r.value(t("id")));
    m.senderUserId = int64Of(r.value(t("sender_user_id")));
    m.date = qint32(r.value(t("date")).toInteger());
    m.isOutgoing = r.value(t("is_outgoing")).toBool();
    m.text = r.value(t("text")).toString();
    m.entities = r.value(t("entities")).toArray();
    m.content = r.value(t("content")).toObject();
    deliverMessage(e, account, chatId, m);
    return ok();
}

// The code defaults to 400, the message to "Error" and the count to 1. A negative count makes the
// fault permanent, because applyFault only decrements positive counts. A count of 0 is rejected.
QJsonObject addFault(Engine& e, const QJsonObject& r, bool never)
{
    Fault f;
    f.clientId = qint32(r.value(t("client_id")).toInteger());
    f.function = r.value(t("function")).toString();
    f.code = int(r.value(t("code")).toInteger(400));
    f.message = r.value(t("message")).toString(t("Error"));
    f.neverAnswer = never;
    f.remaining = int(r.value(t("count")).toInteger(1));
    if (f.function.isEmpty() || f.remaining == 0)
        return errorObject(400, t("function must be named and count must not be 0"));
    e.faults.push_back(f);
    return ok();
}

// No function is set: the entry is consumed by the client's next sendMessage, or by any client's
// when client_id is 0. The ClearFaults request does not remove it.
QJsonObject failNextSend(Engine& e, const QJsonObject& r)
{
    Fault f;
    f.clientId = qint32(r.value(t("client_id")).toInteger());
    f.code = int(r.value(t("code")).toInteger(400));
    f.message = r.value(t("message")).toString(t("CHAT_WRITE_FORBIDDEN"));
    e.sendFailures.push_back(f);
    return ok();
}

// Another device ended the account's sessions: the key changes, so saved folders and session
// strings stop working, and every live client of the account logs out.
QJsonObject revokeSessions(Engine& e, const QJsonObject& r)
{
    const int account = e.world.accountByPhone(r.value(t("phone_number")).toString());
    if (account < 0)
        return errorObject(400, t("Unknown phone_number"));
    QByteArray& key = e.world.accounts[size_t(account)].authKey;
    // The new key is the SHA-512 digest of the old one repeated four times, 256 bytes in all. The
    // old key can no longer be matched, and each further call changes it again.
    key = QCryptographicHash::hash(key, QCryptographicHash::Sha512).repeated(4);
    for (ClientState* c : e.readyClientsOf(account))
        forceLogOut(e, *c);
    return ok();
}

QJsonObject setClock(Engine& e, const QJsonObject& r)
{
    // unix_time accepts a number or a numeric string. "frozen" defaults to true. The offset is
    // stored as well, so an unfrozen clock keeps running from the time that was set.
    const qint64 time = int64Of(r.value(t("unix_time")));
    if (time <= 0)
        return errorObject(400, t("unix_time must be positive"));
    e.clockFrozen = r.value(t("frozen")).toBool(true);
    e.frozenTime = time;
    e.clockOffset = time - QDateTime::currentSecsSinceEpoch();
    return ok();
}

// Only keys present in the request change; each missing key keeps its current value, and a reset
// restores the defaults.
QJsonObject setTiming(Engine& e, const QJsonObject& r)
{
    e.timing.downloadStepMs = int(r.value(t("download_step_ms")).toInteger(e.timing.downloadStepMs));
    e.timing.downloadSteps = int(r.value(t("download_steps")).toInteger(e.timing.downloadSteps));
    e.timing.sendDelayMs = int(r.value(t("send_delay_ms")).toInteger(e.timing.sendDelayMs));
    e.timing.closeDelayMs = int(r.value(t("close_delay_ms")).toInteger(e.timing.closeDelayMs));
    return ok();
}

// The log holds every request of the client since it was created, including the raw text of
// unparsable ones. It is not cleared by reset.
QJsonObject requestLog(Engine& e, const QJsonObject& r)
{
    ClientState* c = e.client(qint32(r.value(t("client_id")).toInteger()));
    if (!c)
        return errorObject(400, t("Unknown client_id"));
    return {{t("@type"), t("kelmStandinRequestLog")}, {t("requests"), c->requestLog}};
}

} // namespace

// Dispatches on "@type"; any other type, including an empty one, gets a 400 naming it.
QJsonObject runControl(Engine& e, const QJsonObject& r)
{
    const QString type = r.value(t("@type")).toString();
    if (type == QLatin1String("kelmStandinLoadFixture"))
        return loadFixture(e, r);
    if (type == QLatin1String("kelmStandinReset"))
        return reset(e);
    if (type == QLatin1String("kelmStandinPushUpdate"))
        return pushUpdate(e, r);
    if (type == QLatin1String("kelmStandinAddMessage"))
        return addMessage(e, r);
    if (type == QLatin1String("kelmStandinFailNext"))
        return addFault(e, r, false);
    if (type == QLatin1String("kelmStandinNeverAnswer"))
        return addFault(e, r, true);
    if (type == QLatin1String("kelmStandinClearFaults")) {
        // Only planted request faults are cleared; pending send failures stay.
        e.faults.clear();
        return ok();
    }
    if (type == QLatin1String("kelmStandinFailNextSend"))
        return failNextSend(e, r);
    if (type == QLatin1String("kelmStandinRevokeSessions"))
        return revokeSessions(e, r);
    if (type == QLatin1String("kelmStandinSetClock"))
        return setClock(e, r);
    if (type == QLatin1String("kelmStandinSetTiming"))
        return setTiming(e, r);
    if (type == QLatin1String("kelmStandinGetRequestLog"))
        return requestLog(e, r);
    if (type == QLatin1String("kelmStandinGetSchemaViolations"))
        return {{t("@type"), t("kelmStandinSchemaViolations")}, {t("violations"), e.problems}};
    if (type == QLatin1String("kelmStandinClearSchemaViolations")) {
        e.problems = QJsonArray();
        return ok();
    }
    if (type == QLatin1String("kelmStandinSetOutputChecks")) {
        e.checkOutput = r.value(t("enabled")).toBool(true);
        return ok();
    }
    return errorObject(400, QStringLiteral("Unknown stand-in control request \"%1\"").arg(type));
}

} // namespace TdStandin
