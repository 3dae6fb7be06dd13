#pragma once
// Where the scenery measures "passed" from: the main camera, as the generator measures the track.
// None without a camera, so nothing is removed against a made-up position.

#include <optional>

#include "engine/render/Camera.h"

namespace scenery_detail {

inline std::optional<float> ViewerZ() {
    if (engine::Camera* c = engine::Camera::main()) return c->transform().position().z;
    return std::nullopt;
}

}  // namespace scenery_detail
