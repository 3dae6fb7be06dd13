#pragma once
// Depth-first walk of an interface tree in draw order, carrying what the canvas groups above each
// element add up to. Objects without a RectTransform, and inactive ones, end their branch; so does a
// nested canvas that draws apart (it is walked on its own, starting from StateAbove).

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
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

// Adds what rt's own canvas groups and mask contribute; state.toCanvas must already be rt's.
inline void Enter(RectTransform& rt, WalkState& state) {
    GameObject* go = rt.gameObject();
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
}

inline bool DrawsApart(GameObject* go) {
    Canvas* c = go->GetComponent<Canvas>();
    return c && c->enabled() && c->drawsApart();
}

// The state an element starts from: what every element above it adds up to.
inline WalkState StateAbove(RectTransform& rt) {
    std::vector<RectTransform*> chain;
    for (RectTransform* p = rt.parentRectTransform(); p; p = p->parentRectTransform())
        chain.push_back(p);
    WalkState state;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        state.toCanvas = (*it)->localToCanvas();
        Enter(**it, state);
    }
    state.toCanvas = rt.localToCanvas();
    return state;
}

template <class Fn>
void WalkTree(RectTransform& rt, WalkState state, Fn&& visit) {
    GameObject* go = rt.gameObject();
    if (!go->activeInHierarchy() || go->isDestroying()) return;
    Enter(rt, state);
    visit(rt, state);
    for (Transform* child : go->transform().children()) {
        RectTransform* crt = child->gameObject()->GetComponent<RectTransform>();
        if (!crt || DrawsApart(child->gameObject())) continue;
        WalkState cs = state;
        cs.toCanvas = state.toCanvas * crt->localToParent();
        WalkTree(*crt, cs, visit);
    }
}

}  // namespace engine::detail
