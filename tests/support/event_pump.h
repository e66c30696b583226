#pragma once

#include <functional>

// Runs the event loop until `done` holds (true) or the time passed (false).
bool waitFor(const std::function<bool()>& done, int milliseconds = 5000);
// Runs the event loop for a while, for "nothing more happens" checks.
void pumpFor(int milliseconds);
