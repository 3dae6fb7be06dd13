// Scalar helpers, curves and the random source's range rules.

#include <gtest/gtest.h>

#include <set>

#include "engine/core/AnimationCurve.h"
#include "engine/core/Mathf.h"
#include "engine/core/Random.h"

using namespace engine;

// Ties go to the even neighbour, so 0.5 gives 0 and 2.5 gives 2, but 1.5 gives 2. The last two
// cases are no ties and round to the nearest.
TEST(Mathf, RoundsHalfToEven) {
    struct Case {
        float in;
        int out;
    } cases[] = {{0.5f, 0}, {1.5f, 2}, {2.5f, 2}, {3.5f, 4}, {-0.5f, 0}, {-1.5f, -2}, {2.4f, 2}, {2.6f, 3}};
    for (auto c : cases)
        EXPECT_EQ(Mathf::RoundToInt(c.in), c.out) << c.in;
    EXPECT_EQ(Mathf::RoundHalfEven(12.5), 12.0);
}

TEST(Mathf, InterpolationAndAngles) {
    // Lerp holds the factor to 1 and ends at 4; unclamped it goes on to 2 + 2 * 1.5 = 5.
    EXPECT_FLOAT_EQ(Mathf::Lerp(2, 4, 1.5f), 4);
    EXPECT_FLOAT_EQ(Mathf::LerpUnclamped(2, 4, 1.5f), 5);
    EXPECT_FLOAT_EQ(Mathf::InverseLerp(2, 4, 3), 0.5f);
    // Equal ends give 0 instead of a division by zero.
    EXPECT_FLOAT_EQ(Mathf::InverseLerp(2, 2, 3), 0.0f);
    EXPECT_FLOAT_EQ(Mathf::MoveTowards(0, 10, 3), 3);
    EXPECT_FLOAT_EQ(Mathf::MoveTowards(9, 10, 3), 10);
    EXPECT_FLOAT_EQ(Mathf::DeltaAngle(350, 10), 20);
    EXPECT_FLOAT_EQ(Mathf::DeltaAngle(10, 350), -20);
    // Takes the short way of 20 degrees and does not wrap: 350 + 10 is 360, not 0.
    EXPECT_FLOAT_EQ(Mathf::LerpAngle(350, 10, 0.5f), 360);
    EXPECT_FLOAT_EQ(Mathf::Clamp01(-1), 0);
    EXPECT_EQ(Mathf::Clamp(7, 0, 5), 5);
    EXPECT_FLOAT_EQ(Mathf::Repeat(-1, 360), 359);
}

TEST(AnimationCurve, EaseInOutHasFlatEndsAndIsSymmetric) {
    AnimationCurve c = AnimationCurve::EaseInOut(0, 0, 1, 1);
    EXPECT_FLOAT_EQ(c.Evaluate(-1), 0);
    EXPECT_FLOAT_EQ(c.Evaluate(0), 0);
    EXPECT_FLOAT_EQ(c.Evaluate(0.5f), 0.5f);
    EXPECT_FLOAT_EQ(c.Evaluate(1), 1);
    EXPECT_FLOAT_EQ(c.Evaluate(2), 1);
    // With flat ends the curve is 3t² - 2t³, about 0.000298 at 0.01.
    EXPECT_NEAR(c.Evaluate(0.01f), 0.0003f, 1e-4f);  // flat start
    EXPECT_NEAR(c.Evaluate(0.25f) + c.Evaluate(0.75f), 1.0f, 1e-6f);
    AnimationCurve lin = AnimationCurve::Linear(0, 0, 2, 4);
    EXPECT_FLOAT_EQ(lin.Evaluate(0.5f), 1);
    AnimationCurve three({{0, 0, 0, 0}, {1, 1, 0, 0}, {2, 0, 0, 0}});
    EXPECT_FLOAT_EQ(three.Evaluate(1), 1);
    // Halfway from 1 down to 0 with flat tangents.
    EXPECT_FLOAT_EQ(three.Evaluate(1.5f), 0.5f);
}

TEST(Random, RangesFollowTheGamesRules) {
    Random::InitState(7);
    // Collects the values drawn, to show that 0, 1 and 2 all turn up.
    std::set<int> ints;
    for (int i = 0; i < 20000; ++i) {
        int v = Random::Range(0, 3);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 3);  // upper bound excluded
        ints.insert(v);
        float f = Random::Range(-1.0f, 1.0f);
        ASSERT_GE(f, -1.0f);
        ASSERT_LE(f, 1.0f);
    }
    EXPECT_EQ(ints.size(), 3u);
    // An empty or reversed range returns its first argument.
    EXPECT_EQ(Random::Range(5, 5), 5);
    EXPECT_EQ(Random::Range(5, 2), 5);
    // Both float ends are reachable: the lowest and highest raw draws map exactly onto them.
    EXPECT_EQ(Random::ToUnitFloat(0u), 0.0f);
    EXPECT_EQ(Random::ToUnitFloat(0xffffffffu), 1.0f);
    // This draw lies 256 below the top, about 2^-24 short of one, which is the spacing of floats
    // just under 1.
    EXPECT_LT(Random::ToUnitFloat(0xfffffeffu), 1.0f);
}

TEST(Random, SameSeedSameSequenceAndSphereDraws) {
    Random::InitState(42);
    float a = Random::value();
    int b = Random::Range(0, 1000);
    // Draws share one generator, so the replay must ask in the same order.
    Random::InitState(42);
    EXPECT_EQ(Random::value(), a);
    EXPECT_EQ(Random::Range(0, 1000), b);
    for (int i = 0; i < 1000; ++i) {
        EXPECT_LE(Random::insideUnitSphere().sqrMagnitude(), 1.0f);
        EXPECT_NEAR(Random::onUnitSphere().magnitude(), 1.0f, 1e-5f);
    }
}
