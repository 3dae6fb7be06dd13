/*
 * Builds, combines and takes apart rotations held as quaternions. Angles cross the interface in
 * degrees and become radians inside. A quaternion and its negation are the same rotation, so the
 * blends, Angle() and ToAngleAxis() settle the sign before they go on. Input that gives no
 * direction, such as a zero axis, yields the identity, and blended results are normalised to stop
 * length errors building up.
 */
#include "engine/core/Quaternion.h"

#include <cmath>
#include <utility>

namespace engine {

namespace {

// Expects three perpendicular unit axes. Each branch finds one component from a square root and
// divides by s, four times that component. Picking w for a positive trace, else the component of
// the largest diagonal entry, keeps s well away from zero. The identity has trace 3, so s = 4 and
// w = 1.
Quaternion FromBasis(const Vector3& xAxis, const Vector3& yAxis, const Vector3& zAxis) {
    // Columns of the rotation matrix are the rotated axes.
    float m00 = xAxis.x, m01 = yAxis.x, m02 = zAxis.x;
    float m10 = xAxis.y, m11 = yAxis.y, m12 = zAxis.y;
    float m20 = xAxis.z, m21 = yAxis.z, m22 = zAxis.z;
    float trace = m00 + m11 + m22;
    Quaternion q;
    if (trace > 0.0f) {
        float s = std::sqrt(trace + 1.0f) * 2.0f;
        q.w = 0.25f * s;
        q.x = (m21 - m12) / s;
        q.y = (m02 - m20) / s;
        q.z = (m10 - m01) / s;
    } else if (m00 > m11 && m00 > m22) {
        // A half turn about x has diagonal (1, -1, -1): the trace is -1, s is 4, and the result is
        // x = 1, w = 0.
        float s = std::sqrt(1.0f + m00 - m11 - m22) * 2.0f;
        q.w = (m21 - m12) / s;
        q.x = 0.25f * s;
        q.y = (m01 + m10) / s;
        q.z = (m02 + m20) / s;
    } else if (m11 > m22) {
        float s = std::sqrt(1.0f + m11 - m00 - m22) * 2.0f;
        q.w = (m02 - m20) / s;
        q.x = (m01 + m10) / s;
        q.y = 0.25f * s;
        q.z = (m12 + m21) / s;
    } else {
        float s = std::sqrt(1.0f + m22 - m00 - m11) * 2.0f;
        q.w = (m10 - m01) / s;
        q.x = (m02 + m20) / s;
        q.y = (m12 + m21) / s;
        q.z = 0.25f * s;
    }
    return q.normalized();
}

float WrapDegrees(float d) {
    // fmod keeps the sign of d, so -90 stays -90 here and becomes 270 on the next line.
    d = std::fmod(d, 360.0f);
    if (d < 0.0f) d += 360.0f;
    // A tiny negative such as -1e-6 rounds to exactly 360 when 360 is added; this brings it back
    // to 0 and keeps the range half-open.
    if (d >= 360.0f) d -= 360.0f;
    return d;
}

}  // namespace

Quaternion Quaternion::AngleAxis(float deg, const Vector3& axis) {
    Vector3 n = axis.normalized();
    if (n.sqrMagnitude() == 0.0f) return identity();
    // The product applies a quaternion's angle twice, hence the half: 90 degrees gives 0.7071 for
    // both the sine and w.
    float half = deg * Mathf::Deg2Rad * 0.5f;
    float s = std::sin(half);
    return {n.x * s, n.y * s, n.z * s, std::cos(half)};
}

Quaternion Quaternion::Euler(float xDeg, float yDeg, float zDeg) {
    // AngleAxis about each unit axis, written out: the axes need no normalising, and the zero
    // parts are still products with the sine, signs of zero and all, so the result is the same.
    auto half = [](float deg) {
        float h = deg * Mathf::Deg2Rad * 0.5f;
        return std::pair{std::sin(h), std::cos(h)};
    };
    auto [sy, cy] = half(yDeg);
    auto [sx, cx] = half(xDeg);
    auto [sz, cz] = half(zDeg);
    const Quaternion aboutY{0.0f * sy, sy, 0.0f * sy, cy};
    const Quaternion aboutX{sx, 0.0f * sx, 0.0f * sx, cx};
    const Quaternion aboutZ{0.0f * sz, 0.0f * sz, sz, cz};
    // The rightmost factor acts first. eulerAngles() decomposes this same order, so the two must
    // change together.
    return aboutY * aboutX * aboutZ;
}

Quaternion Quaternion::LookRotation(const Vector3& forward, const Vector3& up) {
    Vector3 f = forward.normalized();
    if (f.sqrMagnitude() == 0.0f) return identity();
    // Up cross forward gives right in this frame: (0, 1, 0) x (0, 0, 1) = (1, 0, 0). Swapping the
    // operands would mirror the basis.
    Vector3 r = Vector3::Cross(up, f);
    if (r.sqrMagnitude() < 1e-10f) {
        // Looking straight along up: any right that is perpendicular will do.
        return FromToRotation(Vector3::forward(), f);
    }
    r = r.normalized();
    // Already unit length, since f and r are perpendicular unit vectors.
    Vector3 u = Vector3::Cross(f, r);
    return FromBasis(r, u, f);
}

Quaternion Quaternion::FromToRotation(const Vector3& from, const Vector3& to) {
    Vector3 a = from.normalized(), b = to.normalized();
    float d = Vector3::Dot(a, b);
    if (d > 0.999999f) return identity();
    // For opposite vectors both the cross product and 1 + d vanish, so a half turn about some
    // perpendicular axis is used. Crossing with right fails when a itself lies along x, and up
    // then takes its place.
    if (d < -0.999999f) {
        Vector3 axis = Vector3::Cross(Vector3::right(), a);
        if (axis.sqrMagnitude() < 1e-6f) axis = Vector3::Cross(Vector3::up(), a);
        return AngleAxis(180.0f, axis);
    }
    Vector3 c = Vector3::Cross(a, b);
    // The cross product has length sin and w is 1 + cos of the full angle; normalising turns these
    // into the sine and cosine of half of it. At 90 degrees, 1 and 1 become 0.7071 each.
    return Quaternion{c.x, c.y, c.z, 1.0f + d}.normalized();
}

// Dividing the conjugate by the squared length also inverts quaternions that are not unit.
Quaternion Quaternion::Inverse(const Quaternion& q) {
    float n = Dot(q, q);
    if (n == 0.0f) return identity();
    return {-q.x / n, -q.y / n, -q.z / n, q.w / n};
}

// Takes the squared length that normalized() has already worked out. A length too small to divide
// by gives the identity.
Quaternion Quaternion::Rescaled(float dot) const {
    float n = std::sqrt(dot);
    if (n < 1e-12f) return identity();
    return {x / n, y / n, z / n, w / n};
}

// A t outside 0..1 extrapolates along the same arc.
Quaternion Quaternion::SlerpUnclamped(const Quaternion& a, const Quaternion& bIn, float t) {
    Quaternion b = bIn;
    float cosom = Dot(a, b);
    // Negating b leaves its rotation unchanged but makes the blend take the shorter way round.
    if (cosom < 0.0f) {
        cosom = -cosom;
        b = {-b.x, -b.y, -b.z, -b.w};
    }
    float s0, s1;
    // Nearly equal rotations would divide by a sine close to zero. Linear weights are close enough
    // here, and normalising restores the length.
    if (cosom > 0.9995f) {
        s0 = 1.0f - t;
        s1 = t;
    } else {
        float omega = std::acos(cosom);
        float sinom = std::sin(omega);
        s0 = std::sin((1.0f - t) * omega) / sinom;
        s1 = std::sin(t * omega) / sinom;
    }
    return Quaternion{a.x * s0 + b.x * s1, a.y * s0 + b.y * s1, a.z * s0 + b.z * s1, a.w * s0 + b.w * s1}
        .normalized();
}

Quaternion Quaternion::Slerp(const Quaternion& a, const Quaternion& b, float t) {
    return SlerpUnclamped(a, b, Mathf::Clamp01(t));
}

Quaternion Quaternion::Lerp(const Quaternion& a, const Quaternion& bIn, float t) {
    t = Mathf::Clamp01(t);
    // Same shorter-way choice as in SlerpUnclamped(). The blend follows the chord instead of the
    // arc, so the turn is not at constant speed.
    Quaternion b = Dot(a, bIn) < 0.0f ? Quaternion{-bIn.x, -bIn.y, -bIn.z, -bIn.w} : bIn;
    return Quaternion{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t,
                      a.w + (b.w - a.w) * t}
        .normalized();
}

float Quaternion::Angle(const Quaternion& a, const Quaternion& b) {
    // The absolute value makes q and -q zero degrees apart and caps the result at 180.
    float d = std::fabs(Dot(a.normalized(), b.normalized()));
    if (d > 0.999999f) return 0.0f;
    return 2.0f * std::acos(std::fmin(d, 1.0f)) * Mathf::Rad2Deg;
}

Quaternion Quaternion::RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegrees) {
    float angle = Angle(from, to);
    // Angle() reads 0 below about 0.16 degrees, so this avoids a division by zero and lands
    // exactly on the target.
    if (angle == 0.0f) return to;
    // With 120 degrees to go and 30 allowed, t is 0.25. The cap at 1 prevents overshoot; a
    // negative maxDegrees turns away from the target.
    return SlerpUnclamped(from, to, std::fmin(1.0f, maxDegrees / angle));
}

