#pragma once
// The coin counter that rides above the player's boat on screen after a pickup; the HUD makes and
// labels it, and it ends like any effect.

#include <functional>

#include "camera/GameEffect.h"

namespace engine {
class Animator;
class TextMesh;
}  // namespace engine
class WorldToCanvasRect;

class CoinAddEffect : public GameEffect {
  public:
    // The player's boat. The boat code sits above the effects, so it hands itself in here; while
    // this is empty or gives null the counter stays where it is.
    static inline std::function<engine::Transform*()> playerBoat;

    engine::Animator* anim = nullptr;  // trigger "Disappear"
    WorldToCanvasRect* worldToCanvasRect = nullptr;
    engine::TextMesh* text = nullptr;

    void FixedUpdate() override;
};
