#pragma once
// Where the scenery measures "passed" and "far ahead" from: the game camera, else the main camera.

#include <optional>

#include "camera/GameCamera.h"
#include "core/The.h"
#include "engine/render/Camera.h"

namespace scenery_detail {

inline std::optional<float> ViewerZ() {
    if (GameCamera* gc = The::gameCamera.get()) return gc->transform().position().z;
    if (engine::Camera* c = engine::Camera::main()) return c->transform().position().z;
    return std::nullopt;
}

}  // namespace scenery_detail
