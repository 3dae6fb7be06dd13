// The pose math's shortcuts must give the very numbers of the long way round: seeded races replay
// bit for bit, so a shortcut that rounds differently would change every result.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "engine/core/Matrix4x4.h"
#include "engine/core/Quaternion.h"

using namespace engine;

namespace {

// Compares the bytes, as == would take 0.0 and -0.0 for the same number.
bool SameBits(float a, float b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

}  // namespace

// Compares the inverse of each pose with the general cofactor method, element by element.
// EXPECT_EQ demands the same value without a tolerance but, unlike SameBits, lets the sign of a
// zero differ.
TEST(PoseMath, PoseInverseGivesTheCofactorNumbers) {
    struct Case {
        const char* what;
        Vector3 t;
        Vector3 euler;
        Vector3 s;
    } cases[] = {
        {"identity", {0, 0, 0}, {0, 0, 0}, {1, 1, 1}},
        {"moved only", {3.5f, -2, 1000.25f}, {0, 0, 0}, {1, 1, 1}},
        {"quarter turn", {0, 1, 0}, {0, 90, 0}, {1, 1, 1}},
        {"half turn", {-4, 0, 9}, {180, 0, 0}, {1, 1, 1}},
        {"tilted boat", {12.3f, 0.4f, 5678.9f}, {-7.5f, 183.2f, 11.1f}, {1, 1, 1}},
        {"stretched", {1, 2, 3}, {10, 20, 30}, {1, 2, 3}},
        {"mirrored", {-1, 0, 2}, {0, 45, 0}, {-1, 1, 0.5f}},
        {"tiny", {0.001f, 0, 0}, {33, -66, 99}, {0.01f, 0.01f, 0.01f}},
        {"flattened", {5, 5, 5}, {0, 30, 0}, {1, 0, 1}},  // singular: the zero matrix
    };
    for (const Case& c : cases) {
        Matrix4x4 m = Matrix4x4::TRS(c.t, Quaternion::Euler(c.euler), c.s);
        Matrix4x4 fast = m.inverse(), slow = m.CofactorInverse();
        // The array is indexed by column first, while the call operator used further down takes
        // the row first.
        for (int col = 0; col < 4; ++col)
            for (int row = 0; row < 4; ++row)
                EXPECT_EQ(fast.m[col][row], slow.m[col][row]) << c.what << " at " << row << "," << col;
    }
    // A projection is no pose: it takes the general way and still inverts.
    Matrix4x4 p = Matrix4x4::Perspective(60, 0.5625f, 0.3f, 1000);
    // Checked by multiplying back to the identity, within a tolerance because rounding keeps the
    // product from being exact.
    Matrix4x4 id = p * p.inverse();
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            EXPECT_NEAR(id(r, c), r == c ? 1.0f : 0.0f, 1e-4f) << r << "," << c;
}

TEST(PoseMath, EulerIsTheProductOfItsAxisTurnsBitForBit) {
    // Includes both zeros, quarter and half turns and angles beyond a full turn; with four values
    // each for y and z that makes 240 combinations.
    const float angles[] = {0.0f, -0.0f, 1e-3f, -7.5f, 30, 45, 89.99f, 90, -90, 180, -180, 270, 360, 725.5f, -1e4f};
    for (float x : angles)
        for (float y : {0.0f, -33.3f, 90.0f, 183.2f})
            for (float z : {0.0f, -0.0f, 12.5f, -180.0f}) {
                Quaternion fast = Quaternion::Euler(x, y, z);
                // Quaternion products depend on their order, so the y, x, z sequence here is part
                // of what Euler promises.
                Quaternion slow = Quaternion::AngleAxis(y, Vector3::up()) * Quaternion::AngleAxis(x, Vector3::right()) *
                                  Quaternion::AngleAxis(z, Vector3::forward());
                EXPECT_TRUE(SameBits(fast.x, slow.x) && SameBits(fast.y, slow.y) && SameBits(fast.z, slow.z) &&
                            SameBits(fast.w, slow.w))
                    << x << " " << y << " " << z << ": " << fast << " against " << slow;
            }
}

// The expected value always divides by the length. Leaving the division out gives the same bits
// only where the computed length is exactly 1, as for four times 0.5; a length merely close to 1
// still has to be divided.
TEST(PoseMath, NormalizedDividesOnlyWhatIsNotUnit) {
    struct Case {
        Quaternion q;
    } cases[] = {{{0, 0, 0, 1}},           {{0, -0.0f, 0, -1}},           {{0.5f, 0.5f, 0.5f, 0.5f}},
                 {{1, 2, 3, 4}},           {{0.6f, 0, 0, 0.8f}},          {{1e-7f, 0, 0, 1e-7f}},
                 {{0.2f, 0.3f, 0.1f, 0.9f}}, {Quaternion::Euler(10, 20, 30)}};
    for (const Case& c : cases) {
        Quaternion n = c.q.normalized();
        float len = std::sqrt(Quaternion::Dot(c.q, c.q));
        // Below 1e-12 there is no usable direction and the identity stands in. The pair of 1e-7
        // has a length of about 1.4e-7, so it is small but still divided.
        Quaternion want = len < 1e-12f ? Quaternion::identity() : Quaternion{c.q.x / len, c.q.y / len, c.q.z / len, c.q.w / len};
        EXPECT_TRUE(SameBits(n.x, want.x) && SameBits(n.y, want.y) && SameBits(n.z, want.z) && SameBits(n.w, want.w))
            << c.q << " -> " << n << " against " << want;
    }
    EXPECT_EQ(Quaternion(0, 0, 0, 0).normalized(), Quaternion::identity());
}
