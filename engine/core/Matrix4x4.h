#pragma once
// Column-major 4x4 matrix (m[col][row]), column vectors: p' = M * p.

#include "engine/core/Quaternion.h"
#include "engine/core/Vector3.h"

namespace engine {

struct Matrix4x4 {
    float m[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};

    static Matrix4x4 identity() { return {}; }
    static Matrix4x4 Zero();
    static Matrix4x4 Translate(const Vector3& t);
    static Matrix4x4 Rotate(const Quaternion& q);
    static Matrix4x4 Scale(const Vector3& s);
    static Matrix4x4 TRS(const Vector3& t, const Quaternion& r, const Vector3& s);
    // Right-handed GL-style projection of a view space looking down -z; fovY in degrees.
    static Matrix4x4 Perspective(float fovYDeg, float aspect, float zNear, float zFar);
    static Matrix4x4 Ortho(float left, float right, float bottom, float top, float zNear, float zFar);

    float& operator()(int row, int col) { return m[col][row]; }
    float operator()(int row, int col) const { return m[col][row]; }
    Matrix4x4 operator*(const Matrix4x4& o) const;
    Vector4 operator*(const Vector4& v) const;
    bool operator==(const Matrix4x4& o) const;

    Vector3 MultiplyPoint(const Vector3& p) const;     // with perspective divide
    // Inline: world poses are read through these millions of times a race.
    Vector3 MultiplyPoint3x4(const Vector3& p) const {  // affine only
        return {m[0][0] * p.x + m[1][0] * p.y + m[2][0] * p.z + m[3][0],
                m[0][1] * p.x + m[1][1] * p.y + m[2][1] * p.z + m[3][1],
                m[0][2] * p.x + m[1][2] * p.y + m[2][2] * p.z + m[3][2]};
    }
    Vector3 MultiplyVector(const Vector3& v) const {
        return {m[0][0] * v.x + m[1][0] * v.y + m[2][0] * v.z, m[0][1] * v.x + m[1][1] * v.y + m[2][1] * v.z,
                m[0][2] * v.x + m[1][2] * v.y + m[2][2] * v.z};
    }
    // A singular matrix yields the zero matrix. Pose matrices (bottom row 0 0 0 1) take a shorter
    // way to the same numbers.
    Matrix4x4 inverse() const;
    // The full cofactor expansion for any matrix.
    Matrix4x4 CofactorInverse() const;
    Matrix4x4 transpose() const;
    Vector3 GetPosition() const { return {m[3][0], m[3][1], m[3][2]}; }
    const float* data() const { return &m[0][0]; }
};

}  // namespace engine
