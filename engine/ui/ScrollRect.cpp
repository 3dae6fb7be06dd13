#include "engine/ui/ScrollRect.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"

namespace engine {

namespace {
// Pulling past an end by `over` moves the content less and less: never more than the view's size.
float RubberDelta(float over, float viewSize) {
    if (viewSize <= 0.0f) return 0.0f;
    return (1.0f - 1.0f / (std::fabs(over) * 0.55f / viewSize + 1.0f)) * viewSize * Mathf::Sign(over);
}
}  // namespace

RectTransform* ScrollRect::view() const {
    return viewport ? viewport.get() : GetComponent<RectTransform>();
}

bool ScrollRect::AcceptsPointer() const {
    return CanvasGroup::EffectiveInteractable(gameObject());
}

bool ScrollRect::Extents(float& cMin, float& cMax, float& vMin, float& vMax) const {
    RectTransform* v = view();
    if (!content || !v) return false;
    Rect vr = v->rect();
    vMin = vr.xMin();
    vMax = vr.xMax();
    // Into the viewport's space through the canvas, so content may sit deeper than a direct child.
    Affine2 toView = v->localToCanvas().Inverse() * content->localToCanvas();
    Rect cr = content->rect();
    float a = toView.Apply(cr.min()).x, b = toView.Apply(cr.max()).x;
    cMin = std::min(a, b);
    cMax = std::max(a, b);
    return true;
}

float ScrollRect::Offset(float dx) const {
    float cMin, cMax, vMin, vMax;
    if (!Extents(cMin, cMax, vMin, vMax)) return 0.0f;
    cMin += dx;
    cMax += dx;
    // Content narrower than the view rests against its left edge.
    if (cMax - cMin <= vMax - vMin) return vMin - cMin;
    if (cMin > vMin) return vMin - cMin;
    if (cMax < vMax) return vMax - cMax;
    return 0.0f;
}

float ScrollRect::horizontalNormalizedPosition() const {
    float cMin, cMax, vMin, vMax;
    if (!Extents(cMin, cMax, vMin, vMax)) return 0.0f;
    float hidden = (cMax - cMin) - (vMax - vMin);
    if (hidden <= 0.0f) return 0.0f;
    return (vMin - cMin) / hidden;
}

void ScrollRect::SetHorizontalNormalizedPosition(float t) {
    float cMin, cMax, vMin, vMax;
    if (!Extents(cMin, cMax, vMin, vMax)) return;
    float hidden = std::max(0.0f, (cMax - cMin) - (vMax - vMin));
    float wantMin = vMin - Mathf::Clamp01(t) * hidden;
    SetContentX(content->anchoredPosition.x + (wantMin - cMin));
    velocity_ = {};
}

void ScrollRect::SetContentX(float x) {
    if (!content || content->anchoredPosition.x == x) return;
    content->anchoredPosition.x = x;
    onValueChanged.Invoke({horizontalNormalizedPosition(), 0.0f});
}

bool ScrollRect::PointerInView(Vector2 screen, Vector2& local) const {
    RectTransform* v = view();
    Canvas* canvas = v ? v->canvas() : nullptr;
    if (!canvas) return false;
    local = v->CanvasToLocal(canvas->ScreenToCanvas(screen));
    return true;
}

void ScrollRect::OnBeginDrag(const PointerEventData& e) {
    if (!content || !horizontal || !PointerInView(e.position, pointerStart_)) return;
    dragging_ = true;
    velocity_ = {};
    contentStartX_ = content->anchoredPosition.x;
}

void ScrollRect::OnDrag(const PointerEventData& e) {
    Vector2 local;
    if (!dragging_ || !content || !PointerInView(e.position, local)) return;
    float x = contentStartX_ + (local.x - pointerStart_.x);
    float over = Offset(x - content->anchoredPosition.x);
    if (movementType == MovementType::Elastic && over != 0.0f) {
        float cMin, cMax, vMin, vMax;
        Extents(cMin, cMax, vMin, vMax);
        // Stop at the end, then let through only the rubber-band share of the overshoot.
        x += over - RubberDelta(over, vMax - vMin);
    } else if (movementType == MovementType::Clamped) {
        x += over;
    }
    SetContentX(x);
}

void ScrollRect::LateUpdate() {
    if (!content) return;
    float dt = Time::unscaledDeltaTime();
    if (dt <= 0.0f) return;
    float x = content->anchoredPosition.x;
    if (!dragging_) {
        float over = Offset(0.0f);
        if (over != 0.0f && movementType == MovementType::Elastic) {
            float v = velocity_.x;
            x = Mathf::SmoothDamp(x, x + over, v, elasticity, dt);
            velocity_.x = std::fabs(v) < 1.0f ? 0.0f : v;
            // Close enough to rest: snap, so the strip comes to a true stop at its end.
            if (std::fabs(Offset(x - content->anchoredPosition.x)) < 0.01f) {
                x += Offset(x - content->anchoredPosition.x);
                velocity_.x = 0.0f;
            }
        } else if (inertia && velocity_.x != 0.0f) {
            velocity_.x *= std::pow(Mathf::Clamp01(decelerationRate), dt);
            if (std::fabs(velocity_.x) < 1.0f) velocity_.x = 0.0f;
            x += velocity_.x * dt;
        } else {
            velocity_.x = 0.0f;
        }
        if (movementType == MovementType::Clamped) {
            float back = Offset(x - content->anchoredPosition.x);
            if (back != 0.0f) velocity_.x = 0.0f;  // hit an end: no bouncing on a clamped strip
            x += back;
        }
        SetContentX(x);
    } else if (inertia && hasPrev_) {
        float now = (x - prevX_) / dt;
        velocity_.x = Mathf::LerpUnclamped(velocity_.x, now, Mathf::Clamp01(dt * 10.0f));
    }
    prevX_ = content->anchoredPosition.x;
    hasPrev_ = true;
}

}  // namespace engine
