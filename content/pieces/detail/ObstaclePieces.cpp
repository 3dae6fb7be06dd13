/*
 * Fills the set's obstacle list with piece templates, each made of a name, a buffer count and a
 * callback that lays out one stretch of lane. Piece() wraps that callback so that water goes down
 * first, then the layout, then the ropes and the end marker. Layouts place obstacle spots through
 * Place(), which derives the shove direction from the x position. Pieces with random variants put
 * their alternatives under a group object and list them in a component on that group.
 */
#include "content/pieces/detail/PieceCatalogue.h"
#include "content/pieces/detail/PieceKit.h"
#include "content/pieces/detail/PieceModels.h"
#include "core/Var.h"
#include "engine/core/GameObject.h"
#include "track/SpawnRandomObjects.h"
#include "track/SpawnRandomObjectsButOne.h"
#include "track/TrackScript.h"

namespace content::pieces_detail {

using namespace engine;
using PT = TrackScript::pieceType;
using Dir = ObstacleBase::pushDir;

namespace {

// Something on the right of the lane shoves a boat to the left, and the other way round.
Dir AwayFrom(float x) {
    // Within half a unit of the centre neither side is clearly nearer, so the default direction
    // stays. For example x = 6 gives left, x = -1 gives right and x = 0 gives defaultDir.
    return x > 0.5f ? Dir::left : (x < -0.5f ? Dir::right : Dir::defaultDir);
}

TrackPiecePtr Piece(std::string name, int buffers, std::function<void(TrackScript&, float)> build,
                    float length = Var::tileLength) {
    // The callback is moved into the stored lambda because it runs after this function has
    // returned. Ropes, collider and end marker all take the same length, so a longer piece needs
    // only the last argument changed.
    return MakeTrackPiece(std::move(name), {PT::Obstacle, buffers, true},
                          [build = std::move(build), length](TrackScript& p) {
                              AddWater(p, length);
                              build(p, length);
                              AddLaneRopes(p, length);
                              SetEnd(p, length);
                          });
}

// The direction comes from x alone, so a parent must sit at the piece's origin. Under a shifted
// group, x would no longer be the position in the lane.
void Place(TrackScript& p, const TemplatePtr& object, float x, float z, GameObject* parent = nullptr) {
    AddObstacle(p, object, {x, 0, z}, AwayFrom(x), parent);
}

}  // namespace

void AddObstaclePieces(TrackPieceSet& set) {
    set.obstaclePieces.push_back(Piece("WaterPiece_BuoyGate", 1, [](TrackScript& p, float) {
        Place(p, BigBuoy(), -6.0f, 14.0f);
        Place(p, BigBuoy(), 6.0f, 14.0f);
        Place(p, SmallRound(), 0.0f, 24.0f);
        AddCoinRow(p, {0, 0.8f, 4.0f}, 4, 3.0f);
    }));

    set.obstaclePieces.push_back(Piece("WaterPiece_Barrels", 1, [](TrackScript& p, float) {
        // A row of loose barrels across the lane with one gap.
        GameObject* row = AddGroup(p, "BarrelRow");
        auto* gap = row->AddComponent<SpawnRandomObjectsButOne>();
        // The spots stand 4.5 apart. Each is a child of the row and also an entry in the
        // component's list, and a new barrel needs both.
        for (const float x : {-6.75f, -2.25f, 2.25f, 6.75f}) {
            GameObject* spot = AddObstacle(p, Barrel(), {x, 0, 14.0f}, AwayFrom(x), row);
            gap->prefabList.emplace_back(spot);
        }
        AddCoinRow(p, {0, 0.8f, 20.0f}, 3, 2.5f);
    }));

    set.obstaclePieces.push_back(Piece(
        "WaterPiece_CandySlalom", 1,
        [](TrackScript& p, float) {
            // The poles alternate sides every 12 units, and each coin row lies on the side
            // opposite its pole, starting from a z three units before it: pole at (-3.5, 6), coins
            // at (3.5, 3).
            Place(p, CandyPole(), -3.5f, 6.0f);
            Place(p, CandyPole(), 3.5f, 18.0f);
            Place(p, CandyPole(), -3.5f, 30.0f);
            AddCoinRow(p, {3.5f, 0.8f, 3.0f}, 3, 2.5f);
            AddCoinRow(p, {-3.5f, 0.8f, 15.0f}, 3, 2.5f);
            AddCoinRow(p, {3.5f, 0.8f, 27.0f}, 3, 2.5f);
        },
        Var::tileLength * 1.5f));

    set.obstaclePieces.push_back(Piece("WaterPiece_NetTraps", 1, [](TrackScript& p, float) {
        // Either net can be the one that is strung; small cones mark the open side.
        GameObject* layouts = AddGroup(p, "Layouts");
        auto* pick = layouts->AddComponent<SpawnRandomObjects>();
        // With side = -1 the net is at x = -5, the cone at x = 8 and the coins at x = 3.5. All
        // three hang under one layout object, so they are chosen or dropped together.
        for (const float side : {-1.0f, 1.0f}) {
            GameObject* layout = GameObject::Create(side < 0 ? "NetLeft" : "NetRight", layouts);
            Place(p, NetTrap(), side * 5.0f, 12.0f, layout);
            Place(p, SmallCone(), -side * 8.0f, 12.0f, layout);
            AddCoinRow(p, {-side * 3.5f, 0.8f, 6.0f}, 4, 3.0f, layout);
            pick->prefabList.emplace_back(layout);
        }
    }));

    set.obstaclePieces.push_back(Piece("WaterPiece_BuoyLine", 1, [](TrackScript& p, float) {
        // A diagonal line of small buoys leaves a channel on one side.
        for (int i = 0; i < 5; ++i) {
            // Gives x = -7, -4, -1, 2, 5 at z = 6, 10, 14, 18, 22. Even steps are round buoys and
            // odd steps are cones.
            const float x = -7.0f + 3.0f * static_cast<float>(i);
            Place(p, i % 2 ? SmallCone() : SmallRound(), x, 6.0f + 4.0f * static_cast<float>(i));
        }
        AddCoinRow(p, {-6.0f, 0.8f, 14.0f}, 4, 3.0f);
    }));

    set.obstaclePieces.push_back(Piece("WaterPiece_MixedBuoys", 1, [](TrackScript& p, float) {
        Place(p, BigBuoy(), 0.0f, 12.0f);
        Place(p, SmallCone(), -7.0f, 20.0f);
        Place(p, SmallCone(), 7.0f, 20.0f);
        AddCoinRow(p, {-4.5f, 0.8f, 6.0f}, 4, 3.0f);
        AddCoinRow(p, {4.5f, 0.8f, 6.0f}, 4, 3.0f);
        AddMysteryBoxSpot(p, {0, 1.0f, 22.0f});
    }));

    set.obstaclePieces.push_back(Piece("WaterPiece_BuoyField", 1, [](TrackScript& p, float) {
        // One of three fields of buoys.
        GameObject* fields = AddGroup(p, "Fields");
        auto* pick = fields->AddComponent<SpawnRandomObjects>();
        // Each entry is an {x, z} pair. The second field is the first one mirrored across the
        // lane, and the third is symmetric by itself.
        const float layouts[3][3][2] = {
            {{-5, 8}, {2, 14}, {6, 22}}, {{5, 8}, {-2, 14}, {-6, 22}}, {{-6, 10}, {6, 10}, {0, 20}}};
        for (const auto& layout : layouts) {
            GameObject* field = GameObject::Create("Field", fields);
            for (const auto& spot : layout)
                Place(p, SmallRound(), spot[0], spot[1], field);
            pick->prefabList.emplace_back(field);
        }
    }));
}

}  // namespace content::pieces_detail
