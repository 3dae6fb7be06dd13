#include <gtest/gtest.h>

#include <string>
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
