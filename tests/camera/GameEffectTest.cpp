// Effect lifetimes (by time, by request, reusable), their clocks under pause, tinting, and the
// plain self-destruct timer.

#include <gtest/gtest.h>

#include "camera/DestroyAfterTime.h"
#include "camera/FrontWaveEffect.h"
#include "camera/GameEffect.h"
#include "camera/LevelColors.h"
#include "core/The.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/render/ParticleSystem.h"
#include "tests/support/EngineFixture.h"

using engine::Color;
using engine::GameObject;

namespace {

// Tests build an effect with MakeEffect, run frames of a known length and then look at whether its
// object is alive and active. Objects that may be destroyed are held through engine::Ref, which
// can still be asked once they are gone, where a plain pointer would dangle.
class GameEffectTest : public testing_support::EngineTest {
  protected:
    void TearDown() override {
        // The time scale is global, and some tests end with it at 0, which would freeze game time
        // for whatever runs next.
        engine::Time::setTimeScale(1.0f);
        EngineTest::TearDown();
    }
    // The settings are written after the component is added, so they count only because the effect
    // reads them later, as it runs.
    static GameEffect* MakeEffect(GameEffect::DestroyType type, GameEffect::DestroyMethod method,
                                  float lifetime) {
        auto* go = GameObject::Create("Effect");
        auto* fx = go->AddComponent<GameEffect>();
        fx->destroy = type;
        fx->destroyMethod = method;
        fx->lifetime = lifetime;
        return fx;
    }
};

TEST_F(GameEffectTest, EndsAfterItsLifetimeByDestroyingOrDisabling) {
    // Every case has a lifetime of 0.8 seconds and is checked at 0.6 and 1.0 seconds of real time.
    // At half speed the second check comes after only 0.5 seconds of game time, so that effect
    // must still be running.
    struct Case {
        GameEffect::DestroyMethod method;
        bool unscaled;
        float timeScale;
        bool endsAfterOneSecond;
    } cases[] = {
        {GameEffect::DestroyMethod::Destroy, false, 1.0f, true},
        {GameEffect::DestroyMethod::Disable, false, 1.0f, true},
        {GameEffect::DestroyMethod::Destroy, true, 0.0f, true},    // paused, real time runs
        {GameEffect::DestroyMethod::Destroy, false, 0.0f, false},  // paused, game time waits
        {GameEffect::DestroyMethod::Disable, false, 0.5f, false},  // half speed: half-way
    };
    for (const Case& c : cases) {
        engine::Engine::Get().Reset();
        engine::Time::setTimeScale(c.timeScale);
        GameEffect* fx = MakeEffect(GameEffect::DestroyType::AfterTime, c.method, 0.8f);
        fx->useUnscaledTime = c.unscaled;
        engine::Ref<GameObject> go = fx->gameObject();
        Step(30, 0.02f);  // 0.6 s: too early for any
        ASSERT_TRUE(go.alive());
        EXPECT_TRUE(go->activeSelf());
        Step(20, 0.02f);  // 1.0 s
        // The object is dereferenced only for Disable, where it still exists; after Destroy only
        // alive() may be asked.
        const bool ended = c.method == GameEffect::DestroyMethod::Destroy ? !go.alive() : !go->activeSelf();
        EXPECT_EQ(ended, c.endsAfterOneSecond)
            << static_cast<int>(c.method) << " " << c.unscaled << " " << c.timeScale;
        if (c.method == GameEffect::DestroyMethod::Disable) {
            EXPECT_TRUE(go.alive());
        }
    }
}

TEST_F(GameEffectTest, ManualEffectWaitsForKill) {
    GameEffect* fx = MakeEffect(GameEffect::DestroyType::Manually, GameEffect::DestroyMethod::Destroy, 0.1f);
    engine::Ref<GameObject> go = fx->gameObject();
    // Three seconds is thirty times the lifetime given above, yet a manual effect must not even
    // start counting.
    Simulate(3.0f);
    ASSERT_TRUE(go.alive());
    EXPECT_FLOAT_EQ(fx->elapsed(), 0.0f);
    fx->Kill();
    Step(1);
    EXPECT_FALSE(go.alive());
}

TEST_F(GameEffectTest, ReenabledEffectLivesAFullLifetimeAgain) {
    GameEffect* fx = MakeEffect(GameEffect::DestroyType::AfterTime, GameEffect::DestroyMethod::Disable, 0.5f);
    GameObject* go = fx->gameObject();
    Step(20, 0.02f);  // 0.4 s into its life
    // Off and on with no frame in between: the clock must restart from the switch itself. If it
    // ran on, the next 0.4 seconds would bring it to 0.8, past the lifetime of 0.5.
    go->SetActive(false);
    go->SetActive(true);
    EXPECT_FLOAT_EQ(fx->elapsed(), 0.0f);
    Step(20, 0.02f);  // only 0.4 s since re-enabled
    EXPECT_TRUE(go->activeSelf());
    // Six more steps make 0.52 seconds since it was re-enabled, just past the lifetime.
    Step(6, 0.02f);
    EXPECT_FALSE(go->activeSelf());
    // This time the effect had ended by itself, and it must still start again from zero.
    go->SetActive(true);
    Step(20, 0.02f);
    EXPECT_TRUE(go->activeSelf());
}

TEST_F(GameEffectTest, TintingReachesTheListedSystems) {
    GameEffect* fx = MakeEffect(GameEffect::DestroyType::Manually, GameEffect::DestroyMethod::Destroy, 1);
    auto* a = GameObject::Create("a", fx->gameObject())->AddComponent<engine::ParticleSystem>();
    auto* b = GameObject::Create("b", fx->gameObject())->AddComponent<engine::ParticleSystem>();
    // The null entry keeps its place in the list, so b is at index 2 and a call for index 1
    // reaches nothing.
    fx->particleSystems = {a, nullptr, b};
    const Color red{1, 0, 0, 1}, blue{0, 0, 1, 1}, green{0, 1, 0, 1};
    fx->SetParticleColor(ParticleGradient(red, blue));
    // startColor takes the gradient's second colour, here blue.
    EXPECT_EQ(a->startColor.b, 1.0f);
    EXPECT_EQ(b->startColor.r, 0.0f);
    fx->SetParticleColor(green, 2);
    EXPECT_EQ(b->startColor.g, 1.0f);
    EXPECT_EQ(a->startColor.g, 0.0f);
    fx->SetParticleColor(red, 1);  // a hole in the list
    fx->SetParticleColor(red, 3);  // past the end: logged, ignored
    fx->SetParticleColor(red, -1);
    // b is still green, so none of the three calls above touched it; red would have set g to 0.
    EXPECT_EQ(b->startColor.g, 1.0f);
    // Without an index the colour goes to every system in the list, again passing over the hole.
    fx->SetParticleColor(red);
    EXPECT_EQ(a->startColor.r, 1.0f);
    EXPECT_EQ(b->startColor.r, 1.0f);
}

TEST_F(GameEffectTest, BowSprayStartsSilentInTheLevelColour) {
    // The track's colours, as a track look registers them.
    struct Look : engine::Component, LevelColors {
        // The spray looks the colours up through The::levelColors, so the look has to be
        // registered before the spray's first frame.
        void Awake() override { The::levelColors.Register(*this); }
        std::optional<ParticleGradient> LevelGradient() const override {
            return ParticleGradient({1, 1, 1, 1}, {0.2f, 0.4f, 0.6f, 1});
        }
    };
    auto* look = GameObject::Create("Track")->AddComponent<Look>();
    auto* go = GameObject::Create("Spray");
    auto* fx = go->AddComponent<FrontWaveEffect>();
    fx->destroy = GameEffect::DestroyType::Manually;
    auto* mid = GameObject::Create("mid", go)->AddComponent<engine::ParticleSystem>();
    auto* left = GameObject::Create("left", go)->AddComponent<engine::ParticleSystem>();
    fx->middleParticles = mid;
    fx->leftParticles = left;
    // Only mid is listed for tinting, while left is known to the effect through its own field.
    // Both must fall silent, but only mid is checked for the colour.
    fx->particleSystems = {mid};
    Step(1);
    EXPECT_FLOAT_EQ(mid->rateOverTime, 0.0f);
    EXPECT_FLOAT_EQ(left->rateOverTime, 0.0f);
    // 0.4 is the green of the gradient's second colour; the first one would give 1.
    EXPECT_FLOAT_EQ(mid->startColor.g, 0.4f);
    Simulate(1.0f);
    EXPECT_EQ(mid->particleCount(), 0);

    // Without a track there is no level colour: the authored colour stays.
    engine::Object::Destroy(look->gameObject());
    // The frame lets the look's destruction take effect, so the second spray starts with no level
    // colour to find.
    Step(1);
    auto* go2 = GameObject::Create("Spray2");
    auto* fx2 = go2->AddComponent<FrontWaveEffect>();
    auto* ps2 = go2->AddComponent<engine::ParticleSystem>();
    ps2->startColor = Color{0.9f, 0.1f, 0.1f, 1};
    fx2->particleSystems = {ps2};
    Step(1);
    EXPECT_FLOAT_EQ(ps2->startColor.r, 0.9f);
    // This system is named only in the list, not as a middle or left one, and is expected to be
    // silent too.
    EXPECT_FLOAT_EQ(ps2->rateOverTime, 0.0f);
}

TEST_F(GameEffectTest, DestroyAfterTimeCountsItsOwnClock) {
    struct Case {
        bool unscaled;
        float timeScale;
        bool gone;
    } cases[] = {{false, 1.0f, true}, {true, 0.0f, true}, {false, 0.0f, false}};
    // Each case starts from a reset engine, so no object or clock from the previous one carries
    // over.
    for (const Case& c : cases) {
        engine::Engine::Get().Reset();
        engine::Time::setTimeScale(c.timeScale);
        auto* go = GameObject::Create("Smoke");
        auto* d = go->AddComponent<DestroyAfterTime>();
        d->time = 0.5f;
        d->useUnscaledTime = c.unscaled;
        engine::Ref<GameObject> ref = go;
        // 24 steps stop at 0.48 seconds, just short of the 0.5 limit, and the three below reach
        // 0.54. The object must therefore go within that narrow gap, or stay if it counts game
        // time while paused.
        Step(24, 0.02f);  // 0.48 s
        EXPECT_TRUE(ref.alive());
        Step(3, 0.02f);
        EXPECT_EQ(!ref.alive(), c.gone) << c.unscaled << " " << c.timeScale;
    }
}

}  // namespace
