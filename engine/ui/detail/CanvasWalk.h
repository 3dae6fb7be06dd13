#pragma once
// Depth-first walk of an interface tree in draw order, carrying what the canvas groups above each
// element add up to. Objects without a RectTransform, and inactive ones, end their branch.

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"

namespace engine::detail {

struct WalkState {
    Affine2 toCanvas;  // the element's own space into canvas units
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool clipped = false;  // a RectMask above: clip holds its rectangle in canvas units
    Rect clip;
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
    if (go->GetComponent<RectMask>()) {
        Rect r = rt.rect();
        Vector2 a = state.toCanvas.Apply(r.min()), b = state.toCanvas.Apply(r.max());
        Rect mine{std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y)};
        if (state.clipped) {
            float x0 = std::max(mine.xMin(), state.clip.xMin()),
                  y0 = std::max(mine.yMin(), state.clip.yMin());
            float x1 = std::min(mine.xMax(), state.clip.xMax()),
                  y1 = std::min(mine.yMax(), state.clip.yMax());
            mine = {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
        }
        state.clip = mine;
        state.clipped = true;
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
