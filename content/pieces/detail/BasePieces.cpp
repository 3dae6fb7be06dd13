/*
 * Defines the three plainest track pieces: open water, a single small ramp and the finish. Each is
 * a template made from a short data record and a builder that lays water, ropes and an end marker
 * for one tile length, then adds what is special to the piece. The builders run whenever a
 * template makes a new tree, after AddBasePieces has returned, so they capture the length by
 * value. The arch mesh is the exception to fresh trees: it is built once and shared.
 */
#include "content/pieces/detail/PieceCatalogue.h"
#include "content/pieces/detail/PieceKit.h"
#include "core/Var.h"
#include "engine/core/GameObject.h"
#include "engine/core/Matrix4x4.h"
#include "engine/core/Quaternion.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "track/FinishLine.h"
#include "track/SpawnRandomObjects.h"
#include "track/TrackScript.h"

namespace content::pieces_detail {

using namespace engine;
using PT = TrackScript::pieceType;

namespace {

// The arch over the finish line: two striped pylons and a chequered banner.
std::shared_ptr<Mesh> FinishArchMesh() {
    static const std::shared_ptr<Mesh> mesh = [] {
        auto m = std::make_shared<Mesh>("FinishArch");
        const Color red = Color::FromHex(0xe63b2e), white = Color::FromHex(0xf7f3e8),
                    black = Color::FromHex(0x22252b);
        // The pylon colliders in AddBasePieces repeat this offset. Change both together, or boats
        // will bump into something other than the arch they see.
        const float x = kLaneHalfWidth + 1.2f;
        for (const float side : {-1.0f, 1.0f}) {
            MeshBuilder::Append(*m, *MeshBuilder::Cylinder(0.9f, 1.0f, 10, white),
                                Matrix4x4::Translate({side * x, 0.2f, 0}));
            // Centres climb from 1.3 to 7.3 in steps of 1.2, the height of a box, so the six stack
            // without gaps from 0.7 to 7.9.
            for (int i = 0; i < 6; ++i)
                MeshBuilder::Append(*m, *MeshBuilder::Box({0.8f, 1.2f, 0.8f}, i % 2 ? white : red),
                                    Matrix4x4::Translate({side * x, 1.3f + 1.2f * static_cast<float>(i), 0}));
        }
        const int cells = 16;
        // The cells share out the distance between the pylon centres. If x were 8, w would be 1,
        // and the half-cell offset would put the cell centres at -7.5 to 7.5.
        const float w = 2.0f * x / cells;
        // Adding the row to the index shifts the pattern by one cell: the lower row starts black,
        // the upper one white.
        for (int row = 0; row < 2; ++row)
            for (int i = 0; i < cells; ++i)
                MeshBuilder::Append(*m, *MeshBuilder::Box({w, 0.8f, 0.3f}, (i + row) % 2 ? white : black),
                                    Matrix4x4::Translate({-x + w * (static_cast<float>(i) + 0.5f),
                                                          7.3f + 0.8f * static_cast<float>(row), 0}));
        // A chequered stripe on the water marks the line itself.
        for (int i = 0; i < cells; ++i)
            MeshBuilder::Append(*m, *MeshBuilder::Box({w, 0.05f, 1.2f}, i % 2 ? white : black),
                                Matrix4x4::Translate({-x + w * (static_cast<float>(i) + 0.5f), 0.04f, 0}));
        m->Apply();
        return m;
    }();
    return mesh;
}

}  // namespace

void AddBasePieces(TrackPieceSet& set) {
    const float L = Var::tileLength;
    // Open water also carries the Jump type; its zero buffers set it apart from the ramp pieces.
    set.flatPiece = MakeTrackPiece("WaterPiece_Flat", {PT::Jump, 0, true}, [L](TrackScript& p) {
        AddWater(p, L);
        AddLaneRopes(p, L);
        SetEnd(p, L);
        // Every flat stretch carries one coin line, in one of three lanes.
        GameObject* lines = AddGroup(p, "CoinLines");
        // All three rows are built into the tree under this group, and the list names them as the
        // candidates to choose from.
        auto* pick = lines->AddComponent<SpawnRandomObjects>();
        for (const float x : {-4.0f, 0.0f, 4.0f})
            pick->prefabList.emplace_back(AddCoinRow(p, {x, 0.8f, 6.0f}, 5, 4.0f, lines));
    });

    set.simpleJump = MakeTrackPiece("WaterPiece_SimpleJump", {PT::Jump, 2, true}, [L](TrackScript& p) {
        AddWater(p, L);
        AddLaneRopes(p, L);
        SetEnd(p, L);
        // The coin arc below is placed 9 units beyond the ramp (19 - 10), so moving the ramp means
        // moving the arc as well.
        AddRamp(p, RampSpawner::Type::Small, {0, 0, 10});
        AddCoinRow(p, {0, 0.8f, 1.0f}, 3, 3.0f);
        AddCoinArc(p, {0, 3.0f, 19.0f}, 7, 22.0f, 6.0f);
    });

    set.finishlinePiece =
        MakeTrackPiece("WaterPiece_Finishline", {PT::Finishline, 0, true}, [L](TrackScript& p) {
            AddWater(p, L);
            AddLaneRopes(p, L);
            SetEnd(p, L);
            GameObject* line = GameObject::Create("FinishLine", p.gameObject());
            line->transform().setLocalPosition({0, 0, L * 0.5f});
            line->isStatic = true;
            line->AddComponent<MeshFilter>()->sharedMesh = FinishArchMesh();
            line->AddComponent<MeshRenderer>()->setSharedMaterial(PaintMaterial());
            line->AddComponent<FinishLine>();
            // The arch is drawn by the parent, while each pylon is a child of its own so that it
            // can carry its own layer, tag and collider. A box 8 high centred at 4 covers y = 0 to
            // 8, just past the top of the striped stack.
            for (const float side : {-1.0f, 1.0f}) {
                GameObject* pylon = GameObject::Create("Pylon", line);
                pylon->layer = kTrackLayer;
                pylon->tag = "trackSide";
                pylon->transform().setLocalPosition({side * (kLaneHalfWidth + 1.2f), 4.0f, 0});
                pylon->AddComponent<BoxCollider>()->setSize({1.6f, 8.0f, 1.6f});
            }
            AddMysteryBoxSpot(p, {0, 1.0f, L * 0.8f});
        });
}

}  // namespace content::pieces_detail
