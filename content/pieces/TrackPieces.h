#pragma once
// The track's piece templates: what the generator lays end to end (flat water, jumps, obstacle
// runs, the finish, the tutorial course), the ramps its markers turn into, the obstacle objects and
// the shores beside the track. Built once on first use; every template makes a fresh tree.

#include <array>
#include <memory>
#include <vector>

#include "content/Layers.h"
#include "engine/core/Color.h"
#include "engine/core/ObjectTemplate.h"
#include "track/TrackScript.h"
#include "track/levelData.h"

namespace engine {
class Material;
class Mesh;
}  // namespace engine

namespace content {

struct TrackPieceSet {
    TrackPiecePtr flatPiece;
    TrackPiecePtr finishlinePiece;  // carries the FinishLine
    TrackPiecePtr simpleJump;
    std::vector<TrackPiecePtr> jumpPieces;      // TrackScript::pieceType::Jump
    std::vector<TrackPiecePtr> obstaclePieces;  // TrackScript::pieceType::Obstacle
    // Pools unlocked by completed level cycles, 1..6 in order (GenerateTrack::bonusPieces).
    std::array<std::vector<TrackPiecePtr>, 6> bonusPieces;

    // Fixed tutorial course (GenerateTrack::TutorialPieces).
    TrackPiecePtr tutorialCoinsL, tutorialCoinsR;
    TrackPiecePtr tutorialPieceLeft, tutorialPieceRight;
    TrackPiecePtr tutorialJump, tutorialJump2, tutorialObstacle;

    engine::TemplatePtr smallRampPrefab;  // a JumpRamp
    engine::TemplatePtr bigRampPrefab;    // a JumpRamp

    // Environment pieces (shores with rising scenery); one per look, pick one per level.
    TrackPiecePtr greenShore, sandShore, candyShore, iceShore;
};

// All pieces, built on first call.
const TrackPieceSet& TrackPieces();

// A level's obstacle meshes and material in its own colours.
struct ObstacleLook {
    std::shared_ptr<engine::Mesh> barrel, bigBouy, pole, net, smallTriangleBouy, smallRoundBouy;
    std::shared_ptr<engine::Material> obstacleMaterial;

    // Gives a level these meshes and the material its obstacles take.
    void ApplyTo(levelData& level) const;
};
struct ObstaclePalette {
    engine::Color main = engine::Color::FromHex(0xe8483b);    // buoy bodies
    engine::Color accent = engine::Color::FromHex(0xf7f3e8);  // stripes and caps
    engine::Color wood = engine::Color::FromHex(0xa0612e);    // barrels, net floats
};
ObstacleLook MakeObstacleLook(const ObstaclePalette& palette);

// The pieces' layers (kWaterLayer, kTrackLayer) come from content/Layers.h.

}  // namespace content
