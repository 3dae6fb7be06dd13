#include "camera/WorldToCanvasRect.h"

#include <algorithm>

#include "engine/render/Camera.h"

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
    engine::Vector2 p{(vp.x - 0.5f) * canvasRect.x, (vp.y - 0.5f) * canvasRect.y};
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
    engine::Vector3 local = target.localPosition();
    target.setLocalPosition({p.x, p.y, local.z});
}
