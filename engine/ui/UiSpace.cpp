#include "engine/ui/UiSpace.h"

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine {

std::optional<Vector2> WorldToCanvasPoint(const Camera& camera, const Vector3& world, const Canvas& canvas) {
    Vector3 s = camera.WorldToScreenPoint(world);
    if (s.z <= 0.0f) return std::nullopt;
    return canvas.ScreenToCanvas({s.x, s.y});
}

Vector2 CanvasToCanvasPoint(Vector2 point, const Canvas& from, const Canvas& to) {
    return to.ScreenToCanvas(from.CanvasToScreen(point));
}

Vector2 CanvasPositionOf(const RectTransform& rt) {
    return rt.localToCanvas().Apply({0.0f, 0.0f});
}

Vector2 AnchoredPositionAt(const RectTransform& rt, Vector2 canvasPoint) {
    // The pivot's place is (anchor reference point + anchoredPosition) in the parent's space, so
    // the answer is the point in the parent's space less the reference point of anchoredPosition 0.
    RectTransform* parent = rt.parentRectTransform();
    Vector2 inParent = parent ? parent->CanvasToLocal(canvasPoint) : canvasPoint;
    Rect pr = rt.parentRect();
    Vector2 lo = pr.min() + Vector2::Scale(rt.anchorMin, pr.size());
    Vector2 hi = pr.min() + Vector2::Scale(rt.anchorMax, pr.size());
    Vector2 ref = lo + Vector2::Scale(hi - lo, rt.pivot);
    return inParent - ref;
}

}  // namespace engine
