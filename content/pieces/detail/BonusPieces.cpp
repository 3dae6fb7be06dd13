/*
 * Fills the six bonus pools, one group of pieces per pool. Every piece goes through the local
 * Piece helper, which runs the piece's own builder first and then adds the ropes and the end
 * marker from a separate length argument. That length and the one the builder hands to AddWater
 * are written out twice and have to agree, or the water and the piece's end no longer meet.
 * Obstacles come from the shared templates and get a direction pointing towards the middle of the
 * track.
 */
#include "content/pieces/detail/PieceCatalogue.h"
#include "content/pieces/detail/PieceKit.h"
#include "content/pieces/detail/PieceModels.h"
#include "core/Var.h"
#include "engine/core/GameObject.h"
#include "track/SpawnRandomObjectsButOne.h"
#include "track/TrackScript.h"

// Harder pieces that join the pool once the player has gone round the level cycle: each cycle adds
// one more group, so later cycles mix in longer chains of jumps and denser obstacle runs.

namespace content::pieces_detail {

using namespace engine;
using PT = TrackScript::pieceType;
using Dir = ObstacleBase::pushDir;

namespace {

// The builder is moved into the template's own lambda, which keeps it for as long as trees are
// made from the template.
TrackPiecePtr Piece(std::string name, PT type, int buffers, float length, bool raiseWave,
                    std::function<void(TrackScript&)> build) {
    return MakeTrackPiece(std::move(name), {type, buffers, true, raiseWave},
                          [build = std::move(build), length](TrackScript& p) {
                              build(p);
                              AddLaneRopes(p, length);
                              SetEnd(p, length);
                          });
}

// Chooses the direction from an obstacle's side: x = -6 gives right, x = 6 gives left. Positions
// from -0.5 to 0.5 count as the middle and get defaultDir.
Dir AwayFrom(float x) {
    return x > 0.5f ? Dir::left : (x < -0.5f ? Dir::right : Dir::defaultDir);
}

}  // namespace

void AddBonusPieces(TrackPieceSet& set) {
    const float L = Var::tileLength;

    // Cycle 1: a ramp straight into a buoy gate; a wave with a barrel behind it.
    set.bonusPieces[0].push_back(Piece("WaterPiece_RampGate", PT::Jump, 2, L * 2, false, [L](TrackScript& p) {
        AddWater(p, L * 2);
        AddRamp(p, RampSpawner::Type::Small, {0, 0, 6});
        AddCoinArc(p, {0, 3.0f, 15.0f}, 8, 24.0f, 6.5f);
        // With a capsule radius of 1.2, buoys at -6.5 and 6.5 leave an opening from -5.3 to 5.3,
        // in line with the ramp.
        AddObstacle(p, BigBuoy(), {-6.5f, 0, 44.0f}, Dir::right);
        AddObstacle(p, BigBuoy(), {6.5f, 0, 44.0f}, Dir::left);
    }));
    set.bonusPieces[0].push_back(
        Piece("WaterPiece_WaveBarrel", PT::Obstacle, 1, L * 1.5f, true, [L](TrackScript& p) {
            // The three extra wave numbers go with the raiseWave flag passed as true above. Pieces
            // with flat water leave out both.
            AddWater(p, L * 1.5f, 2.4f, 12.0f, 14.0f);
            AddObstacle(p, Barrel(), {-4.0f, 0, 32.0f}, Dir::right);
            AddObstacle(p, Barrel(), {4.0f, 0, 32.0f}, Dir::left);
            AddCoinRow(p, {0, 0.8f, 26.0f}, 4, 3.0f);
        }));

    // Cycle 2: two big ramps in a row.
    set.bonusPieces[1].push_back(
        Piece("WaterPiece_DoubleBigRamp", PT::Jump, 3, L * 2, false, [L](TrackScript& p) {
            AddWater(p, L * 2);
            // Each arc is placed 12 units beyond its own ramp: 4 to 16 and 40 to 52.
            AddRamp(p, RampSpawner::Type::Big, {0, 0, 4});
            AddRamp(p, RampSpawner::Type::Big, {0, 0, 40});
            AddCoinArc(p, {0, 4.0f, 16.0f}, 8, 22.0f, 9.0f);
            AddCoinArc(p, {0, 4.0f, 52.0f}, 10, 32.0f, 10.0f);
        }));

    // Cycle 3: a net maze with one way through.
    set.bonusPieces[2].push_back(
        Piece("WaterPiece_NetMaze", PT::Obstacle, 1, L * 1.5f, false, [L](TrackScript& p) {
            AddWater(p, L * 1.5f);
            // The rows stand at z = 10 and z = 28, each with its own group and picker, so their
            // openings are chosen separately. The nets are 5.9 wide and 6 apart, which leaves 0.1
            // between neighbours: a boat gets through only where a net is left out.
            for (int row = 0; row < 2; ++row) {
                GameObject* line = AddGroup(p, row ? "NetRow2" : "NetRow1");
                auto* gap = line->AddComponent<SpawnRandomObjectsButOne>();
                for (const float x : {-6.0f, 0.0f, 6.0f})
                    gap->prefabList.emplace_back(AddObstacle(
                        p, NetTrap(), {x, 0, 10.0f + 18.0f * static_cast<float>(row)}, AwayFrom(x), line));
            }
        }));

    // Cycle 4: the tallest wave.
    set.bonusPieces[3].push_back(
        Piece("WaterPiece_GiantWave", PT::Jump, 3, L * 1.5f, true, [L](TrackScript& p) {
            AddWater(p, L * 1.5f, 4.2f, 20.0f, 22.0f);
            AddCoinArc(p, {0, 5.0f, 22.0f}, 10, 30.0f, 9.0f);
            AddMysteryBoxSpot(p, {0, 12.0f, 37.0f});
        }));

    // Cycle 5: a candy forest.
    set.bonusPieces[4].push_back(
        Piece("WaterPiece_CandyForest", PT::Obstacle, 1, L * 1.5f, false, [L](TrackScript& p) {
            AddWater(p, L * 1.5f);
            // Pairs of x and z. The sign of x also sets the direction, so the pole at -3 gets
            // right and the one at 0 gets defaultDir.
            const float spots[][2] = {{-6, 6}, {0, 10}, {6, 6}, {-3, 20}, {3, 26}, {-6, 34}, {6, 34}};
            for (const auto& s : spots)
                AddObstacle(p, CandyPole(), {s[0], 0, s[1]}, AwayFrom(s[0]));
            // The rows share their x with a pole each, so their z matters: the left row starts
            // well before its pole at 20, the right row after its pole at 26.
            AddCoinRow(p, {-3.0f, 0.8f, 4.0f}, 4, 3.0f);
            AddCoinRow(p, {3.0f, 0.8f, 30.0f}, 4, 3.0f);
        }));

    // Cycle 6: ramp over a barrel line.
    set.bonusPieces[5].push_back(
        Piece("WaterPiece_RampOverBarrels", PT::Jump, 2, L * 1.5f, false, [L](TrackScript& p) {
            AddWater(p, L * 1.5f);
            AddRamp(p, RampSpawner::Type::Big, {0, 0, 4});
            // Barrels 4 apart with a radius of 0.9 leave gaps of 2.2. The two on the left get
            // right, the two on the right get left.
            for (const float x : {-6.0f, -2.0f, 2.0f, 6.0f})
                AddObstacle(p, Barrel(), {x, 0, 26.0f}, AwayFrom(x));
            AddCoinArc(p, {0, 4.0f, 16.0f}, 10, 28.0f, 10.0f);
        }));
}

}  // namespace content::pieces_detail
