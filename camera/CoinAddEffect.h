#pragma once
// The coin counter that rides above the player's boat on screen after a pickup; the HUD makes and
// labels it, and it ends like any effect. The boat is the one the game camera follows; while there
// is none the counter stays where it is.

#include "camera/GameEffect.h"

namespace engine {
class Animator;
class TextMesh;
}  // namespace engine
class WorldToCanvasRect;

class CoinAddEffect : public GameEffect {
  public:
    engine::Animator* anim = nullptr;  // trigger "Disappear"
    WorldToCanvasRect* worldToCanvasRect = nullptr;
    engine::TextMesh* text = nullptr;

    void FixedUpdate() override;
};
