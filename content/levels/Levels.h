#pragma once
// The game's levels: five normal levels played in turn, then one of two bonus levels in the cycle's
// extra slot. Each level has its own sky, water and foam colours, its length, its piece pool (later
// levels draw from more pieces), its racers and its obstacles' colours. ConfigureGenerator gives a
// track generator everything the editor would set on it.

#include <vector>

#include "track/levelData.h"

class GenerateTrack;

namespace content::levels {

// A level's authored values before its templates and meshes are attached.
struct LevelSettings {
    const char* name;
    int length;                                                                // base length in pieces
    uint32_t skyTop, skyBottom, water, foam, shoreFoam, particle1, particle2;  // 0xRRGGBB
    uint32_t obstacleMain, obstacleAccent, obstacleWood;
    int shore;          // 0 green, 1 sand, 2 candy, 3 ice
    int jumpCount;      // first jump pieces of the pool this level draws from
    int obstacleCount;  // first obstacle pieces of the pool this level draws from
    // Boat model names of ordinary bots; at least six, so bots can avoid the player's model and the
    // four models used last.
    std::vector<const char*> racers;
    const char* boss;  // boat model of the boss bot
    bool dock;         // starts at a wooden dock
};

const std::vector<LevelSettings>& NormalLevelSettings();
const std::vector<LevelSettings>& BonusLevelSettings();

// The level records, built once from the table and the piece templates.
const std::vector<LevelPtr>& NormalLevels();
const std::vector<LevelPtr>& BonusLevels();

// Fills the generator's editor-set fields: level lists, flat, finish and simple-jump pieces, bonus
// pools, tutorial course, ramps, coins and coin shapes, the scenery rise curve.
void ConfigureGenerator(GenerateTrack& generator);

}  // namespace content::levels
