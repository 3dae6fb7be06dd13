/*
 * Keeps keys sorted by time, so that evaluation can binary-search the segment around a time and
 * blend its end values and slopes with the cubic Hermite basis.
 */
#include "engine/core/AnimationCurve.h"

#include <algorithm>
#include <cmath>

namespace engine {

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) : keys_(std::move(keys)) {
    // Stable, so keys sharing a time keep their given order, which decides the values on either
    // side of a jump.
    std::stable_sort(keys_.begin(), keys_.end(),
                     [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
}

AnimationCurve AnimationCurve::EaseInOut(float t0, float v0, float t1, float v1) {
    return AnimationCurve({{t0, v0, 0.0f, 0.0f}, {t1, v1, 0.0f, 0.0f}});
}

AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
    // Equal times get a flat slope instead of a division by zero.
    float slope = t1 != t0 ? (v1 - v0) / (t1 - t0) : 0.0f;
    return AnimationCurve({{t0, v0, 0.0f, slope}, {t1, v1, slope, 0.0f}});
}

AnimationCurve AnimationCurve::Constant(float t0, float t1, float v) {
    return AnimationCurve({{t0, v, 0.0f, 0.0f}, {t1, v, 0.0f, 0.0f}});
}

void AnimationCurve::AddKey(const Keyframe& k) {
    // Lands after existing keys of the same time, matching the constructor's order.
    auto it = std::upper_bound(keys_.begin(), keys_.end(), k.time,
                               [](float t, const Keyframe& key) { return t < key.time; });
    keys_.insert(it, k);
}

float AnimationCurve::Evaluate(float t) const {
    if (keys_.empty()) return 0.0f;
    if (t <= keys_.front().time) return keys_.front().value;
    if (t >= keys_.back().time) return keys_.back().value;
    // The clamps above leave a numeric t strictly inside the key range, so both neighbours exist.
    auto it = std::upper_bound(keys_.begin(), keys_.end(), t,
                               [](float x, const Keyframe& key) { return x < key.time; });
    const Keyframe& b = *it;
    const Keyframe& a = *(it - 1);
    float dt = b.time - a.time;
    if (dt <= 0.0f) return b.value;
    if (std::isinf(a.outTangent) || std::isinf(b.inTangent)) return a.value;  // stepped key
    float s = (t - a.time) / dt;
    float s2 = s * s, s3 = s2 * s;
    float h00 = 2 * s3 - 3 * s2 + 1;
    float h10 = s3 - 2 * s2 + s;
    float h01 = -2 * s3 + 3 * s2;
    float h11 = s3 - s2;
    // Tangents are per unit of time while s runs 0 to 1, hence the dt factor. EaseInOut(0, 0, 2,
    // 10) at 0.5 has s = 0.25, h01 = 0.15625 and gives 1.5625.
    return h00 * a.value + h10 * dt * a.outTangent + h01 * b.value + h11 * dt * b.inTangent;
}

}  // namespace engine
