#pragma once
// The sky behind the world (The::background): a background camera whose clear colour is the lower
// sky colour, and a gradient sprite tinted with the upper one. It also owns the change of a level's
// whole look, because the sky, the fog and the water colours always change together.

#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/tween/Tween.h"

namespace engine {
class Camera;
class SpriteRenderer;
}  // namespace engine

// The colours that make a level's look.
struct LevelLook {
    engine::Color skyTop{0, 0, 1, 1};     // gradient sprite
    engine::Color skyBottom{1, 1, 1, 1};  // background clear colour and fog
    engine::Color water{0, 0, 1, 1};      // "_WaterColor"
    engine::Color foam{0, 1, 1, 1};       // "_FoamColor"
    engine::Color shoreFoam{1, 1, 1, 1};  // "_ShoreFoamColor"
};

class Background : public engine::Component {
  public:
    static constexpr float kLookChangeSeconds = 1.2f;

    engine::Ref<engine::Camera> cam;
    engine::Ref<engine::SpriteRenderer> skyGradient;

    // Sets the whole look at once (a run's start).
    void SetLook(const LevelLook& look);
    // Six quadratic ease-out tweens from the current colours to `look` over `seconds`; a change
    // still running is cancelled first so two changes never fight over a colour.
    void TweenToLook(const LevelLook& look, float seconds = kLookChangeSeconds);
    // The look as it is now (missing camera or sprite read as the fog colour and white).
    LevelLook CurrentLook() const;

    void Awake() override;

  private:
    std::vector<engine::TweenId> running_;
};
