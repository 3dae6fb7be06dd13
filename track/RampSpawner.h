#pragma once
// A marker in a track-piece template that turns into one of the generator's jump ramps where it
// stands, then removes itself. Lets one ramp model serve every piece at any size and strength.

#include "engine/core/Component.h"

class RampSpawner : public engine::Component {
  public:
    enum class Type : int { Small = 0, Big = 1, Long = 2 };
    Type type = Type::Small;
    // Launch factor handed to the new ramp, dimensionless (> 0). The ramp recomputes its push from
    // its own size when it starts, so this only matters to code that reads the ramp before that.
    float power = 1.0f;

    void Awake() override;
};
