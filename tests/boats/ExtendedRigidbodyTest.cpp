// Impact feedback of loose physics objects: which feedback set a hit picks and what it makes.

#include <vector>

#include "audio/Audio.h"
#include "boats/ExtendedRigidbody.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Random.h"
#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "tests/support/EngineFixture.h"

namespace boats_test {
namespace {

using engine::GameObject;
using engine::Vector3;
using Feedback = ExtendedRigidbody::CollisionFeedback;

using ExtendedRigidbodyTest = testing_support::EngineTest;

// Fills in only the impact bounds. Each test then adds the effects or sounds it needs, except the
// range test, which passes the set straight to ImpactForceWithinRange.
Feedback Range(float lo, float hi) {
    Feedback f;
    f.minImpact = lo;
    f.maxImpact = hi;
    return f;
}

TEST_F(ExtendedRigidbodyTest, ImpactRangesAreExclusiveAndNonPositiveBoundsMatchEverything) {
    struct Case {
        Feedback set;
        float force;
        bool match;
    };
    // With both bounds positive the ends are excluded: for 1..5, force 3 matches while 1 and 5 do
    // not. An upper bound of zero or less means no upper limit, so 0..0 accepts 1000, yet the
    // lower bound still counts: 2..-1 rejects 1. A lower bound of zero is still compared strictly,
    // so 0..5 rejects a force of 0.
    const Case cases[] = {
        {Range(1, 5), 3, true},     {Range(1, 5), 1, false},   {Range(1, 5), 5, false},
        {Range(1, 5), 0.5f, false}, {Range(0, 0), 1000, true}, {Range(-1, 0), 0, true},
        {Range(0, 5), 0, false},    {Range(2, -1), 1, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ExtendedRigidbody::ImpactForceWithinRange(c.set, c.force), c.match)
            << c.set.minImpact << ".." << c.set.maxImpact << " at " << c.force;
}

// The built object is empty and carries only the name, which is how tests count or find the
// effects a hit made. The lambda captures the pointer and not the text, so the name must outlive
// the template; string literals do.
engine::TemplatePtr Marker(const char* name) {
    return std::make_shared<engine::ObjectTemplate>(name, [name] { return GameObject::Create(name); });
}

// Objects already being destroyed are skipped, so the count covers live effects only.
int CountNamed(const char* name) {
    int n = 0;
    for (const auto& go : engine::Engine::Get().objects())
        n += go->name == name && !go->isDestroying();
    return n;
}

// The second contact is a decoy far from the first. An effect placed from the wrong contact would
// land at (9, 9, 9) and fail the position check. The normal is normalized here, so callers may
// pass any non-zero direction.
engine::Collision Hit(float speed, Vector3 normal = {0, 1, 0}) {
    engine::Collision c;
    c.relativeVelocity = {0, speed, 0};
    c.contacts.push_back({{1, 2, 3}, normal.normalized()});
    c.contacts.push_back({{9, 9, 9}, {0, 1, 0}});
    return c;
}

TEST_F(ExtendedRigidbodyTest, OnlyTheFirstMatchingSetActsAtTheFirstContact) {
    auto* go = GameObject::Create("crate");
    go->AddComponent<engine::BoxCollider>();
    auto* body = go->AddComponent<engine::Rigidbody>();
    auto* feedback = go->AddComponent<ExtendedRigidbody>();
    // The ranges overlap between 2 and 10, so a hit of 5 lies in both. If every matching set
    // acted, hits 5 and 15 would leave two hardPuff objects instead of one.
    Feedback soft = Range(0, 10), hard = Range(2, 20);
    soft.effectPrefabs = {Marker("softPuff")};
    hard.effectPrefabs = {Marker("hardPuff")};
    feedback->collisionSets = {soft, hard};
    // Both values are read before any step, so the component must have found its body and raised
    // the spin limit while it was being added.
    EXPECT_EQ(feedback->body, body);
    EXPECT_FLOAT_EQ(body->maxAngularVelocity(), 60.0f);

    feedback->OnCollisionEnter(Hit(5));   // both match: the first wins
    feedback->OnCollisionEnter(Hit(15));  // only the second
    feedback->OnCollisionEnter(Hit(25));  // neither
    EXPECT_EQ(CountNamed("softPuff"), 1);
    EXPECT_EQ(CountNamed("hardPuff"), 1);
    EXPECT_EQ(GameObject::Find("softPuff")->transform().position(), Vector3(1, 2, 3));
}

TEST_F(ExtendedRigidbodyTest, AnAlignedEffectLiesAlongTheSurface) {
    auto* go = GameObject::Create("crate");
    auto* feedback = go->AddComponent<ExtendedRigidbody>();
    Feedback any = Range(0, 0);
    any.effectPrefabs = {Marker("spark")};
    any.alignEffectToSurface = true;
    feedback->collisionSets = {any};
    // The slope is 45 degrees, so an effect left unrotated fails both checks: its forward and up
    // axes would give dot products of about -0.71 and 0.71 instead of 0 and 1.
    const Vector3 n = Vector3(0, 1, -1).normalized();
    feedback->OnCollisionEnter(Hit(3, n));
    const engine::Transform& t = GameObject::Find("spark")->transform();
    EXPECT_NEAR(Vector3::Dot(t.forward(), n), 0.0f, 1e-4f);
    EXPECT_NEAR(Vector3::Dot(t.up(), n), 1.0f, 1e-4f);
}

TEST_F(ExtendedRigidbodyTest, ASleepingBodyStartsAsleepWithItsSpinLimit) {
    auto* go = GameObject::Create("buoy");
    {
        // The components and both settings go in under one scope, and the results are read only
        // after a step has run.
        engine::Engine::BuildScope scope;
        go->AddComponent<engine::BoxCollider>();
        go->AddComponent<engine::Rigidbody>();
        auto* feedback = go->AddComponent<ExtendedRigidbody>();
        feedback->sleeping = true;
        feedback->maxAngularVelocity = 12.0f;
    }
    Step(1, 0.02f);
    auto* body = go->GetComponent<engine::Rigidbody>();
    EXPECT_TRUE(body->IsSleeping());
    EXPECT_FLOAT_EQ(body->maxAngularVelocity(), 12.0f);
}

TEST_F(ExtendedRigidbodyTest, ImpactSoundsDrawTheSameWithSoundOnOrOff) {
    // The clip and its pitch are drawn either way, so the switch never changes a seeded run.
    auto* go = GameObject::Create("crate");
    go->AddComponent<engine::BoxCollider>();
    go->AddComponent<engine::Rigidbody>();
    auto* feedback = go->AddComponent<ExtendedRigidbody>();
    Feedback any = Range(0, 0);
    // Two clips make the choice of clip a real random draw, in addition to the pitch.
    any.sounds = {engine::AudioClip::Create("thud", 1, 8000, std::vector<float>(800, 0.1f)),
                  engine::AudioClip::Create("knock", 1, 8000, std::vector<float>(800, 0.2f))};
    any.randomPitch = 0.2f;
    feedback->collisionSets = {any};
    std::vector<float> after[2];
    for (const bool on : {true, false}) {
        Audio::enabled = on;
        // Both passes start from the same seed. The value drawn after each hit shows how far the
        // hit moved the generator, so a draw skipped with sound off would make the two sequences
        // differ.
        engine::Random::InitState(7);
        for (int i = 0; i < 4; ++i) {
            feedback->OnCollisionEnter(Hit(3));
            // The bool serves as the index: after[1] holds the run with sound on and after[0] the
            // run with it off.
            after[on].push_back(engine::Random::value());
        }
    }
    // The switch is shared by the whole process, and the last pass leaves it off.
    Audio::enabled = true;
    EXPECT_EQ(after[0], after[1]);
}

}  // namespace
}  // namespace boats_test
