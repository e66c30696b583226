#pragma once

#include "tdlib/td_client.h"

// One request (or wait) that a coroutine is suspended on. Completed once: by its reply, its
// time-out or the client's shutdown, whichever comes first.
struct TdClient::PendingReply {
    bool done = false;
    std::optional<QJsonObject> reply;
    std::exception_ptr error;
    std::coroutine_handle<> waiter;
    std::optional<TdTimerSource::TimerId> timer;
    std::weak_ptr<TdTimerSource> timers;
};

struct TdClient::ReplyAwaiter {
    std::shared_ptr<PendingReply> pending;

    bool await_ready() const noexcept { return pending->done; }
    void await_suspend(std::coroutine_handle<> handle) noexcept { pending->waiter = handle; }
    QJsonObject await_resume() const
    {
        if (pending->error) {
            std::rethrow_exception(pending->error);
        }
        return pending->reply.value_or(QJsonObject());
    }
};
