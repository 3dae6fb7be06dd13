#pragma once
// Keeps an interface element over a point of the world: after every per-frame update it puts `rect`
// on the canvas where its target appears on screen.
//
// Canvas coordinates here are canvas units with the origin at the canvas centre, x right, y up;
// `canvasRect` is the canvas's size in those units (its reference resolution). The element's
// position is written as the x and y of `rect`'s local position.

#include "engine/core/Component.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"

namespace engine {
class Camera;
}

class WorldToCanvasRect : public engine::Component {
  public:
    enum class FollowType : int { Transform = 0, Vector3 = 1 };

    FollowType followType = FollowType::Transform;
    engine::Vector2 canvasRect{1080.0f, 1920.0f};  // canvas size, canvas units
    engine::Transform* transformTarget = nullptr;
    engine::Vector3 vectorTarget{};
    engine::Transform* rect = nullptr;     // the element moved; this object's own when unset
    bool clamp = false;                    // keep the element inside the canvas
    engine::Camera* viewCamera = nullptr;  // the main camera when unset

    // Where the target appears on the canvas now; false (and `out` untouched) without a camera or
    // a target.
    bool CanvasPosition(engine::Vector2& out) const;
    void LateUpdate() override;
};
