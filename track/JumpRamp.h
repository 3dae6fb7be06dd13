#pragma once
// A jump ramp laid by a track piece: throws each boat that runs onto it upwards once, by the boat's
// own speed and the ramp's size, carries a boat that stalls on it over the top, and leaves the track
// once the camera has passed its top end.

#include <memory>
#include <vector>

#include "boats/TrackContact.h"
#include "engine/core/Color.h"
#include "engine/core/Object.h"

namespace engine {
class MeshRenderer;
class Transform;
}  // namespace engine
class Pawn;

class JumpRamp : public JumpRampBase {
  public:
    // `direction` (from JumpRampBase): its forward is the launch direction; the ramp's own
    // transform when unset.

    // Launch strength, dimensionless (launch speed = boat speed x this). Replaced at start by half
    // the ramp's world height, so a bigger ramp throws higher.
    float pushMultiplier = 1.0f;
    // Shared launch factor of every ramp, dimensionless, >= 0 (1 = as built).
    static inline float jumpBoostMultiplier = 1.0f;
    // World units across the ramp (x); replaced at start by the renderer's world bounds.
    float width = 3.0f;
    // Top end of the ramp; the ramp goes once the camera is past it.
    engine::Transform* endPoint = nullptr;
    std::vector<engine::Ref<engine::MeshRenderer>> arrows;
    engine::Color arrowColor = engine::Color::white();

    // Speed below which a launched boat still on the ramp counts as stalled (units/s), and the
    // speed it is then carried at along the launch direction.
    static constexpr float kStallSpeed = 5.0f;

    void Start() override;
    void Update() override;
    // Launches `boat` (once per boat and ramp). The boat calls it on contact.
    void Use(Pawn& boat) override;

    // 1 for a launch at the ramp's middle down to 0.3 at 40 % of the width or further off it.
    static float CenterFactor(float rampX, float boatX, float width);
    // The launch direction: `direction`'s forward with y scaled by the ramp's local z scale and z
    // by its local x scale, normalised.
    engine::Vector3 LaunchDirection() const;
    bool HasUsed(const Pawn& boat) const;

  private:
    std::vector<engine::Ref<Pawn>> pawnsUsed;
};
