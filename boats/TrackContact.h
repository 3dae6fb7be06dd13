#pragma once
// What a boat reads of the track it races on, so boats/ needs no header of track/: the track's own
// classes derive from these (TrackScript from TrackPieceBase, TrackPieceCollider from
// TrackPieceColliderBase, JumpRamp from JumpRampBase, Obstacle from ObstacleBase, GenerateTrack from
// TrackLook), the same way Pawn derives from core's PawnBase.

#include <vector>

#include "camera/LevelColors.h"
#include "core/The.h"
#include "engine/core/Component.h"
#include "engine/core/ObjectTemplate.h"

namespace engine {
class Collider;
class Transform;
}  // namespace engine
class Pawn;

// The root of a track or scenery piece.
class TrackPieceBase : public engine::Component {
  public:
    bool isWater = false;  // its surface is water a boat floats on (and a wreck sinks in)
};

// Sits on a collider object of a piece whose root is elsewhere in the tree.
class TrackPieceColliderBase : public engine::Component {
  public:
    engine::Ref<TrackPieceBase> owner;
};

class JumpRampBase : public engine::Component {
  public:
    // The ramp's launch direction is this transform's forward; the ramp's own transform when empty.
    engine::Transform* direction = nullptr;
    // Launches the boat that drove onto the ramp.
    virtual void Use(Pawn& boat) = 0;
};

// On an obstacle's parent object: which way the obstacle shoves a boat that hits it.
class ObstacleBase : public engine::Component {
  public:
    enum class pushDir : int { left = 0, right = 1, defaultDir = 2 };
    pushDir dir = pushDir::defaultDir;
};

// The track generator's face to boats: the water colliders a wreck falls through, the tint of
// the current level's spray, the explosion of a wreck. Registers itself as `current` when it wakes;
// boats skip these steps while there is none.
class TrackLook : public engine::Component, public LevelColors {
  public:
    static inline engine::Ref<TrackLook> current;

    std::vector<engine::Ref<engine::Collider>> waterPieces;
    ParticleGradient particleGradient;
    engine::TemplatePtr explosionPrefab;

    // Also the effects' level colours (The::levelColors), so every effect tints from this one record.
    void Awake() override {
        current = this;
        The::levelColors.Register(*this);
    }
    std::optional<ParticleGradient> LevelGradient() const override { return particleGradient; }
};
