/*
 * Checks the mission and lucky find tables as plain data, with no engine, scene or saved progress
 * behind them. Each mission pool is walked against its own reward band and against the set of
 * kinds that a run can measure, so a mission that could not be completed is caught here. The
 * starting rewards get a shorter check of their own.
 */
#include <gtest/gtest.h>

#include <set>

#include "content/economy/MissionPools.h"

namespace {

using T = ChallengeType;

// What the run's counters measure: the kinds a mission can ask for. Follows, the empty kind and
// the streak only unlock boats.
const std::set<T> kMeasured = {T::Wins,         T::TotalFlips,  T::CoinsTotal,        T::CoinsOnTrack,
                               T::CoinsFromFlips, T::DoubleFlips, T::TripleFlips,     T::Jumps,
                               T::WaveJumps,    T::RampJumps,   T::OvertakeOpponents, T::BumpOpponents,
                               T::CollectXLuckyFinds, T::GetCrownsXTimes, T::ReachFinishXTimes,
                               T::CrashOutXTimes};

// The reward bands do not overlap (5 to 10, 11 to 20, 21 to 40), so checking each mission against
// its band is enough to prove that any harder mission pays more than any easier one.
TEST(MissionPoolsTest, EveryPoolHoldsReachableMissionsThatPayMoreAsTheyGetHarder) {
    const content::MissionPools& p = content::GameMissionPools();
    struct Pool {
        const char* name;
        const std::vector<std::shared_ptr<MissionData>>* missions;
        int minReward, maxReward;
    } pools[] = {{"easy", &p.easy, 5, 10}, {"medium", &p.medium, 11, 20}, {"hard", &p.hard, 21, 40}};
    for (const Pool& pool : pools) {
        SCOPED_TRACE(pool.name);
        ASSERT_GE(pool.missions->size(), 3u) << "a pool lasts several days before it is drawn at random";
        std::set<T> kinds;
        for (const auto& m : *pool.missions) {
            ASSERT_TRUE(m);
            EXPECT_TRUE(kMeasured.count(m->misionType)) << ChallengeTypeName(m->misionType);
            EXPECT_GE(m->challangeCompleteValue, 1.0f);
            // The cast drops the fraction, so a target of 2.5 would be compared with 2 and fail.
            EXPECT_EQ(m->challangeCompleteValue, static_cast<float>(static_cast<int>(m->challangeCompleteValue)))
                << "whole targets: the bar shows whole numbers";
            EXPECT_GE(m->reward, pool.minReward);
            EXPECT_LE(m->reward, pool.maxReward);
            kinds.insert(m->misionType);
        }
        EXPECT_EQ(kinds.size(), pool.missions->size()) << "no kind twice in a pool";
    }
    // Day one teaches the basics.
    EXPECT_EQ(p.easy.front()->misionType, T::TotalFlips);
}

TEST(MissionPoolsTest, TheFirstLuckyFindsPayAFixedHandful) {
    const auto& rewards = content::StartingLuckyFinds();
    ASSERT_FALSE(rewards.empty());
    EXPECT_EQ(rewards.front().type, RewardType::secondCurrency);
    for (const LuckyFindReward& r : rewards) EXPECT_GT(r.amount, 0);
}

}  // namespace
