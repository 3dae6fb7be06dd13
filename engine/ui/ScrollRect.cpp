/*
 * Moves a content rectangle inside a viewport by drag, glide, elastic spring or snap. Drag events
 * write the content's position at once, measured from start points stored when the drag began;
 * LateUpdate estimates velocity during a drag and afterwards runs either the snap or the glide.
 * Extents puts both rectangles in the viewport's space, Offset turns them into the correction that
 * brings the content back in bounds, and moves go through SetContent, which notifies listeners.
 * Axis 0 is x and axis 1 is y, growing upwards, so vertical positions are measured from the
 * maximum edge.
 */
#include "engine/ui/ScrollRect.h"

#include <cmath>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"

namespace engine {

namespace {
// Pulling past an end by `over` moves the content less and less: never more than the view's size.
float RubberDelta(float over, float viewSize) {
    // An empty view would divide by zero below. With a view of 400, an overshoot of 100 gives
    // about 48, and the sign of `over` is kept.
    if (viewSize <= 0.0f) return 0.0f;
    return (1.0f - 1.0f / (std::fabs(over) * 0.55f / viewSize + 1.0f)) * viewSize * Mathf::Sign(over);
}
float& Axis(Vector2& v, int axis) {
    return axis == 0 ? v.x : v.y;
}
float Axis(const Vector2& v, int axis) {
    return axis == 0 ? v.x : v.y;
}
}  // namespace

// May be null when neither is present, so callers check it.
RectTransform* ScrollRect::view() const {
    return viewport ? viewport.get() : GetComponent<RectTransform>();
}

bool ScrollRect::AcceptsPointer() const {
    return CanvasGroup::EffectiveInteractable(gameObject());
}

bool ScrollRect::Extents(int axis, float& cMin, float& cMax, float& vMin, float& vMax) const {
    RectTransform* v = view();
    if (!content || !v) return false;
    Rect vr = v->rect();
    vMin = Axis(vr.min(), axis);
    vMax = Axis(vr.max(), axis);
    // Into the viewport's space through the canvas, so content may sit deeper than a direct child.
    Affine2 toView = v->localToCanvas().Inverse() * content->localToCanvas();
    Rect cr = content->rect();
    // Only two opposite corners are mapped. A negative scale can swap them, hence the min and max
    // below.
    float a = Axis(toView.Apply(cr.min()), axis), b = Axis(toView.Apply(cr.max()), axis);
    cMin = std::min(a, b);
    cMax = std::max(a, b);
    return true;
}

float ScrollRect::Offset(int axis, float d) const {
    float cMin, cMax, vMin, vMax;
    if (!Extents(axis, cMin, cMax, vMin, vMax)) return 0.0f;
    cMin += d;
    cMax += d;
    // Content smaller than the view rests against its left (top) edge.
    if (cMax - cMin <= vMax - vMin) return axis == 0 ? vMin - cMin : vMax - cMax;
    // The result is a signed correction: with a view of 0..400, content at 10..1010 gives -10, and
    // content at -700..300 gives +100.
    if (cMin > vMin) return vMin - cMin;
    if (cMax < vMax) return vMax - cMax;
    return 0.0f;
}

float ScrollRect::horizontalNormalizedPosition() const {
    float cMin, cMax, vMin, vMax;
    if (!Extents(0, cMin, cMax, vMin, vMax)) return 0.0f;
    float hidden = (cMax - cMin) - (vMax - vMin);
    // Content that fits has nothing hidden, and dividing by that would be meaningless. Otherwise,
    // a view of 0..400 over content at -150..850 hides 600 and reads 150 / 600 = 0.25.
    if (hidden <= 0.0f) return 0.0f;
    return (vMin - cMin) / hidden;
}

void ScrollRect::SetHorizontalNormalizedPosition(float t) {
    float cMin, cMax, vMin, vMax;
    if (!Extents(0, cMin, cMax, vMin, vMax)) return;
    float hidden = std::max(0.0f, (cMax - cMin) - (vMax - vMin));
    float wantMin = vMin - Mathf::Clamp01(t) * hidden;
    // The shift is measured in the viewport's space but added to anchoredPosition as is, so
    // content and viewport must share scale and orientation.
    SetContent(0, content->anchoredPosition.x + (wantMin - cMin));
    velocity_ = {};
    snapping_ = false;
}

float ScrollRect::verticalNormalizedPosition() const {
    float cMin, cMax, vMin, vMax;
    if (!Extents(1, cMin, cMax, vMin, vMax)) return 0.0f;
    float hidden = (cMax - cMin) - (vMax - vMin);
    if (hidden <= 0.0f) return 0.0f;
    // Counted from the top edges: content reaching up to 700 over a view ending at 400, with 600
    // hidden, reads 0.5.
    return (cMax - vMax) / hidden;
}

void ScrollRect::SetVerticalNormalizedPosition(float t) {
    float cMin, cMax, vMin, vMax;
    if (!Extents(1, cMin, cMax, vMin, vMax)) return;
    float hidden = std::max(0.0f, (cMax - cMin) - (vMax - vMin));
    float wantMax = vMax + Mathf::Clamp01(t) * hidden;
    SetContent(1, content->anchoredPosition.y + (wantMax - cMax));
    velocity_ = {};
    snapping_ = false;
}

void ScrollRect::SetContent(int axis, float v) {
    // An unchanged position returns early, so listeners hear only real moves. The event fires
    // after the write and once per axis, so a diagonal drag can fire it twice.
    if (!content || Axis(content->anchoredPosition, axis) == v) return;
    Axis(content->anchoredPosition, axis) = v;
    onValueChanged.Invoke({horizontalNormalizedPosition(), verticalNormalizedPosition()});
}

// False means there is no view or canvas, not that the pointer is outside: a drag goes on past the
// viewport's edge.
bool ScrollRect::PointerInView(Vector2 screen, Vector2& local) const {
    RectTransform* v = view();
    Canvas* canvas = v ? v->canvas() : nullptr;
    if (!canvas) return false;
    local = v->CanvasToLocal(canvas->ScreenToCanvas(screen));
    return true;
}

void ScrollRect::OnBeginDrag(const PointerEventData& e) {
    // PointerInView comes last because it writes pointerStart_, which must not change when the
    // drag is refused.
    if (!content || !(horizontal || vertical) || !PointerInView(e.position, pointerStart_)) return;
    dragging_ = true;
    snapping_ = false;
    velocity_ = {};
    contentStart_ = content->anchoredPosition;
}

void ScrollRect::OnDrag(const PointerEventData& e) {
    Vector2 local;
    if (!dragging_ || !content || !PointerInView(e.position, local)) return;
    for (int axis = 0; axis < 2; ++axis) {
        if (!Scrolls(axis)) continue;
        // Worked out from the drag's start rather than added up event by event, so errors do not
        // build up and the content stays under the pointer.
        float p = Axis(contentStart_, axis) + (Axis(local, axis) - Axis(pointerStart_, axis));
        // Offset expects a displacement from where the content is now, not a position, hence the
        // subtraction.
        float over = Offset(axis, p - Axis(content->anchoredPosition, axis));
        if (movementType == MovementType::Elastic && over != 0.0f) {
            float cMin, cMax, vMin, vMax;
            Extents(axis, cMin, cMax, vMin, vMax);
            // Stop at the end, then let through only the rubber-band share of the overshoot.
            p += over - RubberDelta(over, vMax - vMin);
        } else if (movementType == MovementType::Clamped) {
            p += over;
        }
        SetContent(axis, p);
    }
}

void ScrollRect::OnEndDrag(const PointerEventData&) {
    dragging_ = false;
    // Without snap the velocity is left as it is, and LateUpdate carries on the glide from it.
    if (!snap || !content) return;
    // Where the glide would come to rest, so a flick carries on to a later child.
    float k = -std::log(std::clamp(decelerationRate, 0.001f, 0.999f));
    // Speed falls as rate^t, so the distance still to go is velocity / -ln(rate). At 0.135 k is
    // about 2, and a flick of 1000 units per second travels some 500 more. The clamp above keeps k
    // finite and above zero.
    Vector2 rest = content->anchoredPosition;
    if (inertia)
        for (int axis = 0; axis < 2; ++axis)
            if (Scrolls(axis)) Axis(rest, axis) += Axis(velocity_, axis) / k;
    // When both axes scroll, the horizontal one picks the child.
    int axis = horizontal ? 0 : 1;
    int index = NearestSnap(axis, Axis(rest, axis));
    if (index >= 0) SnapTo(index, true);
}

// Needs content to be set; callers check. The index counts only active children with a
// RectTransform, so hiding one shifts those after it. The filter must match the counts in
// NearestSnap and SnapTo.
float ScrollRect::SnapPosition(int axis, int index) const {
    float cur = Axis(content->anchoredPosition, axis);
    RectTransform* v = view();
    std::vector<RectTransform*> kids;
    for (Transform* t : content->transform().children())
        if (t->gameObject()->activeSelf())
            if (auto* rt = t->gameObject()->GetComponent<RectTransform>()) kids.push_back(rt);
    if (kids.empty() || !v) return cur;
    index = std::clamp(index, 0, static_cast<int>(kids.size()) - 1);
    Affine2 toView = v->localToCanvas().Inverse() * kids[index]->localToCanvas();
    Rect r = kids[index]->rect();
    float a = Axis(toView.Apply(r.min()), axis), b = Axis(toView.Apply(r.max()), axis);
    float lo = std::min(a, b), hi = std::max(a, b);
    Rect vr = v->rect();
    float vLo = Axis(vr.min(), axis), vHi = Axis(vr.max(), axis);
    // The same fraction is taken along child and view, then the two points are brought together.
    // At 0.5, a child at 500..700 in a view of 0..400 has points 600 and 200, so the content moves
    // by -400.
    float childPoint = axis == 0 ? lo + snapAlign * (hi - lo) : hi - snapAlign * (hi - lo);
    float viewPoint = axis == 0 ? vLo + snapAlign * (vHi - vLo) : vHi - snapAlign * (vHi - vLo);
    float want = cur + (viewPoint - childPoint);
    // Never a place the elastic ends would pull it back from.
    return want + Offset(axis, want - cur);
}

int ScrollRect::NearestSnap(int axis, float contentPos) const {
    if (!content) return -1;
    int n = 0;
    for (Transform* t : content->transform().children())
        if (t->gameObject()->activeSelf() && t->gameObject()->GetComponent<RectTransform>()) ++n;
    int best = -1;
    float bestD = 1e30f;
    for (int i = 0; i < n; ++i) {
        float d = std::fabs(SnapPosition(axis, i) - contentPos);
        // The small margin lets the lower index win a tie, as when several children near an end
        // are held to the same position by the bounds.
        if (d < bestD - 1e-3f) {
            bestD = d;
            best = i;
        }
    }
    return best;
}

int ScrollRect::nearestSnapIndex() const {
    if (!content) return -1;
    int axis = horizontal ? 0 : 1;
    return NearestSnap(axis, Axis(content->anchoredPosition, axis));
}

void ScrollRect::SnapTo(int index, bool animate) {
    if (!content) return;
    int n = 0;
    for (Transform* t : content->transform().children())
        if (t->gameObject()->activeSelf() && t->gameObject()->GetComponent<RectTransform>()) ++n;
    if (n == 0) return;
    snapTarget_ = std::clamp(index, 0, n - 1);
    if (animate) {
        // LateUpdate does the moving and fires onSnapped on arrival. The velocity is kept, so a
        // flick flows into the snap.
        snapping_ = true;
        return;
    }
    for (int axis = 0; axis < 2; ++axis)
        if (Scrolls(axis)) SetContent(axis, SnapPosition(axis, snapTarget_));
    velocity_ = {};
    snapping_ = false;
    snapped_ = snapTarget_;
    onSnapped.Invoke(snapped_);
}

void ScrollRect::StepAxis(int axis, float dt) {
    float x = Axis(content->anchoredPosition, axis);
    // A reference into velocity_, so changes here carry over to the next frame.
    float& vel = Axis(velocity_, axis);
    float over = Offset(axis, 0.0f);
    if (over != 0.0f && movementType == MovementType::Elastic) {
        float v = vel;
        // x + over is the nearest resting place, so the spring aims at the end itself.
        x = Mathf::SmoothDamp(x, x + over, v, elasticity, dt);
        vel = std::fabs(v) < 1.0f ? 0.0f : v;
        // Close enough to rest: snap, so the content comes to a true stop at its end.
        if (std::fabs(Offset(axis, x - Axis(content->anchoredPosition, axis))) < 0.01f) {
            x += Offset(axis, x - Axis(content->anchoredPosition, axis));
            vel = 0.0f;
        }
    } else if (inertia && vel != 0.0f) {
        // Raising the rate to dt makes the slowdown independent of frame rate: two half steps
        // leave the same speed as one whole step.
        vel *= std::pow(Mathf::Clamp01(decelerationRate), dt);
        if (std::fabs(vel) < 1.0f) vel = 0.0f;
        x += vel * dt;
    } else {
        vel = 0.0f;
    }
    if (movementType == MovementType::Clamped) {
        float back = Offset(axis, x - Axis(content->anchoredPosition, axis));
        if (back != 0.0f) vel = 0.0f;  // hit an end: no bouncing on a clamped strip
        x += back;
    }
    SetContent(axis, x);
}

void ScrollRect::LateUpdate() {
    if (!content) return;
    float dt = Time::unscaledDeltaTime();
    // Also guards the division by dt below.
    if (dt <= 0.0f) return;
    if (dragging_) {
        if (inertia && hasPrev_) {
            Vector2 now = (content->anchoredPosition - prev_) * (1.0f / dt);
            // Blends towards the latest speed, by about a sixth per frame at 60 frames per second,
            // so one jerky frame counts little and holding still before release lets the speed
            // fade.
            velocity_ = velocity_ + (now - velocity_) * Mathf::Clamp01(dt * 10.0f);
        }
    } else if (snapping_) {
        bool settled = true;
        for (int axis = 0; axis < 2; ++axis) {
            if (!Scrolls(axis)) continue;
            // Recomputed each frame, so the snap follows children that move or resize meanwhile.
            float target = SnapPosition(axis, snapTarget_);
            float x = Axis(content->anchoredPosition, axis), v = Axis(velocity_, axis);
            x = Mathf::SmoothDamp(x, target, v, snapTime, dt);
            if (std::fabs(x - target) < 0.5f && std::fabs(v) < 20.0f) {
                x = target;
                v = 0.0f;
            } else {
                settled = false;
            }
            Axis(velocity_, axis) = v;
            SetContent(axis, x);
        }
        if (settled) {
            // State is final before the event fires, so a listener may call SnapTo again without
            // being overwritten.
            snapping_ = false;
            velocity_ = {};
            snapped_ = snapTarget_;
            onSnapped.Invoke(snapped_);
        }
    } else {
        for (int axis = 0; axis < 2; ++axis)
            if (Scrolls(axis)) StepAxis(axis, dt);
        // A glide that has all but stopped between two children settles onto the nearer.
        if (snap && velocity_.magnitude() < snapSpeed) {
            int axis = horizontal ? 0 : 1;
            int i = NearestSnap(axis, Axis(content->anchoredPosition, axis));
            // Content already within half a unit is left alone; otherwise a resting strip would
            // snap again and fire onSnapped over and over.
            if (i >= 0 && std::fabs(SnapPosition(axis, i) - Axis(content->anchoredPosition, axis)) > 0.5f) {
                snapTarget_ = i;
                snapping_ = true;
            }
        }
    }
    // Kept up outside drags too, so the first frame of a drag measures from a recent position.
    prev_ = content->anchoredPosition;
    hasPrev_ = true;
}

}  // namespace engine
