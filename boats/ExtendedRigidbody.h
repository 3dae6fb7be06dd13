#pragma once
// Impact feedback for loose physics objects (crates, buoys, debris): a sound, an effect and a haptic
// chosen by how hard the object was hit.

#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/ObjectTemplate.h"

namespace engine {
class Collider;
class Rigidbody;
struct Collision;
}  // namespace engine

class ExtendedRigidbody : public engine::Component {
  public:
    enum class ImpactVibration : int { None = 0, Small = 1, Medium = 2, Large = 3 };

    struct CollisionFeedback {
        std::string Name;                                // editor label
        float minImpact = 0.0f;                          // relative speed, units per second, exclusive
        float maxImpact = 5.0f;                          // exclusive; both bounds <= 0 match every impact
        std::vector<engine::AudioClipPtr> sounds;        // one is drawn at random
        float volume = 1.0f;                             // volume per unit of impact speed
        float randomPitch = 0.0f;                        // pitch is 1 +- up to this
        std::vector<engine::TemplatePtr> effectPrefabs;  // roots carry a GameEffect; one is drawn
        bool alignEffectToSurface = false;
        ImpactVibration vibrationType = ImpactVibration::None;
    };

    bool sleeping = false;                         // put the body to sleep when created
    float maxAngularVelocity = 60.0f;              // radians per second
    std::vector<CollisionFeedback> collisionSets;  // tried in order; the first match is used
    engine::Rigidbody* body = nullptr;
    engine::Collider* coll = nullptr;

    static bool ImpactForceWithinRange(const CollisionFeedback& feedback, float force);

    void Awake() override;
    void OnCollisionEnter(const engine::Collision& collision) override;
};
