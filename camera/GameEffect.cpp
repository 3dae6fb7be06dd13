/*
 * Counts an effect's age from each enable and ends it through Kill once the lifetime is reached;
 * tinting writes the start colour of the listed particle systems and skips null entries.
 */
#include "camera/GameEffect.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/ParticleSystem.h"

// Runs again when a disabled effect is reactivated, so each reuse gets its full lifetime.
void GameEffect::OnEnable() {
    time = 0.0f;
}

void GameEffect::Update() {
    if (destroy != DestroyType::AfterTime) return;
    time += useUnscaledTime ? engine::Time::unscaledDeltaTime() : engine::Time::deltaTime();
    if (time >= lifetime) Kill();
}

void GameEffect::Kill() {
    time = 0.0f;
    if (destroyMethod == DestroyMethod::Destroy)
        engine::Object::Destroy(gameObject());
    else
        gameObject()->SetActive(false);
}

void GameEffect::SetParticleColor(const ParticleGradient& gradient) {
    // color() is the gradient's second colour, so color1 never reaches the particles.
    SetParticleColor(gradient.color());
}

void GameEffect::SetParticleColor(engine::Color col) {
    for (engine::ParticleSystem* ps : particleSystems)
        if (ps) ps->startColor = col;
}

void GameEffect::SetParticleColor(engine::Color col, int partId) {
    if (partId < 0 || partId >= static_cast<int>(particleSystems.size())) {
        engine::Log::Warning("GameEffect ", name(), ": no particle system ", partId, " to tint");
        return;
    }
    if (particleSystems[partId]) particleSystems[partId]->startColor = col;
}
