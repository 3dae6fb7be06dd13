#include "engine/anim/detail/AnimatorSystem.h"

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace engine::detail {

AnimatorSystem& AnimatorSystem::Get() {
    static AnimatorSystem system;
    static bool registered = (Engine::Get().AddSystem(&system), true);
    (void)registered;
    return system;
}

void AnimatorSystem::Add(Animator* animator) {
    animators_.emplace_back(animator);
}

void AnimatorSystem::AfterUpdate() {
    // Handlers may create animators while this runs; those join at the end and wait a frame.
    const size_t count = animators_.size();
    bool dead = false;
    for (size_t i = 0; i < count; ++i) {
        Animator* a = animators_[i].get();
        if (!a || a->isDestroying()) {
            dead = dead || !a;
            continue;
        }
        // isActiveAndEnabled, read in place: most animators in a race sit on closed screens.
        if (!a->enabled() || !a->gameObject()->activeInHierarchy()) continue;
        a->Evaluate(a->updateMode == AnimatorUpdateMode::UnscaledTime ? Time::unscaledDeltaTime()
                                                                      : Time::deltaTime());
    }
    if (dead) std::erase_if(animators_, [](const Ref<Animator>& r) { return !r; });
}

void AnimatorSystem::OnSceneUnloaded() {
    std::erase_if(animators_, [](const Ref<Animator>& r) { return !r; });
}

}  // namespace engine::detail
