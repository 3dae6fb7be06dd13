#pragma once
// The loudness and direction rules every source is mixed by, shared by the mixer and its tests.

#include <cmath>

#include "engine/core/Mathf.h"
#include "engine/core/Vector3.h"

namespace engine::detail {

// Linear roll-off: 1 up to minDistance, 0 from maxDistance on. A range that is empty or inverted
// acts as a wall at minDistance rather than dividing by zero.
inline float LinearRolloff(float distance, float minDistance, float maxDistance) {
    if (!(minDistance > 0.0f)) minDistance = 0.0f;
    if (!(maxDistance > minDistance)) return distance <= minDistance ? 1.0f : 0.0f;
    return Mathf::Clamp01(1.0f - (distance - minDistance) / (maxDistance - minDistance));
}

inline float SaneUnit(float v) {
    return std::isfinite(v) ? Mathf::Clamp01(v) : 0.0f;
}

// OpenAL rejects a pitch of 0 and mixes badly far above a few octaves.
inline float SanePitch(float p) {
    return std::isfinite(p) ? Mathf::Clamp(p, 0.01f, 4.0f) : 1.0f;
}

// Gain of a source heard from `localOffset` (its position in the listener's frame).
inline float SpatialGain(float volume, float spatialBlend, float distance, float minDistance,
                         float maxDistance) {
    float blend = SaneUnit(spatialBlend);
    return SaneUnit(volume) *
           Mathf::LerpUnclamped(1.0f, LinearRolloff(distance, minDistance, maxDistance), blend);
}

// Unit direction to pan towards, in the listener's frame: straight ahead (centred) for a flat source,
// the true direction for a fully positional one, in between for a partial blend.
inline Vector3 PanDirection(const Vector3& localOffset, float spatialBlend) {
    float blend = SaneUnit(spatialBlend);
    float d = localOffset.magnitude();
    Vector3 dir = d > 1e-4f ? localOffset / d : Vector3::forward();
    Vector3 pan = Vector3::forward() * (1.0f - blend) + dir * blend;
    float m = pan.magnitude();
    // Exactly behind at half blend the two cancel; any sideways choice would be arbitrary, so centre it.
    return m > 1e-3f ? pan / m : Vector3::forward();
}

}  // namespace engine::detail
