/*
 * Exercises particle emission, ageing, simulation space and billboard drawing. Most cases call
 * Simulate by hand with fixed steps, so counts follow from rate, bursts and lifetime alone; the
 * play-on-awake case goes through engine frames instead. Make gives each case a system that does
 * not start by itself unless asked, with a lifetime long enough that the particle count equals the
 * number emitted.
 */
#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "tests/support/EngineFixture.h"

using namespace engine;

namespace {

class ParticleTest : public testing_support::EngineTest {
  protected:
    ParticleSystem* Make(bool playOnAwake = false) {
        auto* go = GameObject::Create("fx");
        // The scope has to be open before AddComponent and closes when Make returns, so
        // playOnAwake is already set when the component wakes.
        Engine::BuildScope scope;  // set fields before Awake, as a template would
        auto* ps = go->AddComponent<ParticleSystem>();
        ps->playOnAwake = playOnAwake;
        ps->startLifetime = 100.0f;  // nothing dies unless a case says so
        return ps;
    }
};

TEST_F(ParticleTest, EmitsAtTheRateAndFiresBurstsOncePerCycle) {
    struct Case {
        const char* name;
        float rate;
        std::vector<ParticleSystem::Burst> bursts;
        bool loop;
        float duration, seconds;
        // With a 1 s cycle run for 2.75 s, the burst of 5 fires at 0, 1 and 2 and the burst of 7
        // at 0.5, 1.5 and 2.5: 15 + 21 = 36. The one shot emits 10 + 3 in its single second and
        // nothing in the two after.
        int expected;
    } cases[] = {
        {"rate only", 30, {}, true, 5, 1.0f, 30},
        {"burst at start", 0, {{0, 12}}, true, 5, 1.0f, 12},
        {"two bursts in a cycle", 0, {{0, 5}, {0.5f, 7}}, true, 1, 0.75f, 12},
        {"bursts repeat each cycle", 0, {{0, 5}, {0.5f, 7}}, true, 1, 2.75f, 36},
        {"one shot stops after its duration", 10, {{0.2f, 3}}, false, 1, 3.0f, 13},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        ParticleSystem* ps = Make();
        ps->rateOverTime = c.rate;
        ps->bursts = c.bursts;
        ps->loop = c.loop;
        ps->duration = c.duration;
        ps->Play();
        // Adding a half rounds to the nearest step; plain truncation could lose one when the float
        // division lands just under a whole number.
        int steps = static_cast<int>(c.seconds / 0.05f + 0.5f);
        for (int i = 0; i < steps; ++i)
            ps->Simulate(0.05f);
        EXPECT_EQ(ps->particleCount(), c.expected);
        EXPECT_EQ(ps->isPlaying(), c.loop);
        Object::Destroy(ps->gameObject());
        Step();
    }
}

TEST_F(ParticleTest, RateCurveLifetimeStopAndCap) {
    ParticleSystem* ps = Make();
    ps->duration = 2;
    // The curve's 0 to 1 spans the whole 2 s duration, not the first second.
    ps->rateOverTimeCurve = AnimationCurve::Linear(0, 0, 1, 20);  // 0 rising to 20 per second
    ps->Play();
    for (int i = 0; i < 40; ++i)
        ps->Simulate(0.05f);
    EXPECT_NEAR(ps->particleCount(), 20, 1);  // mean rate 10/s over 2 s

    // Removes the particles with 100 s lifetimes, which would spoil the next count. Emission
    // carries on without another Play.
    ps->Clear();
    // An empty curve hands control back to the constant rate.
    ps->rateOverTimeCurve = {};
    ps->rateOverTime = 100;
    ps->startLifetime = 0.5f;
    // One second is twice the lifetime, so births and deaths have balanced by the end.
    for (int i = 0; i < 20; ++i)
        ps->Simulate(0.05f);
    EXPECT_NEAR(ps->particleCount(), 50, 5);  // steady state: rate * lifetime
    // Stop ends emission but leaves living particles to age, hence not playing yet still alive
    // until 0.6 s outlasts their 0.5 s.
    ps->Stop();
    EXPECT_FALSE(ps->isPlaying());
    EXPECT_TRUE(ps->isAlive());
    ps->Simulate(0.6f);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->isAlive());

    ps->maxParticles = 7;
    ps->startLifetime = 10;
    // Emit works on a stopped system, but the cap still holds: 20 asked for, 7 made.
    ps->Emit(20);
    EXPECT_EQ(ps->particleCount(), 7);
}

TEST_F(ParticleTest, PlaysOnAwakeFromUpdateAndKeepsWorldParticlesBehind) {
    ParticleSystem* ps = Make(true);
    ps->simulationSpace = ParticleSystem::SimulationSpace::World;
    ps->rateOverTime = 0;
    ps->bursts = {{0, 4}};
    ps->startSpeed = 0;
    ps->startColor = Color::red();
    Step(1, 0.1f);
    ASSERT_TRUE(ps->isPlaying());
    ASSERT_EQ(ps->particleCount(), 4);
    ps->transform().setPosition({10, 0, 0});
    Step(1, 0.1f);
    EXPECT_EQ(ps->particles()[0].position, Vector3::zero());  // left where it was born
    EXPECT_EQ(ps->particles()[0].color, Color::red());

    ps->simulationSpace = ParticleSystem::SimulationSpace::Local;
    ps->gravityModifier = 1;
    // Clearing first makes particles()[0] the newly emitted one.
    ps->Clear();
    ps->Emit(1);
    ps->Simulate(1.0f);
    EXPECT_NEAR(ps->particles()[0].velocity.y, -9.81f, 1e-3);
}

TEST_F(ParticleTest, DrawsOneCameraFacingQuadPerParticle) {
    auto* camGo = GameObject::Create("cam");
    camGo->transform().setRotation(Quaternion::Euler(0, 90, 0));  // looking down +x
    Camera* cam = camGo->AddComponent<Camera>();
    ParticleSystem* ps = Make();
    ps->startSpeed = 0;
    ps->startSize = 2;
    ps->Emit(3);
    RenderDraw d;
    ASSERT_TRUE(ps->Prepare(*cam, d));
    // Two triangles for each of the 3 particles.
    ASSERT_EQ(d.mesh->triangleCount(), 6);
    // Each quad spans the camera's right (world -z here) and up; none of it lies along the view.
    for (const Vector3& v : d.mesh->vertices) {
        // A size of 2 puts each corner 1 unit from the centre along both axes.
        EXPECT_NEAR(v.x, 0.0f, 1e-5);
        EXPECT_NEAR(std::fabs(v.y), 1.0f, 1e-5);
        EXPECT_NEAR(std::fabs(v.z), 1.0f, 1e-5);
    }
}

}  // namespace
