#include "engine/ui/EventSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/detail/CanvasWalk.h"

namespace engine {

namespace {

EventSystem* gCurrent = nullptr;

enum class Want { Press, Drag };

// The nearest enabled handler of that kind at or above go, as the component that carries it.
Component* FindHandler(GameObject* go, Want want) {
    for (Transform* t = go ? &go->transform() : nullptr; t; t = t->parent()) {
        for (auto& c : t->gameObject()->components()) {
            if (c->isDestroying() || !c->enabled()) continue;
            auto* h = dynamic_cast<PointerHandler*>(c.get());
            if (h && (want == Want::Press ? h->HandlesPress() : h->HandlesDrag())) return c.get();
        }
    }
    return nullptr;
}

PointerHandler* AsHandler(const Ref<Component>& r) {
    Component* c = r.get();
    if (!c || c->isDestroying() || !c->isActiveAndEnabled()) return nullptr;
    return dynamic_cast<PointerHandler*>(c);
}

// Whether the walk of RaycastAll could find `rt`'s rectangle under the point. The element's
// remembered geometry is made by the same steps as the walk's, from the same canvas scale; the
// rectangle is taken a hair wider all the same, as a "could" only spares the walk where the
// answer is plainly no.
bool MayContain(const RectTransform& rt, Vector2 screenPoint) {
    Canvas* canvas = rt.canvas();
    if (!canvas) return true;
    const Vector2 p = rt.CanvasToLocal(canvas->ScreenToCanvas(screenPoint));
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) return true;
    const Rect r = rt.rect();
    const float slack = 1e-3f + 1e-4f * std::max(std::fabs(r.width), std::fabs(r.height));
    return p.x >= r.xMin() - slack && p.x <= r.xMax() + slack && p.y >= r.yMin() - slack &&
           p.y <= r.yMax() + slack;
}

bool IsUnder(GameObject* hit, GameObject* owner) {
    return hit && owner && (hit == owner || hit->transform().IsChildOf(&owner->transform()));
}

}  // namespace

EventSystem* EventSystem::current() {
    return gCurrent;
}

// An object freed without ever being disabled (a reset) must not stay current.
EventSystem::~EventSystem() {
    if (gCurrent == this) gCurrent = nullptr;
}

void EventSystem::OnEnable() {
    if (gCurrent && gCurrent != this)
        Log::Warning("EventSystem: a second one was enabled; the newest takes over");
    gCurrent = this;
}

void EventSystem::OnDisable() {
    CancelPress();
    if (gCurrent == this) gCurrent = nullptr;
}

std::vector<RaycastResult> EventSystem::RaycastAll(Vector2 screenPoint) {
    std::vector<RaycastResult> out;
    auto canvases = Canvas::CanvasesInDrawOrder();
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
        Canvas* canvas = *it;
        RectTransform* root = canvas->rectTransform();
        Vector2 p = canvas->ScreenToCanvas(screenPoint);
        std::vector<RaycastResult> hits;
        detail::WalkState start = detail::StateAbove(*root);
        detail::WalkTree(*root, start, [&](RectTransform& rt, const detail::WalkState& st) {
            // Below a group that lets the pointer through, or a mask the point lies outside of,
            // nothing can be hit: the groups' flags and the masks only narrow further down.
            if (!st.blocksRaycasts) return detail::WalkOn::SkipChildren;
            if (st.clipped && !st.clip.Contains(p)) return detail::WalkOn::SkipChildren;
            bool hit = false;
            rt.gameObject()->ForEachComponent<Graphic>([&](Graphic* g) {
                if (hit || !g->enabled() || !g->raycastTarget) return;
                if (!st.rect.Contains(st.toCanvas.Inverse().Apply(p))) return;
                hits.push_back({rt.gameObject(), g, canvas});
                hit = true;
            });
            return detail::WalkOn::Children;
        });
        out.insert(out.end(), hits.rbegin(), hits.rend());
    }
    return out;
}

bool EventSystem::AnyRaycastTargetUnder(Vector2 screenPoint) {
    // Everything RaycastAll can find is an enabled raycast target on an active object: a graphic
    // switched on. The few of those whose rectangle could hold the point decide whether the walk,
    // with its groups, masks and canvases, is needed at all. Inside a build nothing has been
    // switched on yet, though the walk already sees it.
    bool could = Engine::Get().building();
    for (const Graphic* g : Graphic::switchedOn()) {
        if (could) break;
        if (!g->raycastTarget || g->isDestroying()) continue;
        const RectTransform* rt = g->rectTransform();
        could = rt && MayContain(*rt, screenPoint);
    }
    return could && !RaycastAll(screenPoint).empty();
}

std::optional<Vector2> EventSystem::ScreenPointOf(const RectTransform& rt) {
    Canvas* canvas = rt.canvas();
    if (!canvas || !rt.gameObject()->activeInHierarchy()) return std::nullopt;
    const Vector2 point = canvas->CanvasToScreen(rt.canvasRect().center());
    const Vector2 screen = Canvas::screenSize();
    if (point.x < 0 || point.y < 0 || point.x >= screen.x || point.y >= screen.y) return std::nullopt;
    const std::vector<RaycastResult> hits = RaycastAll(point);
    if (hits.empty()) return std::nullopt;
    for (const Transform* t = &hits.front().gameObject->transform(); t; t = t->parent())
        if (t->gameObject() == rt.gameObject()) return point;
    return std::nullopt;
}

bool EventSystem::IsPointerOverGameObject() {
    return AnyRaycastTargetUnder(Input::mousePosition());
}

