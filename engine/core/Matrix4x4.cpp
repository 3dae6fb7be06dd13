/*
 * Builds, combines and inverts transforms stored by column, so entry (row, col) sits at flat index
 * col * 4 + row. A new matrix starts as the identity; builders therefore write only the entries
 * that differ, or start from Zero when the diagonal must not survive. inverse() looks at the
 * bottom row to choose between the short and the full cofactor expansion, and both finish in
 * DividedBy, which handles the singular case.
 */
#include "engine/core/Matrix4x4.h"

#include <cmath>

namespace engine {

Matrix4x4 Matrix4x4::Zero() {
    Matrix4x4 r;
    // The default member values are the identity, so the ones on the diagonal have to be cleared.
    for (auto& c : r.m)
        for (float& v : c)
            v = 0.0f;
    return r;
}

Matrix4x4 Matrix4x4::Translate(const Vector3& t) {
    Matrix4x4 r;
    // Column 3 is multiplied by a point's w of 1, which adds the offset; a direction with w = 0 is
    // left unmoved.
    r.m[3][0] = t.x;
    r.m[3][1] = t.y;
    r.m[3][2] = t.z;
    return r;
}

Matrix4x4 Matrix4x4::Rotate(const Quaternion& qIn) {
    // The formulas below give a pure rotation only for a unit quaternion; another length would mix
    // in scaling and shear.
    Quaternion q = qIn.normalized();
    float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
    float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
    float wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
    Matrix4x4 r;
    // A quarter turn about z has z = w = 0.7071, so zz and wz are 0.5: column 0 becomes (0, 1, 0)
    // and the x axis turns onto y.
    r(0, 0) = 1 - 2 * (yy + zz);
    r(0, 1) = 2 * (xy - wz);
    r(0, 2) = 2 * (xz + wy);
    r(1, 0) = 2 * (xy + wz);
    r(1, 1) = 1 - 2 * (xx + zz);
    r(1, 2) = 2 * (yz - wx);
    r(2, 0) = 2 * (xz - wy);
    r(2, 1) = 2 * (yz + wx);
    r(2, 2) = 1 - 2 * (xx + yy);
    return r;
}

Matrix4x4 Matrix4x4::Scale(const Vector3& s) {
    Matrix4x4 r;
    r(0, 0) = s.x;
    r(1, 1) = s.y;
    r(2, 2) = s.z;
    return r;
}

Matrix4x4 Matrix4x4::TRS(const Vector3& t, const Quaternion& q, const Vector3& s) {
    // Gives Translate * Rotate * Scale without the two matrix products: a point is scaled first,
    // then rotated, then moved.
    Matrix4x4 r = Rotate(q);
    for (int c = 0; c < 3; ++c) {
        // Scaling happens before rotation, so each factor multiplies a whole column, not a row.
        // With the quarter turn about z and s.x = 2, column 0 goes from (0, 1, 0) to (0, 2, 0).
        float k = c == 0 ? s.x : (c == 1 ? s.y : s.z);
        for (int row = 0; row < 3; ++row)
            r.m[c][row] *= k;
    }
    r.m[3][0] = t.x;
    r.m[3][1] = t.y;
    r.m[3][2] = t.z;
    return r;
}

Matrix4x4 Matrix4x4::Perspective(float fovYDeg, float aspect, float zNear, float zFar) {
    // Starting from zero matters for entry (3, 3): a leftover 1 would be added to the w that the
    // perspective divide uses.
    Matrix4x4 r = Zero();
    // Cotangent of half the field of view: 90 degrees gives 1, and a narrower angle gives a larger
    // value, which magnifies.
    float f = 1.0f / std::tan(fovYDeg * Mathf::Deg2Rad * 0.5f);
    r(0, 0) = f / aspect;
    r(1, 1) = f;
    // After the divide, depth runs from -1 at the near plane to 1 at the far plane. With planes at
    // 1 and 3 the two entries are -2 and -3, so z = -1 gives -1 / 1 and z = -3 gives 3 / 3.
    r(2, 2) = (zFar + zNear) / (zNear - zFar);
    r(2, 3) = 2.0f * zFar * zNear / (zNear - zFar);
    // Copies -z into w, so dividing by w shrinks things with distance.
    r(3, 2) = -1.0f;
    return r;
}

Matrix4x4 Matrix4x4::Ortho(float l, float rt, float b, float t, float n, float f) {
    Matrix4x4 r;
    // Scale and offset together map each range onto -1..1: for l = 0 and rt = 800, x = 0 gives -1
    // and x = 800 gives 1. The bottom row stays 0 0 0 1, so w remains 1.
    r(0, 0) = 2.0f / (rt - l);
    r(1, 1) = 2.0f / (t - b);
    r(2, 2) = -2.0f / (f - n);
    r(0, 3) = -(rt + l) / (rt - l);
    r(1, 3) = -(t + b) / (t - b);
    r(2, 3) = -(f + n) / (f - n);
    return r;
}

Matrix4x4 Matrix4x4::operator*(const Matrix4x4& o) const {
    // The result is a separate matrix, so both operands stay intact while they are read. In a * b,
    // b acts on a vector first.
    Matrix4x4 r = Zero();
    for (int c = 0; c < 4; ++c)
        for (int row = 0; row < 4; ++row) {
            float s = 0.0f;
            for (int k = 0; k < 4; ++k)
                s += (*this)(row, k) * o(k, c);
            r(row, c) = s;
        }
    return r;
}

Vector4 Matrix4x4::operator*(const Vector4& v) const {
    const float in[4] = {v.x, v.y, v.z, v.w};
    float out[4];
    for (int row = 0; row < 4; ++row) {
        out[row] = 0.0f;
        for (int k = 0; k < 4; ++k)
            out[row] += (*this)(row, k) * in[k];
    }
    return {out[0], out[1], out[2], out[3]};
}

bool Matrix4x4::operator==(const Matrix4x4& o) const {
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r)
            if (m[c][r] != o.m[c][r]) return false;
    return true;
}

