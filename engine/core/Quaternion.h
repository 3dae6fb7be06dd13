#pragma once
// Unit quaternions with the Hamilton product. Rotations follow the right-hand rule about each axis in
// our +x right, +y up, +z forward frame, so Euler(30, 0, 0) * forward is (0, -0.5, 0.866): a positive
// angle about x pitches the bow down.

#include "engine/core/Vector3.h"

namespace engine {

struct Quaternion {
    float x = 0.0f, y = 0.0f, z = 0.0f, w = 1.0f;

    constexpr Quaternion() = default;
    constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

    static constexpr Quaternion identity() { return {0, 0, 0, 1}; }

    // Degrees. Rotates about z first, then x, then y.
    static Quaternion Euler(float xDeg, float yDeg, float zDeg);
    static Quaternion Euler(const Vector3& e) { return Euler(e.x, e.y, e.z); }
    static Quaternion AngleAxis(float deg, const Vector3& axis);
    // Rotation whose forward is `forward` and whose up lies in the plane of forward and `up`.
    static Quaternion LookRotation(const Vector3& forward, const Vector3& up = Vector3::up());
    static Quaternion FromToRotation(const Vector3& from, const Vector3& to);
    static Quaternion Inverse(const Quaternion& q);
    static Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t);
    static Quaternion SlerpUnclamped(const Quaternion& a, const Quaternion& b, float t);
    static Quaternion Lerp(const Quaternion& a, const Quaternion& b, float t);
    static Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegrees);
    static constexpr float Dot(const Quaternion& a, const Quaternion& b) {
        return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    }
    // Degrees between two rotations, 0..180.
    static float Angle(const Quaternion& a, const Quaternion& b);

    // Degrees in [0, 360) that Euler() turns back into this rotation.
    Vector3 eulerAngles() const;
    Quaternion normalized() const {
        // Most rotations handed around are unit already; sqrt(1) and x / 1 are exact, so this
        // returns what the division would.
        const float d = Dot(*this, *this);
        return d == 1.0f ? *this : Rescaled(d);
    }
    void ToAngleAxis(float& deg, Vector3& axis) const;

    constexpr Quaternion operator*(const Quaternion& b) const {
        return {w * b.x + x * b.w + y * b.z - z * b.y, w * b.y - x * b.z + y * b.w + z * b.x,
                w * b.z + x * b.y - y * b.x + z * b.w, w * b.w - x * b.x - y * b.y - z * b.z};
    }
    constexpr Vector3 operator*(const Vector3& v) const {
        // v' = v + 2w(u x v) + 2 u x (u x v), with u the vector part.
        Vector3 u{x, y, z};
        Vector3 t = Vector3::Cross(u, v) * 2.0f;
        return v + t * w + Vector3::Cross(u, t);
    }
    constexpr bool operator==(const Quaternion&) const = default;

  private:
    Quaternion Rescaled(float dot) const;
};

std::ostream& operator<<(std::ostream& os, const Quaternion& q);

}  // namespace engine
