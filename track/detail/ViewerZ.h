#pragma once
// Where the scenery measures "passed" from: the main camera, as the generator measures the track.
// None without a camera, so nothing is removed against a made-up position.

#include <cstdint>
#include <optional>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"

namespace scenery_detail {

// A position read once and trusted again within the frame while no pose anywhere has changed
// since (and it is still asked about the same `key`): what every coin, cloud and piece asks each
// step, without each of them searching and walking up parents again.
struct PoseMemo {
    uint64_t change = UINT64_MAX;
    int64_t frame = -1;
    const void* key = nullptr;
    std::optional<engine::Vector3> at;

    template <class Read>
    const std::optional<engine::Vector3>& Get(const void* forKey, Read read) {
        if (change == engine::Transform::changeCount() && frame == engine::Time::frameCount() && key == forKey)
            return at;
        change = engine::Transform::changeCount();
        frame = engine::Time::frameCount();
        key = forKey;
        at = read();
        return at;
    }
};

// The main camera's position.
inline std::optional<engine::Vector3> ViewerPosition() {
    static PoseMemo memo;
    return memo.Get(nullptr, []() -> std::optional<engine::Vector3> {
        if (engine::Camera* c = engine::Camera::main()) return c->transform().position();
        return std::nullopt;
    });
}

inline std::optional<float> ViewerZ() {
    if (const std::optional<engine::Vector3> at = ViewerPosition()) return at->z;
    return std::nullopt;
}

}  // namespace scenery_detail
