#pragma once

#include "support/event_pump.h"
#include "support/manual_timers.h"

#include "tdlib/td_client.h"
#include "tdlib/td_timer_source.h"

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <map>

// Drives the scripted library the TdClient under test loads: reads what was sent, queues replies.
class ScriptedTd
{
public:
    struct Sent {
        int32_t client;
        QJsonObject request;
    };

    static QString libraryPath();
    ScriptedTd();

    void push(const QJsonObject& object) const;
    void pushText(const QByteArray& text) const;
    QList<Sent> sent() const;
    // Requests of one "@type", in order.
    QList<Sent> sentOfType(const QString& type) const;
    // Replies to the last request of that type with `reply`, copying its "@extra" and client.
    void replyToLast(const QString& type, QJsonObject reply) const;
    void setExecuteReply(const char* reply) const;
    // Forgets what was sent and drops what was queued (each test starts from nothing).
    void reset() const;

private:
    void (*_push)(const char*) = nullptr;
    int (*_count)() = nullptr;
    const char* (*_sent)(int, int32_t*) = nullptr;
    void (*_setExecute)(const char*) = nullptr;
    void (*_reset)() = nullptr;
};

