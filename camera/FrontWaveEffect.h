#pragma once
// The bow spray of a boat: three emitters the pawn places at the model's front points and whose
// emission it turns up while the boat cuts the water.

#include "camera/GameEffect.h"

class FrontWaveEffect : public GameEffect {
  public:
    engine::ParticleSystem* leftParticles = nullptr;
    engine::ParticleSystem* rightParticles = nullptr;
    engine::ParticleSystem* middleParticles = nullptr;

    // Takes the level's spray colour, then silences every emitter until the boat drives.
    void Start() override;
};
