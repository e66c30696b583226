#pragma once

#include "tdlib/td_timer_source.h"

#include <chrono>
#include <functional>
#include <map>

// A clock the test moves by hand: timers fire in due order during `advance`, each seeing the
// time it was due at, so a timer scheduled while another fires is measured from the right moment.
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
