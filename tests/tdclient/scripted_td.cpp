/*
 * Loads the scripted tdjson library with dlopen and binds its control functions, so a test can
 * queue replies for td_receive, read the requests the client sent and set what td_execute returns.
 * sent() copies every recorded request into Qt JSON at the time of the call; sentOfType filters
 * that copy, and replyToLast answers the newest match by copying its "@extra" and client id into
 * the reply.
 */
#include "scripted_td.h"

#include "support/test_paths.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QThread>

#include <dlfcn.h>
#include <stdexcept>

QString ScriptedTd::libraryPath()
{
    return TestPaths::libDir() + QStringLiteral("/libscripted_tdjson.so");
}

ScriptedTd::ScriptedTd()
{
    // Opening a path already loaded returns that same library, so anything else that loads
    // libraryPath shares one queue and one log with this object.
    void* handle = dlopen(QFile::encodeName(libraryPath()).constData(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        throw std::runtime_error(dlerror());
    }
    _push = reinterpret_cast<void (*)(const char*)>(dlsym(handle, "scripted_push"));
    _count = reinterpret_cast<int (*)()>(dlsym(handle, "scripted_sent_count"));
    _sent = reinterpret_cast<const char* (*)(int, int32_t*)>(dlsym(handle, "scripted_sent"));
    _setExecute = reinterpret_cast<void (*)(const char*)>(dlsym(handle, "scripted_set_execute_reply"));
    _reset = reinterpret_cast<void (*)()>(dlsym(handle, "scripted_reset"));
}

void ScriptedTd::push(const QJsonObject& object) const
{
    _push(QJsonDocument(object).toJson(QJsonDocument::Compact).constData());
}

void ScriptedTd::pushText(const QByteArray& text) const
{
    _push(text.constData());
}

QList<ScriptedTd::Sent> ScriptedTd::sent() const
{
    QList<Sent> all;
    // The count is read once, so requests recorded while the loop runs wait for the next call.
    const int n = _count();
    for (int i = 0; i < n; ++i) {
        int32_t client = 0;
        const char* text = _sent(i, &client);
        // Text that does not parse as a JSON object becomes an empty request.
        all.append({client, QJsonDocument::fromJson(QByteArray(text)).object()});
    }
    return all;
}

QList<ScriptedTd::Sent> ScriptedTd::sentOfType(const QString& type) const
{
    QList<Sent> matching;
    for (const Sent& s : sent()) {
        if (s.request.value(QStringLiteral("@type")).toString() == type) {
            matching.append(s);
        }
    }
    return matching;
}

void ScriptedTd::replyToLast(const QString& type, QJsonObject reply) const
{
    const QList<Sent> matching = sentOfType(type);
    if (matching.isEmpty()) {
        // Throws instead of pushing a reply that no request asked for.
        throw std::runtime_error("nothing of that type was sent: " + type.toStdString());
    }
    reply.insert(QStringLiteral("@extra"), matching.last().request.value(QStringLiteral("@extra")));
    reply.insert(QStringLiteral("@client_id"), matching.last().client);
    push(reply);
}

void ScriptedTd::setExecuteReply(const char* reply) const
{
    _setExecute(reply);
}


void ScriptedTd::reset() const
{
    _reset();
    // Also restores td_execute's default error, since scripted_reset leaves a custom execute reply
    // in place.
    _setExecute(nullptr);
}
