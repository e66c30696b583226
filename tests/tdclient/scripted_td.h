#pragma once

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

// A clock the test moves by hand.
class ManualTimers final : public TdTimerSource
{
public:
    TimerId schedule(std::chrono::milliseconds delay, std::function<void()> fire) override;
    void cancel(TimerId id) override;
    void advance(std::chrono::milliseconds by);
    std::size_t activeCount() const { return _timers.size(); }

private:
    struct Timer {
        std::chrono::milliseconds due;
        std::function<void()> fire;
    };
    std::chrono::milliseconds _now{0};
    TimerId _next = 0;
    std::map<TimerId, Timer> _timers;
};

// Pumps the event loop until `done` holds or five seconds passed.
bool waitFor(const std::function<bool()>& done, int milliseconds = 5000);