Vector3 Matrix4x4::MultiplyPoint(const Vector3& p) const {
    Vector4 v = (*this) * Vector4(p, 1.0f);
    // A w of zero, as a perspective matrix gives for a point in the eye's own plane, skips the
    // divide instead of producing infinities.
    float w = v.w != 0.0f ? v.w : 1.0f;
    return {v.x / w, v.y / w, v.z / w};
}

Matrix4x4 Matrix4x4::transpose() const {
    Matrix4x4 r;
    for (int c = 0; c < 4; ++c)
        for (int row = 0; row < 4; ++row)
            r.m[c][row] = m[row][c];
    return r;
}

namespace {

// The adjugate over the determinant; a singular matrix yields the zero matrix.
Matrix4x4 DividedBy(const float* adjugate, float det) {
    Matrix4x4 r = Matrix4x4::Zero();
    // Only an exact zero counts as singular; a tiny determinant still goes through and yields very
    // large entries.
    if (det == 0.0f) return r;
    float invDet = 1.0f / det;
    // Walks the columns as one run of 16 floats, the same layout in which both callers fill their
    // adjugate.
    float* out = &r.m[0][0];
    for (int i = 0; i < 16; ++i)
        out[i] = adjugate[i] * invDet;
    return r;
}

// The cofactor inverse of a matrix whose bottom row is 0 0 0 1 (every pose matrix): the same
// expressions as the general one below with the terms that are products of those zeros left out
// and the factors of one dropped, so it gives the same numbers (only an entry that comes out
// exactly zero may differ in its sign) for about a third of the work.
Matrix4x4 AffineInverse(const float* a) {
    float inv[16];
    // Requires a[3], a[7] and a[11] to be 0 and a[15] to be 1; they are never read, so other
    // values would silently give a wrong inverse. Example: scale 2 with x offset 6 gives inv[0] =
    // 4, inv[12] = -24 and determinant 8, hence scale 0.5 and offset -3.
    inv[0] = a[5] * a[10] - a[9] * a[6];
    inv[4] = -a[4] * a[10] + a[8] * a[6];
    inv[8] = a[4] * a[9] - a[8] * a[5];
    inv[12] = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] - a[8] * a[6] * a[13] -
              a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
    inv[1] = -a[1] * a[10] + a[9] * a[2];
    inv[5] = a[0] * a[10] - a[8] * a[2];
    inv[9] = -a[0] * a[9] + a[8] * a[1];
    inv[13] = a[0] * a[9] * a[14] - a[0] * a[10] * a[13] - a[8] * a[1] * a[14] + a[8] * a[2] * a[13] +
              a[12] * a[1] * a[10] - a[12] * a[2] * a[9];
    inv[2] = a[1] * a[6] - a[5] * a[2];
    inv[6] = -a[0] * a[6] + a[4] * a[2];
    inv[10] = a[0] * a[5] - a[4] * a[1];
    inv[14] = -a[0] * a[5] * a[14] + a[0] * a[6] * a[13] + a[4] * a[1] * a[14] - a[4] * a[2] * a[13] -
              a[12] * a[1] * a[6] + a[12] * a[2] * a[5];
    inv[3] = inv[7] = inv[11] = 0.0f;
    // This is the determinant itself, so the division turns it into 1, give or take rounding.
    inv[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] + a[4] * a[2] * a[9] +
              a[8] * a[1] * a[6] - a[8] * a[2] * a[5];
    // Expands the determinant down column 0; the fourth term falls away because a[3] is 0.
    return DividedBy(inv, a[0] * inv[0] + a[1] * inv[4] + a[2] * inv[8]);
}

}  // namespace

