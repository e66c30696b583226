#include "support/event_pump.h"

#include <QCoreApplication>
#include <QDeadlineTimer>

// Runs queued events in slices of at most 10 ms until `done` holds or the deadline passes; pumpFor
// passes a predicate that never holds, so it always waits the full time.
bool waitFor(const std::function<bool()>& done, int milliseconds)
{
    QDeadlineTimer deadline(milliseconds);
    while (!done()) {
        if (deadline.hasExpired()) {
            return false;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

void pumpFor(int milliseconds)
{
    waitFor([] { return false; }, milliseconds);
}
