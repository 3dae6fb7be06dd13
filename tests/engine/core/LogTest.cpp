/*
 * Checks which listeners receive a log line when they subscribe, leave or log from several
 * threads. The listeners write to local variables of the test, so each is unsubscribed before
 * those go out of scope. The stderr level is shared by the whole process; the tests raise it for
 * quiet and set it again afterwards, and it does not filter what listeners receive.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Log.h"

using namespace engine;

TEST(Log, SubscribersGetEveryLevelUntilTheyLeave) {
    std::vector<std::pair<LogLevel, std::string>> seen;
    LogLevel old = Log::stderrLevel();
    Log::SetStderrLevel(LogLevel::Error);  // keep the test's own output quiet
    int id = Log::Subscribe([&](LogLevel l, const std::string& s) { seen.emplace_back(l, s); });
    Log::Debug("coins ", 12);
    Log::Warning("LEADERBOARD: login failed");
    Log::Unsubscribe(id);
    Log::Info("not seen");
    Log::SetStderrLevel(old);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0], std::make_pair(LogLevel::Debug, std::string("coins 12")));
    EXPECT_EQ(seen[1], std::make_pair(LogLevel::Warning, std::string("LEADERBOARD: login failed")));
}

TEST(Log, AListenerMayUnsubscribeItselfWhileBeingCalled) {
    int calls = 0;
    int id = 0;
    // The id is captured by reference because it is known only once Subscribe has returned; by the
    // first line logged it holds the right value.
    id = Log::Subscribe([&](LogLevel, const std::string&) {
        ++calls;
        Log::Unsubscribe(id);
    });
    Log::SetStderrLevel(LogLevel::Error);
    Log::Info("one");
    Log::Info("two");
    Log::SetStderrLevel(LogLevel::Info);
    EXPECT_EQ(calls, 1);
}

TEST(Log, AListenerAddedDuringALineHearsTheNextOneAndThreadsMayLogMeanwhile) {
    LogLevel old = Log::stderrLevel();
    Log::SetStderrLevel(LogLevel::Error);
    std::vector<std::string> late;
    int lateId = 0;
    bool added = false;
    const int first = Log::Subscribe([&](LogLevel, const std::string& s) {
        if (added || s != "open") return;
        added = true;
        lateId = Log::Subscribe([&](LogLevel, const std::string& t) {
            // Skipping thread lines keeps the worker threads from writing to this plain vector.
            if (t.rfind("thread", 0) != 0) late.push_back(t);
        });
    });
    Log::Info("open");
    Log::Info("next");
    // Lines from other threads while listeners come and go on this one: each line reaches the
    // listeners of its moment, and none is lost from a listener that stays.
    std::atomic<int> heard{0};
    const int counter = Log::Subscribe([&](LogLevel, const std::string& t) {
        if (t.rfind("thread", 0) == 0) heard.fetch_add(1);
    });
    std::vector<std::thread> threads;
    for (int k = 0; k < 4; ++k)
        threads.emplace_back([] {
            for (int i = 0; i < 200; ++i)
                Log::Debug("thread line ", i);
        });
    // Changes the listener list fifty times while the workers are logging.
    for (int i = 0; i < 50; ++i)
        Log::Unsubscribe(Log::Subscribe([](LogLevel, const std::string&) {}));
    for (std::thread& t : threads)
        t.join();
    // Unsubscribed after the join, so no worker's line can be missed.
    Log::Unsubscribe(counter);
    Log::Unsubscribe(lateId);
    Log::Unsubscribe(first);
    Log::SetStderrLevel(old);
    EXPECT_EQ(late, std::vector<std::string>{"next"});
    // Four threads with 200 lines each.
    EXPECT_EQ(heard.load(), 800);
}
