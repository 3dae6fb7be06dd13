#pragma once
// Turns a collectible's graphics about its local y and lets it bob, so coins and boxes catch the
// eye. Purely visual: the item's pick-up reads the item's own position, never this one.

#include "engine/core/Component.h"
#include "engine/core/Quaternion.h"

namespace content::collectibles::detail {

class Spinner : public engine::Component {
  public:
    float degreesPerSecond = 180.0f;
    float bobHeight = 0.0f;  // world units, peak to rest
    float bobRate = 2.0f;    // bobs per second
    float phase = 0.0f;      // seconds; spreads neighbours out of step
    // Start angle per world unit along z, degrees: a row of coins twists like a ribbon instead of
    // turning edge-on all at once.
    float twistPerUnit = 0.0f;

    void Start() override;
    void Update() override;

  private:
    engine::Quaternion baseRotation_;
    float baseY_ = 0.0f;
    float time_ = 0.0f;
    float angle_ = 0.0f;  // degrees about y, 0..360
};

}  // namespace content::collectibles::detail
