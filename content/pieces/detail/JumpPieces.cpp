/*
 * Fills the jump pool with ramps and raised waves, each with coins placed to suit the flight. The
 * local Piece helper passes one length to the builder, the ropes and the end marker, so the three
 * cannot drift apart; it defaults to a single tile. The order of the pieces is part of the design,
 * because a level draws a leading part of this pool.
 */
#include "content/pieces/detail/PieceCatalogue.h"
#include "content/pieces/detail/PieceKit.h"
#include "core/Var.h"
#include "engine/core/GameObject.h"
#include "track/SpawnRandomObjects.h"
#include "track/TrackScript.h"

namespace content::pieces_detail {

using namespace engine;
using PT = TrackScript::pieceType;

namespace {

TrackPiecePtr Piece(std::string name, int buffers, std::function<void(TrackScript&, float)> build,
                    float length = Var::tileLength, bool raiseWave = false) {
    TrackScriptData data{PT::Jump, buffers, true, raiseWave};
    return MakeTrackPiece(std::move(name), data, [build = std::move(build), length](TrackScript& p) {
        build(p, length);
        AddLaneRopes(p, length);
        SetEnd(p, length);
    });
}

}  // namespace

// A level with a jumpCount of 3 gets SmallRamp, BigRamp and TwinRamps; 4 adds the first wave.
// Inserting a piece early therefore changes what the first levels contain, while appending affects
// only levels that take the whole pool.
void AddJumpPieces(TrackPieceSet& set) {
    set.jumpPieces.push_back(Piece("WaterPiece_SmallRamp", 2, [](TrackScript& p, float L) {
        AddWater(p, L);
        AddRamp(p, RampSpawner::Type::Small, {0, 0, 8});
        AddCoinRow(p, {0, 0.8f, 0.0f}, 3, 2.5f);
        AddCoinArc(p, {0, 3.0f, 17.0f}, 8, 24.0f, 6.5f);
    }));

    set.jumpPieces.push_back(Piece("WaterPiece_BigRamp", 3, [](TrackScript& p, float L) {
        AddWater(p, L);
        // A big ramp has its arc 12 units further on (6 to 18), a small one of normal size 9 (8 to
        // 17).
        AddRamp(p, RampSpawner::Type::Big, {0, 0, 6});
        AddCoinArc(p, {0, 4.0f, 18.0f}, 10, 34.0f, 10.0f);
        AddMysteryBoxSpot(p, {0, 14.0f, 34.0f});
    }));

    set.jumpPieces.push_back(Piece("WaterPiece_TwinRamps", 2, [](TrackScript& p, float L) {
        AddWater(p, L);
        AddRamp(p, RampSpawner::Type::Small, {-4.5f, 0, 8});
        AddRamp(p, RampSpawner::Type::Small, {4.5f, 0, 8});
        // The coins hang over one of the two ramps.
        GameObject* arcs = AddGroup(p, "Arcs");
        auto* pick = arcs->AddComponent<SpawnRandomObjects>();
        for (const float x : {-4.5f, 4.5f}) {
            GameObject* arc = AddCoinArc(p, {x, 3.0f, 17.0f}, 8, 24.0f, 6.5f);
            // The arc is created without a parent argument, so it is moved under the group
            // afterwards.
            if (arc) arc->transform().SetParent(&arcs->transform(), true);
            pick->prefabList.emplace_back(arc);
        }
    }));

    set.jumpPieces.push_back(Piece(
        "WaterPiece_Wave", 1,
        [](TrackScript& p, float L) {
            AddWater(p, L, 2.6f, 16.0f, 16.0f);
            AddCoinRow(p, {0, 0.8f, 2.0f}, 4, 2.5f);
            AddCoinArc(p, {0, 3.2f, 17.0f}, 6, 18.0f, 4.5f);
        },
        Var::tileLength, true));

    set.jumpPieces.push_back(Piece(
        "WaterPiece_WaveArc", 2,
        [](TrackScript& p, float L) {
            // L is one and a half tiles here, from the length given below, which makes room for
            // the longer wave.
            AddWater(p, L, 3.4f, 18.0f, 20.0f);
            AddCoinArc(p, {-3.0f, 4.0f, 19.0f}, 8, 24.0f, 7.0f);
            AddCoinArc(p, {3.0f, 4.0f, 19.0f}, 8, 24.0f, 7.0f);
        },
        Var::tileLength * 1.5f, true));

    set.jumpPieces.push_back(Piece("WaterPiece_RampChoice", 3, [](TrackScript& p, float L) {
        AddWater(p, L);
        // Left: a low ramp with a coin line; right: the big one for the brave.
        AddRamp(p, RampSpawner::Type::Small, {-4.5f, 0, 8}, 1.0f, {1.0f, 0.7f, 1.2f});
        AddRamp(p, RampSpawner::Type::Big, {4.5f, 0, 6});
        // The arcs differ to match their ramps, so a swap of the ramps has to swap these two lines
        // as well.
        AddCoinArc(p, {-4.5f, 2.5f, 18.0f}, 6, 18.0f, 4.0f);
        AddCoinArc(p, {4.5f, 4.0f, 18.0f}, 10, 32.0f, 10.0f);
    }));

    set.jumpPieces.push_back(Piece("WaterPiece_LongLowRamp", 2, [](TrackScript& p, float L) {
        AddWater(p, L);
        // The factors 1.2, 0.8 and 1.5 make the small ramp wider, lower and longer. Its arc is
        // accordingly placed 13 units on instead of the usual 9.
        AddRamp(p, RampSpawner::Type::Small, {0, 0, 6}, 1.2f, {1.2f, 0.8f, 1.5f});
        AddCoinRow(p, {-3.0f, 0.8f, 0.0f}, 4, 2.5f);
        AddCoinRow(p, {3.0f, 0.8f, 0.0f}, 4, 2.5f);
        AddCoinArc(p, {0, 2.5f, 19.0f}, 8, 22.0f, 5.5f);
    }));
}

}  // namespace content::pieces_detail