Matrix4x4 Matrix4x4::inverse() const {
    const float* a = &m[0][0];
    // These four are the bottom row, compared exactly. A Perspective matrix has -1 in a[11] and so
    // takes the full expansion.
    if (a[3] == 0.0f && a[7] == 0.0f && a[11] == 0.0f && a[15] == 1.0f) return AffineInverse(a);
    return CofactorInverse();
}

Matrix4x4 Matrix4x4::CofactorInverse() const {
    const float* a = &m[0][0];
    float inv[16];
    // Each entry is a signed 3x3 minor, already in transposed position, so no transpose follows.
    // Keep any change to shared terms in step with AffineInverse, which must agree with this.
    inv[0] = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] + a[9] * a[7] * a[14] +
             a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
    inv[4] = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15] - a[8] * a[7] * a[14] -
             a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
    inv[8] = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] + a[8] * a[7] * a[13] +
             a[12] * a[5] * a[11] - a[12] * a[7] * a[9];
    inv[12] = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] - a[8] * a[6] * a[13] -
              a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
    inv[1] = -a[1] * a[10] * a[15] + a[1] * a[11] * a[14] + a[9] * a[2] * a[15] - a[9] * a[3] * a[14] -
             a[13] * a[2] * a[11] + a[13] * a[3] * a[10];
    inv[5] = a[0] * a[10] * a[15] - a[0] * a[11] * a[14] - a[8] * a[2] * a[15] + a[8] * a[3] * a[14] +
             a[12] * a[2] * a[11] - a[12] * a[3] * a[10];
    inv[9] = -a[0] * a[9] * a[15] + a[0] * a[11] * a[13] + a[8] * a[1] * a[15] - a[8] * a[3] * a[13] -
             a[12] * a[1] * a[11] + a[12] * a[3] * a[9];
    inv[13] = a[0] * a[9] * a[14] - a[0] * a[10] * a[13] - a[8] * a[1] * a[14] + a[8] * a[2] * a[13] +
              a[12] * a[1] * a[10] - a[12] * a[2] * a[9];
    inv[2] = a[1] * a[6] * a[15] - a[1] * a[7] * a[14] - a[5] * a[2] * a[15] + a[5] * a[3] * a[14] +
             a[13] * a[2] * a[7] - a[13] * a[3] * a[6];
    inv[6] = -a[0] * a[6] * a[15] + a[0] * a[7] * a[14] + a[4] * a[2] * a[15] - a[4] * a[3] * a[14] -
             a[12] * a[2] * a[7] + a[12] * a[3] * a[6];
    inv[10] = a[0] * a[5] * a[15] - a[0] * a[7] * a[13] - a[4] * a[1] * a[15] + a[4] * a[3] * a[13] +
              a[12] * a[1] * a[7] - a[12] * a[3] * a[5];
    inv[14] = -a[0] * a[5] * a[14] + a[0] * a[6] * a[13] + a[4] * a[1] * a[14] - a[4] * a[2] * a[13] -
              a[12] * a[1] * a[6] + a[12] * a[2] * a[5];
    inv[3] = -a[1] * a[6] * a[11] + a[1] * a[7] * a[10] + a[5] * a[2] * a[11] - a[5] * a[3] * a[10] -
             a[9] * a[2] * a[7] + a[9] * a[3] * a[6];
    inv[7] = a[0] * a[6] * a[11] - a[0] * a[7] * a[10] - a[4] * a[2] * a[11] + a[4] * a[3] * a[10] +
             a[8] * a[2] * a[7] - a[8] * a[3] * a[6];
    inv[11] = -a[0] * a[5] * a[11] + a[0] * a[7] * a[9] + a[4] * a[1] * a[11] - a[4] * a[3] * a[9] -
              a[8] * a[1] * a[7] + a[8] * a[3] * a[5];
    inv[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] + a[4] * a[2] * a[9] +
              a[8] * a[1] * a[6] - a[8] * a[2] * a[5];
    // Reuses the four cofactors of column 0, so the determinant needs only four more products.
    return DividedBy(inv, a[0] * inv[0] + a[1] * inv[4] + a[2] * inv[8] + a[3] * inv[12]);
}

}  // namespace engine
