#pragma once
// The line across the finish piece. Once the player's boat passes it during play the race is over:
// won in first place, lost otherwise. Bots crossing it end nothing.

#include "engine/core/Component.h"

class FinishLine : public engine::Component {
  public:
    engine::GameObject* passEffects = nullptr;  // shown by the scene's own bindings, not here
    bool passed = false;
    static inline float gameOverDelay = 1.25f;  // seconds between the crossing and the game-over screen

    void Awake() override;
    void Start() override;
    void LateUpdate() override;
    void OnDestroy() override;

    // Ends the race once; later calls do nothing.
    void Pass();
};
