#pragma once
// The current level's effect colours, as the effects and the boats' sprays tint from them. The track
// sits above the effects and registers its look as The::levelColors; while there is none (no track
// in the scene) effects keep their authored colours.

#include <optional>

#include "camera/ParticleGradient.h"

class LevelColors {
  public:
    virtual ~LevelColors() = default;

    // The level's spray colours, none while the level has not set them.
    virtual std::optional<ParticleGradient> LevelGradient() const = 0;

    // The registered colours, none without a track.
    static std::optional<ParticleGradient> Current();
};
