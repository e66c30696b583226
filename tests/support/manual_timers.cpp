/*
 * Keeps pending timers in a map keyed by ids that count up from 1. advance fires, one at a time,
 * the earliest timer due by the target time, so timers added by a callback are considered too.
 */
#include "support/manual_timers.h"

TdTimerSource::TimerId ManualTimers::schedule(std::chrono::milliseconds delay, std::function<void()> fire)
{
    const TimerId id = ++_next;
    _timers.emplace(id, Timer{_now + delay, std::move(fire)});
    return id;
}

void ManualTimers::cancel(TimerId id)
{
    _timers.erase(id);
}

void ManualTimers::advance(std::chrono::milliseconds by)
{
    const auto until = _now + by;
    for (;;) {
        auto next = _timers.end();
        for (auto it = _timers.begin(); it != _timers.end(); ++it) {
            // Strict < keeps the lower id when two timers are due at the same time.
            if (it->second.due <= until && (next == _timers.end() || it->second.due < next->second.due)) {
                next = it;
            }
        }
        if (next == _timers.end()) {
            break;
        }
        _now = next->second.due;
        // Moved out and erased before the call, so the callback may schedule or cancel timers
        // without touching this entry.
        auto fire = std::move(next->second.fire);
        _timers.erase(next);
        fire();
    }
    _now = until;
}
