/*
 * Runs each scheduled callback once on a single-shot QTimer and keeps pending timers in a hash by
 * id. Firing and cancelling both take the entry out, so an id acts at most once and cancelling a
 * fired or unknown id does nothing. The destructor deletes timers still pending.
 */
#include "tdlib/td_timer_source.h"

#include <QHash>
#include <QTimer>

#include <memory>

struct TdQtTimerSource::Impl {
    QHash<TimerId, QTimer*> timers;
    TimerId next = 0;
};

TdQtTimerSource::TdQtTimerSource()
    : _impl(new Impl)
{
}

TdQtTimerSource::~TdQtTimerSource()
{
    qDeleteAll(_impl->timers);
    delete _impl;
}

TdTimerSource::TimerId TdQtTimerSource::schedule(std::chrono::milliseconds delay, std::function<void()> fire)
{
    const TimerId id = ++_impl->next;
    auto* timer = new QTimer;
    timer->setSingleShot(true);
    QObject::connect(timer, &QTimer::timeout, timer, [this, id, fire = std::move(fire)] {
        // Take the timer out first: `fire` may schedule or cancel others.
        if (QTimer* t = _impl->timers.take(id)) {
            // deleteLater, since the timer is still emitting its signal.
            t->deleteLater();
            fire();
        }
    });
    _impl->timers.insert(id, timer);
    timer->start(delay);
    return id;
}

void TdQtTimerSource::cancel(TimerId id)
{
    if (QTimer* t = _impl->timers.take(id)) {
        t->stop();
        t->deleteLater();
    }
}
