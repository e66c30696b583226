/*
 * Checks when TabBarVisibility emits changed: at once while its FrameScheduler is idle, once after
 * the frame while it is busy, once per event-loop pass with its default scheduler, and not at all
 * for changes that leave the state as it was. ManualScheduler is a frame clock that the test
 * advances by hand.
 */
#include "components/tab_bar_visibility.h"

#include <gmock/gmock.h>

#include <QCoreApplication>
#include <QSignalSpy>

namespace {

// A frame clock the test drives: busy while `idle` is false, `endFrame` runs the post-frame work.
class ManualScheduler final : public FrameScheduler
{
public:
    bool idle = true;
    std::vector<std::function<void()>> callbacks;

    bool isIdle() const override { return idle; }
    void addPostFrameCallback(std::function<void()> callback) override { callbacks.push_back(std::move(callback)); }
    void endFrame()
    {
        // The list is taken before running it, so callbacks added during the run wait for the next
        // endFrame.
        auto pending = std::move(callbacks);
        callbacks.clear();
        for (auto& callback : pending) {
            callback();
        }
    }
};

class TabBarVisibilityTest : public ::testing::Test
{
protected:
    // The fixture keeps a raw pointer to the clock that visibility owns; clock is declared first
    // so it exists when visibility is built, and the spy needs visibility to exist.
    ManualScheduler* clock = new ManualScheduler;
    TabBarVisibility visibility{std::unique_ptr<FrameScheduler>(clock)};
    QSignalSpy spy{&visibility, &TabBarVisibility::changed};
};

TEST_F(TabBarVisibilityTest, ChangesWhileIdleNotifyAtOnceAndUnchangedDepthsNotAtAll)
{
    visibility.setDepth(0, 0); // a tab without an entry counts as changed
    visibility.setDepth(0, 0);
    visibility.setDepth(1, 2);
    visibility.setDepth(1, 2);
    // Only the first write to tab 0 and the first to tab 1 change anything, so there are two
    // signals.
    EXPECT_EQ(spy.count(), 2);
    EXPECT_EQ(visibility.depth(1), 2);
}

TEST_F(TabBarVisibilityTest, SeveralChangesInOneFrameNotifyOnceAfterIt)
{
    clock->idle = false;
    visibility.retainChatSuppression();
    visibility.retainChatSuppression();
    visibility.retainChatSuppression();
    visibility.setDepth(2, 1);
    EXPECT_EQ(spy.count(), 0);
    // Four changes in a busy frame leave one post-frame callback, and only endFrame emits the
    // signal.
    EXPECT_EQ(clock->callbacks.size(), 1u);
    clock->endFrame();
    EXPECT_EQ(spy.count(), 1);
    EXPECT_EQ(visibility.chatSuppressionCount(), 3);

    // The next frame gets its own notification.
    visibility.releaseChatSuppression();
    clock->endFrame();
    EXPECT_EQ(spy.count(), 2);
}

TEST_F(TabBarVisibilityTest, ReleaseWithoutRetainStaysAtZeroAndNotifiesNobody)
{
    visibility.releaseChatSuppression();
    visibility.retainChatSuppression();
    visibility.releaseChatSuppression();
    visibility.releaseChatSuppression();
    // A release at zero stays at zero without a signal; the retain and the release after it each
    // notify, which gives two.
    EXPECT_EQ(visibility.chatSuppressionCount(), 0);
    EXPECT_EQ(spy.count(), 2);
}

TEST_F(TabBarVisibilityTest, APendingNotificationOutlivingTheNotifierDoesNothing)
{
    auto* frameClock = new ManualScheduler;
    frameClock->idle = false;
    std::function<void()> late;
    {
        TabBarVisibility shortLived{std::unique_ptr<FrameScheduler>(frameClock)};
        shortLived.retainChatSuppression();
        // A copy of the pending callback outlives the TabBarVisibility that queued it.
        late = frameClock->callbacks.front();
    }
    late(); // must not touch the destroyed notifier
}

TEST(TabBarVisibilityDefault, ChangesInOneEventLoopPassNotifyOnce)
{
    TabBarVisibility visibility;
    QSignalSpy spy(&visibility, &TabBarVisibility::changed);
    visibility.retainChatSuppression();
    visibility.retainChatSuppression();
    visibility.setDepth(0, 3);
    EXPECT_EQ(spy.count(), 0);
    QCoreApplication::processEvents();
    EXPECT_EQ(spy.count(), 1);
    EXPECT_EQ(visibility.chatSuppressionCount(), 2);
}

} // namespace
