#include "components/tab_bar_visibility.h"

#include <QTimer>

namespace {

// Views are built in event handlers, so the event-loop pass in progress is the frame being built:
// the notification goes out once, when that pass is over and before the next frame is drawn.
class EventLoopFrameScheduler final : public FrameScheduler
{
public:
    bool isIdle() const override { return false; }
    void addPostFrameCallback(std::function<void()> callback) override
    {
        QTimer::singleShot(0, std::move(callback));
    }
};

} // namespace

TabBarVisibility::TabBarVisibility(QObject* parent)
    : TabBarVisibility(nullptr, parent)
{
}

TabBarVisibility::TabBarVisibility(std::unique_ptr<FrameScheduler> scheduler, QObject* parent)
    : QObject(parent)
    , _scheduler(scheduler ? std::move(scheduler) : std::make_unique<EventLoopFrameScheduler>())
{
}

TabBarVisibility::~TabBarVisibility()
{
    *_alive = false;
}

void TabBarVisibility::setDepth(int tabIndex, int depth)
{
    const auto it = _depths.constFind(tabIndex);
    if (it != _depths.constEnd() && it.value() == depth) {
        return;
    }
    _depths.insert(tabIndex, depth);
    notifySafely();
}

void TabBarVisibility::retainChatSuppression()
{
    ++_chatSuppressionCount;
    notifySafely();
}

void TabBarVisibility::releaseChatSuppression()
{
    if (_chatSuppressionCount <= 0) {
        return;
    }
    --_chatSuppressionCount;
    notifySafely();
}

void TabBarVisibility::notifySafely()
{
    if (_scheduler->isIdle()) {
        emit changed();
        return;
    }
    if (_notificationPending) {
        return;
    }
    _notificationPending = true;
    // The callback may outlive the notifier (the shell closed mid-frame).
    _scheduler->addPostFrameCallback([this, alive = _alive] {
        if (!*alive) {
            return;
        }
        _notificationPending = false;
        emit changed();
    });
}
