#include "camera/WorldToCanvasRect.h"

#include <algorithm>

#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

bool WorldToCanvasRect::CanvasPosition(engine::Vector2& out) const {
    engine::Camera* cam = viewCamera ? viewCamera : engine::Camera::main();
    if (!cam) return false;
    engine::Vector3 world;
    if (followType == FollowType::Transform) {
        if (!transformTarget) return false;
        world = transformTarget->position();
    } else {
        world = vectorTarget;
    }
    engine::Vector3 vp = cam->WorldToViewportPoint(world);
    // A point behind the camera projects mirrored; turn it back so the element sits on the side the
    // target really is, pushed off the canvas.
    if (vp.z < 0.0f) {
        vp.x = 1.0f - vp.x;
        vp.y = 1.0f - vp.y;
    }
    // An element on a live canvas takes that canvas's size, which follows the window's shape.
    engine::Vector2 size = canvasRect;
    const engine::Transform& moved = rect ? *rect : transform();
    if (auto* rt = moved.gameObject()->GetComponent<engine::RectTransform>())
        if (engine::Canvas* canvas = rt->canvas()) size = canvas->canvasSize();
    engine::Vector2 p{(vp.x - 0.5f) * size.x, (vp.y - 0.5f) * size.y};
    if (clamp) {
        p.x = std::clamp(p.x, -0.5f * canvasRect.x, 0.5f * canvasRect.x);
        p.y = std::clamp(p.y, -0.5f * canvasRect.y, 0.5f * canvasRect.y);
    }
    out = p;
    return true;
}

void WorldToCanvasRect::LateUpdate() {
    engine::Vector2 p;
    if (!CanvasPosition(p)) return;
    engine::Transform& target = rect ? *rect : transform();
    // Interface elements are placed by their anchored position (from the centre of a full-canvas
    // parent); anything else by its local position.
    if (auto* rt = target.gameObject()->GetComponent<engine::RectTransform>()) {
        rt->anchoredPosition = p;
        return;
    }
    engine::Vector3 local = target.localPosition();
    target.setLocalPosition({p.x, p.y, local.z});
}
