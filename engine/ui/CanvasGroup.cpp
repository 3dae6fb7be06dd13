/*
 * Each query climbs from an object through its parents to the root and folds the enabled groups it
 * meets into one answer: alphas multiply, flags combine with AND. With no group on the way, or a
 * null object, the answer is 1 or true.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"

namespace engine {

namespace {
template <class Fn>
void ForEachGroup(const GameObject* go, Fn&& fn) {
    // Asked for every button on every frame, up the whole parent chain: no list per ancestor.
    for (const Transform* t = go ? &go->transform() : nullptr; t; t = t->parent())
        t->gameObject()->ForEachComponent<CanvasGroup>([&](CanvasGroup* g) {
            if (g->enabled()) fn(*g);
        });
}
}  // namespace

float CanvasGroup::EffectiveAlpha(const GameObject* go) {
    float a = 1.0f;
    // The field is public and may hold a value outside 0..1, so each factor is clamped; two groups
    // at 0.5 give 0.25.
    ForEachGroup(go, [&](const CanvasGroup& g) { a *= Mathf::Clamp01(g.alpha); });
    return a;
}

bool CanvasGroup::EffectiveInteractable(const GameObject* go) {
    bool on = true;
    ForEachGroup(go, [&](const CanvasGroup& g) { on = on && g.interactable; });
    return on;
}

bool CanvasGroup::EffectiveBlocksRaycasts(const GameObject* go) {
    bool on = true;
    ForEachGroup(go, [&](const CanvasGroup& g) { on = on && g.blocksRaycasts; });
    return on;
}

bool CanvasGroup::SetAnimatedFloat(std::string_view property, float value) {
    if (property != "alpha") return false;
    alpha = Mathf::Clamp01(value);
    return true;
}

std::optional<float> CanvasGroup::GetAnimatedFloat(std::string_view property) const {
    if (property == "alpha") return alpha;
    return std::nullopt;
}

}  // namespace engine
