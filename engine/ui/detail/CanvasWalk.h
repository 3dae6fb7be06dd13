#pragma once
// Depth-first walk of an interface tree in draw order, carrying what the canvas groups above each
// element add up to. Objects without a RectTransform, and inactive ones, end their branch.

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"

namespace engine::detail {

struct WalkState {
    Affine2 toCanvas;  // the element's own space into canvas units
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
};

template <class Fn>
void WalkTree(RectTransform& rt, WalkState state, Fn&& visit) {
    GameObject* go = rt.gameObject();
    if (!go->activeInHierarchy() || go->isDestroying()) return;
    for (CanvasGroup* g : go->GetComponents<CanvasGroup>()) {
        if (!g->enabled()) continue;
        state.alpha *= g->alpha < 0 ? 0 : (g->alpha > 1 ? 1 : g->alpha);
        state.interactable = state.interactable && g->interactable;
        state.blocksRaycasts = state.blocksRaycasts && g->blocksRaycasts;
    }
    visit(rt, state);
    for (Transform* child : go->transform().children()) {
        RectTransform* crt = child->gameObject()->GetComponent<RectTransform>();
        if (!crt) continue;
        WalkState cs = state;
        cs.toCanvas = state.toCanvas * crt->localToParent();
        WalkTree(*crt, cs, visit);
    }
}

}  // namespace engine::detail