Vector3 Quaternion::eulerAngles() const {
    Quaternion q = normalized();
    // Rotation matrix entries needed for the Y * X * Z decomposition.
    float m02 = 2.0f * (q.x * q.z + q.w * q.y);
    float m22 = 1.0f - 2.0f * (q.x * q.x + q.y * q.y);
    float m12 = 2.0f * (q.y * q.z - q.w * q.x);
    float m10 = 2.0f * (q.x * q.y + q.w * q.z);
    float m11 = 1.0f - 2.0f * (q.x * q.x + q.z * q.z);
    float m00 = 1.0f - 2.0f * (q.y * q.y + q.z * q.z);
    float m20 = 2.0f * (q.x * q.z - q.w * q.y);
    // m12 is minus the sine of the x angle. Rounding can push it just past 1, where asin would
    // return NaN.
    float sx = Mathf::Clamp(-m12, -1.0f, 1.0f);
    float ex = std::asin(sx);
    float ey, ez;
    if (std::fabs(sx) < 0.99999f) {
        ey = std::atan2(m02, m22);
        ez = std::atan2(m10, m11);
    } else {
        // With x at 90 or -90 degrees, y and z turn about the same line and cannot be told apart,
        // so z is set to 0 and y carries the whole turn.
        ey = std::atan2(-m20, m00);
        ez = 0.0f;
    }
    return {WrapDegrees(ex * Mathf::Rad2Deg), WrapDegrees(ey * Mathf::Rad2Deg),
            WrapDegrees(ez * Mathf::Rad2Deg)};
}

void Quaternion::ToAngleAxis(float& deg, Vector3& axis) const {
    Quaternion q = normalized();
    // A non-negative w picks the turn of at most 180 degrees.
    if (q.w < 0.0f) q = {-q.x, -q.y, -q.z, -q.w};
    deg = 2.0f * std::acos(Mathf::Clamp(q.w, -1.0f, 1.0f)) * Mathf::Rad2Deg;
    float s = std::sqrt(std::fmax(0.0f, 1.0f - q.w * q.w));
    // With almost no turn the axis is undefined and s nears zero, so right stands in as a valid
    // unit axis.
    axis = s < 1e-6f ? Vector3::right() : Vector3{q.x / s, q.y / s, q.z / s};
}

std::ostream& operator<<(std::ostream& os, const Quaternion& q) {
    return os << "(" << q.x << ", " << q.y << ", " << q.z << ", " << q.w << ")";
}

}  // namespace engine
