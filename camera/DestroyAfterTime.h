#pragma once
// Destroys its object once `time` seconds have passed, for anything that should not outlive a moment.

#include "engine/core/Component.h"

class DestroyAfterTime : public engine::Component {
  public:
    float time = 1.0f;  // seconds
    bool useUnscaledTime = false;

    float elapsed() const { return t; }
    void Update() override;

  private:
    float t = 0.0f;
};
