#pragma once
// A loosely hanging part (a flag, a lamp, a rope end) that follows its parent's turns with a lag.

#include "engine/core/Component.h"
#include "engine/core/Quaternion.h"

class JiggleObject : public engine::Component {
  public:
    float stiffness = 15.0f;  // per second; higher follows the parent faster (1..50)

    void Start() override;
    void FixedUpdate() override;

  private:
    engine::Quaternion rotation = engine::Quaternion::identity();  // the lagging world rotation
};
