#pragma once
// The start dock of a level: stays until the camera is a few units past it, then removes itself.

#include "engine/core/Component.h"

class WaterDock : public engine::Component {
  public:
    static constexpr float kPassMargin = 5.0f;  // world units the camera must be past the dock

    void LateUpdate() override;
};
