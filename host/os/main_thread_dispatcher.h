#pragma once

#include <functional>

// The hand-over that the Windows build makes through its message-only window: work finished on a worker thread
// (a channel reply, an event) is queued to the GUI thread, where every channel handler and reply must run.
namespace MainThreadDispatcher {
// Runs `task` on the GUI thread's event loop, after the events already queued; from any thread.
// Dropped when the application object is gone (the process is ending).
void post(std::function<void()> task);
} // namespace MainThreadDispatcher
