#pragma once
// Fades and locks a whole subtree: alpha multiplies into every group below it, and a group that is
// not interactable (or does not block raycasts) makes its whole subtree so.

#include <optional>
#include <string_view>

#include "engine/anim/Animatable.h"
#include "engine/core/Component.h"

namespace engine {

class CanvasGroup final : public Component, public Animatable {
  public:
    float alpha = 1.0f;          // 0..1
    bool interactable = true;    // false: widgets below ignore presses and show their disabled look
    bool blocksRaycasts = true;  // false: the pointer passes through everything below

    // Product of the enabled groups' alpha from go up to the root.
    static float EffectiveAlpha(const GameObject* go);
    static bool EffectiveInteractable(const GameObject* go);
    static bool EffectiveBlocksRaycasts(const GameObject* go);

    // Animated property: "alpha".
    bool SetAnimatedFloat(std::string_view property, float value) override;
    std::optional<float> GetAnimatedFloat(std::string_view property) const override;
};

}  // namespace engine
