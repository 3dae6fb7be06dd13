// The pending-callback slot: handlers added from many threads at once are all kept (no update is
// lost to a race), removal works by id, and a callback may leave a new one pending.

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "ads/CallbackSlot.h"

namespace {

TEST(CallbackSlot, ConcurrentAddsAndRemovesLoseNothing) {
    CallbackSlot slot;
    std::atomic<int> ran{0};
    constexpr int kThreads = 4, kEach = 300;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&] {
            for (int i = 0; i < kEach; ++i) {
                slot.Add([&] { ran++; });
                int gone = slot.Add([&] { ran += 1000000; });
                slot.Remove(gone);
            }
        });
    }
    for (auto& th : threads)
        th.join();
    EXPECT_TRUE(slot.RunAndClear());
    EXPECT_EQ(ran.load(), kThreads * kEach);
    EXPECT_FALSE(slot.RunAndClear());
}

TEST(CallbackSlot, SetReplacesAndACallbackMayQueueTheNext) {
    CallbackSlot slot;
    std::vector<int> order;
    slot.Add([&] { order.push_back(1); });
    slot.Set([&] {
        order.push_back(2);
        slot.Set([&] { order.push_back(3); });  // a new request made from inside a reward
    });
    EXPECT_TRUE(slot.RunAndClear());
    EXPECT_EQ(order, (std::vector<int>{2}));
    EXPECT_FALSE(slot.empty());
    EXPECT_TRUE(slot.RunAndClear());
    EXPECT_EQ(order, (std::vector<int>{2, 3}));
    slot.Set(nullptr);
    EXPECT_TRUE(slot.empty());
    EXPECT_EQ(slot.Add(nullptr), 0);
    EXPECT_TRUE(slot.empty());
}

}  // namespace
