#pragma once

#include <chrono>
#include <cstdint>
#include <functional>

// Where request time-outs and bounded waits get their timers, so tests can run them on a clock
// they move by hand. Callbacks run on the GUI thread.
class TdTimerSource
{
public:
    using TimerId = std::uint64_t;
    virtual ~TdTimerSource() = default;
    // Calls `fire` once after `delay` unless cancelled first.
    virtual TimerId schedule(std::chrono::milliseconds delay, std::function<void()> fire) = 0;
    virtual void cancel(TimerId id) = 0;
};

// Real single-shot QTimers on the calling thread's event loop.
class TdQtTimerSource final : public TdTimerSource
{
public:
    TdQtTimerSource();
    ~TdQtTimerSource() override;
    TimerId schedule(std::chrono::milliseconds delay, std::function<void()> fire) override;
    void cancel(TimerId id) override;

private:
    struct Impl;
    Impl* _impl;
};
