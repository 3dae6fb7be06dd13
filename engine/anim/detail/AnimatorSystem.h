#pragma once
// Runs every awake animator once per frame, after sequences (100) and tweens (110), so values a
// tween or sequence set this frame are visible to transitions and clips overwrite them last.

#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/core/Object.h"

namespace engine {
class Animator;
}

namespace engine::detail {

class AnimatorSystem final : public EngineSystem {
  public:
    static AnimatorSystem& Get();
    static constexpr int kOrder = 120;

    int order() const override { return kOrder; }
    void Add(Animator* animator);
    void AfterUpdate() override;
    void OnSceneUnloaded() override;

  private:
    AnimatorSystem() = default;
    std::vector<Ref<Animator>> animators_;
};

}  // namespace engine::detail