GameObject* EventSystem::pressedGameObject() const {
    Component* c = press_.get();
    return c ? c->gameObject() : nullptr;
}

void EventSystem::Update() {
    Vector2 pos = Input::mousePosition();
    bool down = Input::GetMouseButtonDown(0), up = Input::GetMouseButtonUp(0);
    if (down) Press(pos);
    if (pressActive_ && pos != data_.position) Move(pos);
    if (pressActive_ && (up || !Input::GetMouseButton(0))) Release(pos);

    if (Input::GetKeyDown(KeyCode::Return) || Input::GetJoystickButtonDown(0)) {
        GameObject* sel = selected_.get();
        if (sel && sel->activeInHierarchy())
            if (auto* s = sel->GetComponent<Selectable>(); s && s->IsInteractable()) s->OnSubmit();
    }
    // Arrows move an existing focus only: during a race they steer, and must not wake a menu.
    struct Dir {
        KeyCode key;
        Vector2 v;
    };
    for (Dir d : {Dir{KeyCode::LeftArrow, {-1, 0}}, Dir{KeyCode::RightArrow, {1, 0}},
                  Dir{KeyCode::UpArrow, {0, 1}}, Dir{KeyCode::DownArrow, {0, -1}}})
        if (Input::GetKeyDown(d.key)) Navigate(d.v);
}

void EventSystem::Navigate(Vector2 dir) {
    GameObject* from = selected_.get();
    if (!from || !from->activeInHierarchy()) return;
    auto* fromRt = from->GetComponent<RectTransform>();
    Canvas* canvas = fromRt ? fromRt->canvas() : nullptr;
    if (!canvas) return;
    Vector2 origin = fromRt->canvasRect().center();
    // The nearest interactable widget on the same canvas roughly in that direction; sideways
    // distance counts double, so a widget straight ahead beats a closer one off to the side.
    GameObject* best = nullptr;
    float bestScore = 1e30f;
    for (Selectable* s : canvas->gameObject()->GetComponentsInChildren<Selectable>()) {
        if (s->gameObject() == from || !s->IsInteractable()) continue;
        auto* rt = s->GetComponent<RectTransform>();
        if (!rt) continue;
        Vector2 off = rt->canvasRect().center() - origin;
        float ahead = Vector2::Dot(off, dir);
        if (ahead <= 1e-3f) continue;
        float side = std::fabs(off.x * dir.y - off.y * dir.x);
        if (side >= ahead) continue;  // 45 degrees or more off: a grid's diagonal neighbour is not "that way"
        float score = ahead + side * 2.0f;
        if (score < bestScore) {
            bestScore = score;
            best = s->gameObject();
        }
    }
    if (best) selected_ = best;
}

void EventSystem::Press(Vector2 pos) {
    CancelPress();
    auto hits = RaycastAll(pos);
    GameObject* top = hits.empty() ? nullptr : hits.front().gameObject;
    data_ = {};
    data_.position = data_.pressPosition = pos;
    data_.hovered = top;
    pressActive_ = true;

    Component* press = FindHandler(top, Want::Press);
    Component* drag = FindHandler(top, Want::Drag);
    auto* ph = press ? dynamic_cast<PointerHandler*>(press) : nullptr;
    auto* dh = drag ? dynamic_cast<PointerHandler*>(drag) : nullptr;
    press_ = ph && ph->AcceptsPointer() ? press : nullptr;
    drag_ = dh && dh->AcceptsPointer() ? drag : nullptr;

    // Pressing empty space or a locked widget clears the focus, as players expect.
    selected_ = press_ && dynamic_cast<Selectable*>(press_.get()) ? press_->gameObject() : nullptr;
    if (auto* h = AsHandler(press_)) h->OnPointerDown(data_);
    if (auto* h = AsHandler(drag_)) h->OnInitializePotentialDrag(data_);
}

void EventSystem::Move(Vector2 pos) {
    data_.delta = pos - data_.position;
    data_.position = pos;
    PointerHandler* dh = AsHandler(drag_);
    if (!data_.dragging && dh && (pos - data_.pressPosition).magnitude() >= dragThreshold) {
        data_.dragging = true;
        dh->OnBeginDrag(data_);
        if (press_.get() != drag_.get()) {
            if (auto* ph = AsHandler(press_)) ph->OnPointerUp(data_);
            press_ = nullptr;
        }
    }
    if (data_.dragging && dh) dh->OnDrag(data_);
}

void EventSystem::Release(Vector2 pos) {
    data_.delta = pos - data_.position;
    data_.position = pos;
    auto hits = RaycastAll(pos);
    data_.hovered = hits.empty() ? nullptr : hits.front().gameObject;
    if (auto* ph = AsHandler(press_)) {
        ph->OnPointerUp(data_);
        if (IsUnder(data_.hovered, press_->gameObject())) ph->OnPointerClick(data_);
    }
    if (data_.dragging)
        if (auto* dh = AsHandler(drag_)) dh->OnEndDrag(data_);
    press_ = nullptr;
    drag_ = nullptr;
    data_.dragging = false;
    pressActive_ = false;
}

void EventSystem::CancelPress() {
    if (!pressActive_) return;
    if (auto* ph = AsHandler(press_)) ph->OnPointerUp(data_);
    if (data_.dragging)
        if (auto* dh = AsHandler(drag_)) dh->OnEndDrag(data_);
    press_ = nullptr;
    drag_ = nullptr;
    data_.dragging = false;
    pressActive_ = false;
}

}  // namespace engine
