/*
 * Checks that TdBroadcast keeps delivery consistent when subscribers change it from inside a
 * callback: cancelling themselves or others, subscribing, publishing again, or destroying the
 * broadcast. Each test publishes a few ints and compares what each subscriber recorded.
 * subscriberCount then shows that cancelled subscriptions no longer count and added ones do.
 */
#include "tdlib/td_broadcast.h"

#include <gmock/gmock.h>

#include <memory>
#include <vector>

namespace {

using ::testing::ElementsAre;

// Worked case: publish(1) reaches first, which cancels second before second's turn, so second
// never sees 1. After both cancels, publish(2) reaches nobody, and the count is 0.
TEST(TdBroadcastTest, CancellingDuringADeliverySkipsLaterSubscribersAndErasesThem)
{
    TdBroadcast<int> broadcast;
    std::vector<int> first;
    std::vector<int> second;
    TdSubscription secondSub;
    TdSubscription firstSub = broadcast.subscribe([&](int v) {
        first.push_back(v);
        if (v == 1) {
            secondSub.cancel();
            firstSub.cancel(); // its own subscription, from inside its own delivery
        }
    });
    secondSub = broadcast.subscribe([&](int v) { second.push_back(v); });

    broadcast.publish(1);
    broadcast.publish(2);

    EXPECT_THAT(first, ElementsAre(1));
    EXPECT_TRUE(second.empty());
    EXPECT_EQ(broadcast.subscriberCount(), 0u);
}

// The subscriber added while 1 is being delivered does not receive 1 but does receive 2, leaving
// two subscribers.
TEST(TdBroadcastTest, ASubscriberAddedDuringADeliveryGetsOnlyLaterValues)
{
    TdBroadcast<int> broadcast;
    std::vector<int> late;
    TdSubscription lateSub;
    TdSubscription sub = broadcast.subscribe([&](int v) {
        if (v == 1) {
            lateSub = broadcast.subscribe([&](int w) { late.push_back(w); });
        }
    });

    broadcast.publish(1);
    broadcast.publish(2);

    EXPECT_THAT(late, ElementsAre(2));
    EXPECT_EQ(broadcast.subscriberCount(), 2u);
}

// Worked case: inside the delivery of 1, the nested publish(10) reaches sub (10) and other (110)
// at once. other is then cancelled before the outer delivery of 1 reaches it, so 101 never
// appears, and 2 reaches only sub.
TEST(TdBroadcastTest, NestedPublishReachesEveryoneAndACancelInsideItHolds)
{
    TdBroadcast<int> broadcast;
    std::vector<int> seen;
    TdSubscription other;
    TdSubscription sub = broadcast.subscribe([&](int v) {
        seen.push_back(v);
        if (v == 1) {
            broadcast.publish(10);
            other.cancel();
        }
    });
    other = broadcast.subscribe([&](int v) { seen.push_back(100 + v); });

    broadcast.publish(1);
    broadcast.publish(2);

    EXPECT_THAT(seen, ElementsAre(1, 10, 110, 2));
    EXPECT_EQ(broadcast.subscriberCount(), 1u);
}

// The first callback destroys the broadcast in the middle of publish. The second subscriber must
// still be called exactly once.
TEST(TdBroadcastTest, ASubscriberMayDestroyTheBroadcast)
{
    auto broadcast = std::make_unique<TdBroadcast<int>>();
    int after = 0;
    TdSubscription first = broadcast->subscribe([&](int) { broadcast.reset(); });
    TdSubscription second = broadcast->subscribe([&](int) { ++after; });

    broadcast->publish(1);

    EXPECT_EQ(broadcast, nullptr);
    EXPECT_EQ(after, 1);
    first.cancel(); // the broadcast is gone: cancelling is harmless
}

} // namespace
