/*
 * Tints the spray when a level gradient exists, then zeroes the emission of each emitter that is
 * set.
 */
#include "camera/FrontWaveEffect.h"

#include "camera/LevelColors.h"
#include "engine/render/ParticleSystem.h"

void FrontWaveEffect::Start() {
    if (const std::optional<ParticleGradient> gradient = LevelColors::Current()) SetParticleColor(*gradient);
    std::vector<engine::ParticleSystem*> all = particleSystems;
    // Added to a local copy, so the effect's own list stays unchanged.
    all.insert(all.end(), {leftParticles, rightParticles, middleParticles});
    for (engine::ParticleSystem* ps : all)
        if (ps) {
            ps->rateOverTime = 0.0f;
            ps->rateOverTimeCurve = engine::AnimationCurve();
        }
}
