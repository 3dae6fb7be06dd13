#pragma once
// Base of every short-lived visual effect (bursts, smoke, spray, confetti, the coin counter). It ends
// itself after `lifetime` or when told, by destroying its object or by deactivating it for reuse, and
// tints its particle systems.

#include <vector>

#include "camera/ParticleGradient.h"
#include "engine/core/Color.h"
#include "engine/core/Component.h"

namespace engine {
class ParticleSystem;
class Renderer;
}  // namespace engine

class GameEffect : public engine::Component {
  public:
    enum class DestroyType : int { AfterTime = 0, Manually = 1 };
    enum class DestroyMethod : int { Destroy = 0, Disable = 1 };

    DestroyType destroy = DestroyType::AfterTime;
    DestroyMethod destroyMethod = DestroyMethod::Destroy;
    float lifetime = 1.0f;  // seconds, for AfterTime
    bool useUnscaledTime = false;
    std::vector<engine::Renderer*> renderers;
    std::vector<engine::ParticleSystem*> particleSystems;  // what tinting applies to
    engine::Transform* floor = nullptr;

    // Ends the effect now.
    virtual void Kill();
    void SetParticleColor(const ParticleGradient& gradient);
    void SetParticleColor(engine::Color col);
    // Only entry `partId`; an index outside the list is logged and ignored.
    void SetParticleColor(engine::Color col, int partId);

    float elapsed() const { return time; }

    void OnEnable() override;
    void Update() override;

  private:
    float time = 0.0f;  // seconds since (re-)enabled
};
