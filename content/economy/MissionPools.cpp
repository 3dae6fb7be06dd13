#include "content/economy/MissionPools.h"

#include "core/GameLogic.h"

namespace content {

namespace {

std::shared_ptr<MissionData> M(ChallengeType type, float target, int gems) {
    return std::make_shared<MissionData>(type, target, gems);
}

MissionPools Build() {
    using T = ChallengeType;
    MissionPools p;
    // Easy: one ordinary run does it.
    p.easy = {
        M(T::TotalFlips, 10, 10),     M(T::Jumps, 8, 10),         M(T::CoinsOnTrack, 40, 10),
        M(T::RampJumps, 6, 10),       M(T::ReachFinishXTimes, 1, 10), M(T::CoinsFromFlips, 100, 10),
        M(T::OvertakeOpponents, 3, 10), M(T::DoubleFlips, 2, 10), M(T::CrashOutXTimes, 2, 10),
    };
    // Medium: two or three runs, or one good one.
    p.medium = {
        M(T::DoubleFlips, 5, 15),     M(T::CoinsTotal, 500, 15),  M(T::TotalFlips, 30, 15),
        M(T::Wins, 1, 20),            M(T::BumpOpponents, 5, 15), M(T::WaveJumps, 5, 15),
        M(T::CoinsOnTrack, 150, 15),  M(T::GetCrownsXTimes, 1, 20), M(T::OvertakeOpponents, 10, 15),
    };
    // Hard: a day's play.
    p.hard = {
        M(T::TripleFlips, 3, 25),     M(T::Wins, 3, 30),          M(T::CoinsFromFlips, 1000, 25),
        M(T::ReachFinishXTimes, 5, 25), M(T::TotalFlips, 80, 25), M(T::CoinsTotal, 2000, 30),
        M(T::RampJumps, 40, 25),      M(T::CollectXLuckyFinds, 2, 30), M(T::GetCrownsXTimes, 3, 30),
    };
    return p;
}

}  // namespace

const MissionPools& GameMissionPools() {
    static const MissionPools pools = Build();
    return pools;
}

void FillMissionPools(GameLogic& logic) {
    const MissionPools& p = GameMissionPools();
    logic.easyMissions = p.easy;
    logic.mediumMissions = p.medium;
    logic.hardMissions = p.hard;
}

const std::vector<LuckyFindReward>& StartingLuckyFinds() {
    // The first box pays gems, so a new player learns what gems are for; then a good handful of coins.
    static const std::vector<LuckyFindReward> rewards = {
        {RewardType::secondCurrency, 20},
        {RewardType::coins, 250},
        {RewardType::secondCurrency, 10},
    };
    return rewards;
}

}  // namespace content
