#pragma once
// The game's mission pools and the fixed rewards of a player's first lucky finds. The pools are
// played through in order, one entry of each a day, so the first days teach the activities one
// by one; after the last entry a pool is drawn at random.

#include <memory>
#include <vector>

#include "economy/LuckyFindScreen.h"
#include "economy/MissionData.h"

class GameLogic;

namespace content {

struct MissionPools {
    std::vector<std::shared_ptr<MissionData>> easy, medium, hard;
};

const MissionPools& GameMissionPools();
// Fills GameLogic's three pools with the game's missions.
void FillMissionPools(GameLogic& logic);
const std::vector<LuckyFindReward>& StartingLuckyFinds();

}  // namespace content
