#pragma once
// Small helpers the boat's step and contact code share.

#include <optional>

#include "audio/GameSound.h"
#include "camera/LevelColors.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/LayerMask.h"

namespace pawn_detail {

struct HullSize {
    float radius = 0.5f;  // world units
    float height = 2.0f;  // end to end, caps included
};

// A boat without a capsule still gets a sensible hull rather than a zero-size one that would sink
// it through every surface.
inline HullSize HullOf(const engine::CapsuleCollider* capsule) {
    if (!capsule) return {};
    return {capsule->radius(), capsule->height()};
}

// The audio source a GameSound drives: its own reference, else the one on its object.
inline engine::AudioSource* SourceOf(GameSound& sound) {
    if (engine::AudioSource* s = sound.source.get()) return s;
    return sound.GetComponent<engine::AudioSource>();
}

// A played clip's distance at which it starts to fade; nothing for a clip that did not play.
inline void SetMinDistance(const engine::Ref<GameSound>& sound, float minDistance) {
    if (GameSound* s = sound.get())
        if (engine::AudioSource* src = SourceOf(*s)) src->minDistance = minDistance;
}

// Without a GameLogic (a bare test scene) a boat probes every layer but its own, so its rays never
// stop on its own hull.
inline int ProbeMask(int configured, bool haveLogic, int ownLayer) {
    return haveLogic ? configured : ~engine::LayerMask::LayerBit(ownLayer);
}

// The current level's spray colours, or none while no track has set them.
inline std::optional<ParticleGradient> LevelGradient() {
    return LevelColors::Current();
}

}  // namespace pawn_detail
