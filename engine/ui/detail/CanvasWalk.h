#pragma once
// Depth-first walk of an interface tree in draw order, carrying what the canvas groups above each
// element add up to. Objects without a RectTransform, and inactive ones, end their branch; so does a
// nested canvas that draws apart (it is walked on its own, starting from StateAbove).
//
// The walk passes each element's rectangle down to its children, so an element's place costs one
// step from its parent's instead of a climb to the canvas: the pointer is tested against the whole
// interface on every physics step.

#include <algorithm>
#include <cmath>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"

namespace engine::detail {

struct WalkState {
    Affine2 toCanvas;  // the element's own space into canvas units
    Rect rect;         // the element's rect()
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool clipped = false;  // a RectMask above: clip holds its rectangle in canvas units
    Rect clip;
};

// What a visitor may answer; one that returns nothing always goes on.
enum class WalkOn { Children, SkipChildren, Stop };

// What the walk asks of an object's components, found in one pass over them. The four classes
// are final, so each is known by its type's address: no cast is asked of every component for
// every kind (the pointer is tested against the whole interface on every physics step).
struct Parts {
    RectTransform* rt = nullptr;  // the first, as GetComponent gives it
    Canvas* canvas = nullptr;
    bool groups = false;  // some CanvasGroup
    bool mask = false;    // some RectMask
};

inline Parts PartsOf(const GameObject& go) {
    Parts p;
    for (const auto& c : go.components()) {
        if (c->isDestroying()) continue;
        const std::type_info* type = &typeid(*c);
        if (type == &typeid(RectTransform)) {
            if (!p.rt) p.rt = static_cast<RectTransform*>(c.get());
        } else if (type == &typeid(Canvas)) {
            if (!p.canvas) p.canvas = static_cast<Canvas*>(c.get());
        } else if (type == &typeid(CanvasGroup)) {
            p.groups = true;
        } else if (type == &typeid(RectMask)) {
            p.mask = true;
        }
    }
    return p;
}

// Adds what rt's own canvas groups and mask contribute; state.toCanvas and state.rect must already
// be rt's, and `parts` its object's.
inline void Enter(RectTransform& rt, WalkState& state, const Parts& parts) {
    GameObject* go = rt.gameObject();
    if (parts.groups)
        go->ForEachComponent<CanvasGroup>([&](CanvasGroup* g) {
            if (!g->enabled()) return;
            state.alpha *= g->alpha < 0 ? 0 : (g->alpha > 1 ? 1 : g->alpha);
            state.interactable = state.interactable && g->interactable;
            state.blocksRaycasts = state.blocksRaycasts && g->blocksRaycasts;
        });
    if (parts.mask) {
        Rect r = state.rect;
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

inline void Enter(RectTransform& rt, WalkState& state) {
    Enter(rt, state, PartsOf(*rt.gameObject()));
}

inline bool DrawsApart(const Parts& parts) {
    Canvas* c = parts.canvas;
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
        state.rect = (*it)->rect();
        Enter(**it, state);
    }
    state.toCanvas = rt.localToCanvas();
    state.rect = rt.rect();
    return state;
}

namespace walk {
template <class Fn>
WalkOn Visit(Fn& visit, RectTransform& rt, const WalkState& state) {
    if constexpr (std::is_void_v<std::invoke_result_t<Fn&, RectTransform&, const WalkState&>>) {
        visit(rt, state);
        return WalkOn::Children;
    } else {
        return visit(rt, state);
    }
}

// False once a visitor said Stop.
template <class Fn>
bool Tree(RectTransform& rt, const Parts& parts, WalkState state, Fn& visit) {
    GameObject* go = rt.gameObject();
    if (!go->activeInHierarchy() || go->isDestroying()) return true;
    Enter(rt, state, parts);
    const WalkOn on = Visit(visit, rt, state);
    if (on == WalkOn::Stop) return false;
    if (on == WalkOn::SkipChildren) return true;
    for (Transform* child : go->transform().children()) {
        GameObject* cgo = child->gameObject();
        if (!cgo->activeInHierarchy() || cgo->isDestroying()) continue;
        const Parts cp = PartsOf(*cgo);
        RectTransform* crt = cp.rt;
        if (!crt || DrawsApart(cp)) continue;
        WalkState cs = state;
        cs.toCanvas = state.toCanvas * crt->LocalToParentWithin(state.rect);
        cs.rect = crt->RectWithin(state.rect);
        if (!Tree(*crt, cp, cs, visit)) return false;
    }
    return true;
}
}  // namespace walk

// `start` is StateAbove(rt) (or rt's state as a walk met it). The visitor gets each element and
// its state, in draw order, and may answer WalkOn to cut the walk short.
template <class Fn>
void WalkTree(RectTransform& rt, const WalkState& start, Fn&& visit) {
    walk::Tree(rt, PartsOf(*rt.gameObject()), start, visit);
}

}  // namespace engine::detail
