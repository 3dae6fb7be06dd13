#include "camera/FrontWaveEffect.h"

#include "engine/render/ParticleSystem.h"

void FrontWaveEffect::Start() {
    if (ParticleGradient::levelGradient)
        if (auto gradient = ParticleGradient::levelGradient()) SetParticleColor(*gradient);
    std::vector<engine::ParticleSystem*> all = particleSystems;
    all.insert(all.end(), {leftParticles, rightParticles, middleParticles});
    for (engine::ParticleSystem* ps : all)
        if (ps) {
            ps->rateOverTime = 0.0f;
            ps->rateOverTimeCurve = engine::AnimationCurve();
        }
}
