// Tween values with each easing, delays, cancelling, ownership and real time.

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/tween/Tween.h"
#include "tests/support/EngineFixture.h"

using namespace engine;

namespace {

class Tweens : public testing_support::EngineTest {
  protected:
    GameObject* go = nullptr;
    void SetUp() override {
        EngineTest::SetUp();
        // Tweens are kept in static state shared by all tests, so leftovers from an earlier one
        // would upset the running counts.
        Tween::CancelAll();
        go = GameObject::Create("t");
    }
};

// The quadratic cases can be worked by hand: InOutQuad at 0.25 gives 2 * 0.0625 = 0.125, and at
// 0.75 it gives 1 - 0.125 = 0.875.
TEST_F(Tweens, EasingsHitTheirKnownValues) {
    struct Case {
        Ease e;
        float t, v;
    } cases[] = {
        {Ease::Linear, 0.25f, 0.25f},     {Ease::InQuad, 0.5f, 0.25f},      {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::InOutQuad, 0.25f, 0.125f}, {Ease::InOutQuad, 0.75f, 0.875f}, {Ease::OutBack, 1.0f, 1.0f},
        {Ease::OutBack, 0.0f, 0.0f},
    };
    for (auto c : cases)
        EXPECT_NEAR(Evaluate(c.e, c.t), c.v, 1e-5f) << static_cast<int>(c.e) << " " << c.t;
    float peak = 0;
    for (int i = 0; i <= 100; ++i)
        peak = std::max(peak, Evaluate(Ease::OutBack, i / 100.0f));
    EXPECT_NEAR(peak, 1.1f, 0.01f);  // overshoots by about a tenth
}

TEST_F(Tweens, FloatTweenFollowsGameTimeAndCompletesOnce) {
    float v = -1;
    int done = 0;
    Tween::Value(go, 0.0f, 10.0f, 1.0f, [&](float x) { v = x; }).SetEase(Ease::OutQuad).SetOnComplete([&] {
        ++done;
    });
    // OutQuad at half time gives 1 - 0.5 * 0.5 = 0.75, so 7.5 on the way from 0 to 10.
    Simulate(0.5f);
    EXPECT_NEAR(v, 7.5f, 0.01f);
    Time::setTimeScale(0.0f);
    Simulate(1.0f);
    EXPECT_NEAR(v, 7.5f, 0.01f);
    Time::setTimeScale(1.0f);
    // Brings the running time to 1.1 s. The value must stop exactly at the end and not run past
    // it, with a single completion.
    Simulate(0.6f);
    EXPECT_FLOAT_EQ(v, 10.0f);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(Tween::RunningCount(), 0);
}

TEST_F(Tweens, ScaleColourDelayAndRealTime) {
    go->transform().setLocalScale(Vector3::zero());
    Tween::Scale(go, Vector3::one(), 0.4f).SetEase(Ease::OutBack).SetDelay(0.1f);
    Color c;
    Tween::Value(go, Color::black(), Color::white(), 1.0f, [&](const Color& x) { c = x; }).SetUseRealTime();
    Time::setTimeScale(0.0f);
    Simulate(0.5f);
    EXPECT_EQ(go->transform().localScale(), Vector3::zero());  // game-time tween waits
    EXPECT_NEAR(c.r, 0.5f, 0.02f);                             // real-time tween runs
    Time::setTimeScale(1.0f);
    Simulate(0.3f);  // 0.2 s into the scale: past 1 with the overshoot
    EXPECT_GT(go->transform().localScale().x, 1.0f);
    // 0.6 s of game time now covers the 0.1 s delay and the 0.4 s run, so the overshoot has
    // settled at 1.
    Simulate(0.3f);
    EXPECT_FLOAT_EQ(go->transform().localScale().x, 1.0f);
}

TEST_F(Tweens, RunReadsItsStartAfterTheDelayAndRealTimeIgnoresAStandstill) {
    // The value moves on during the delay; the tween must start from where it is then.
    float value = 0.0f, from = -1.0f;
    int begins = 0;
    // The begin callback has to run once, ahead of the first update; otherwise the update would
    // start from the -1 placeholder.
    Tween::Run(
        go, 0.5f,
        [&] {
            ++begins;
            from = value;
        },
        [&](float k) { value = from + (10.0f - from) * k; })
        .SetDelay(0.2f)
        .SetUseRealTime();
    Vector2 pos;
    Tween::Value(go, Vector2{0, 0}, Vector2{4, -8}, 0.5f, [&](const Vector2& p) {
        pos = p;
    }).SetUseRealTime();
    Time::setTimeScale(0.0f);
    value = 6.0f;  // set by someone else before the delay is over
    Simulate(0.1f);
    EXPECT_EQ(begins, 0);
    // 0.1 s of a 0.5 s run is a fifth of the way, so a linear ease would give 6 + 4 * 0.2 = 6.8.
    // Only a value strictly between the two ends is required.
    Simulate(0.2f);  // 0.1 s into the run
    EXPECT_EQ(begins, 1);
    EXPECT_FLOAT_EQ(from, 6.0f);
    EXPECT_GT(value, 6.0f);
    EXPECT_LT(value, 10.0f);
    Simulate(0.5f);
    Time::setTimeScale(1.0f);
    EXPECT_FLOAT_EQ(value, 10.0f);
    EXPECT_EQ(begins, 1);
    EXPECT_FLOAT_EQ(pos.x, 4.0f);
    EXPECT_FLOAT_EQ(pos.y, -8.0f);
}

TEST_F(Tweens, CancelByIdByObjectAndAll) {
    float a = 0, b = 0;
    TweenId ida = Tween::Value(go, 0.0f, 1.0f, 1.0f, [&](float x) { a = x; });
    auto* other = GameObject::Create("o");
    Tween::Value(other, 0.0f, 1.0f, 1.0f, [&](float x) { b = x; });
    int called = 0;
    TweenId call = Tween::DelayedCall(go, 0.5f, [&] { ++called; });
    Simulate(0.25f);
    // Cancel reports whether it ended anything, so a second call with the same id returns false.
    EXPECT_TRUE(Tween::Cancel(ida));
    EXPECT_FALSE(Tween::Cancel(ida));
    float frozen = a;
    EXPECT_TRUE(Tween::IsTweening(call));
    // Returns how many tweens it ended. Only the delayed call is left on this object, as the value
    // tween was cancelled by id.
    EXPECT_EQ(Tween::Cancel(go), 1);
    EXPECT_FALSE(Tween::IsTweening(go));
    Simulate(0.5f);
    EXPECT_EQ(a, frozen);
    EXPECT_EQ(called, 0);
    // The other object's tween is unaffected and has run 0.75 s of its 1 s.
    EXPECT_GT(b, 0.5f);
    Tween::CancelAll();
    EXPECT_EQ(Tween::RunningCount(), 0);
}

TEST_F(Tweens, DestroyedOwnerEndsItsTweensSilently) {
    float v = 0;
    int done = 0;
    Tween::Value(go, 0.0f, 1.0f, 1.0f, [&](float x) { v = x; }).SetOnComplete([&] { ++done; });
    Simulate(0.2f);
    Object::Destroy(go);
    Simulate(1.0f);
    // Stopped where it was, near 0.2 s into the run, without jumping to the end value or reporting
    // completion.
    EXPECT_LT(v, 0.3f);
    EXPECT_EQ(done, 0);
    EXPECT_EQ(Tween::RunningCount(), 0);
}

TEST_F(Tweens, CompletionMayStartAnotherTweenAndCapacityGrows) {
    // Room for 2, while the delayed call and the five value tweens below make 6 at once, so
    // storage has to grow while tweens are running.
    Tween::Init(2);
    std::vector<float> seen;
    Tween::DelayedCall(go, 0.1f, [&] {
        // Started from inside a completion callback. It only queues the call, so 1 is recorded
        // before 2, and both fit in the 0.3 s simulated.
        Tween::DelayedCall(go, 0.1f, [&] { seen.push_back(2); });
        seen.push_back(1);
    });
    for (int i = 0; i < 5; ++i)
        Tween::Value(go, 0.0f, 1.0f, 0.05f, [](float) {});
    Simulate(0.3f);
    EXPECT_EQ(seen, (std::vector<float>{1, 2}));
    Tween::Init(1500);
    EXPECT_EQ(Tween::capacity(), 1500);
}

}  // namespace
