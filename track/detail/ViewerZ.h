#pragma once
// Where the scenery measures "passed" from: the main camera, as the generator measures the track.
// None without a camera, so nothing is removed against a made-up position.

#include <cstdint>
#include <optional>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"

namespace scenery_detail {

// The main camera's position, asked for by every coin, cloud and piece each step. Within a frame,
// while no pose anywhere has changed since it was last looked up, it is still what was found, and
// the camera search and the walk up its parents are spared.
inline std::optional<engine::Vector3> ViewerPosition() {
    static uint64_t change = UINT64_MAX;
    static int64_t frame = -1;
    static std::optional<engine::Vector3> at;
    if (change == engine::Transform::changeCount() && frame == engine::Time::frameCount()) return at;
    change = engine::Transform::changeCount();
    frame = engine::Time::frameCount();
    if (engine::Camera* c = engine::Camera::main())
        at = c->transform().position();
    else
        at.reset();
    return at;
}

inline std::optional<float> ViewerZ() {
    if (const std::optional<engine::Vector3> at = ViewerPosition()) return at->z;
    return std::nullopt;
}

}  // namespace scenery_detail
