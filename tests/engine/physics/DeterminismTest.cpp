/*
 * Builds a seeded scene, steps it, and repeats it after an engine reset to check that both runs
 * end in the same poses. RunScene copies the poses out by value, so the first run's results
 * outlive its bodies.
 */
#include <vector>

#include "engine/core/Random.h"
#include "tests/engine/physics/PhysicsFixture.h"

namespace physics_test {
namespace {

using DeterminismTest = PhysicsTest;

struct Pose {
    Vector3 p;
    Quaternion q;
    bool operator==(const Pose&) const = default;
};

// A ramp, a heap of tumbling boxes and capsules, and a body pushed every step.
std::vector<Pose> RunScene() {
    // Seeding here and not once in the test makes both runs draw the same numbers; adding or
    // reordering a draw changes the scene after it.
    Random::InitState(7);
    PhysicsTest::CreateFloor(0.0f);
    auto* ramp = GameObject::Create("Ramp");
    ramp->transform().setPosition({0, 0, 10});
    ramp->transform().setRotation(Quaternion::Euler(-20, 0, 0));
    ramp->AddComponent<MeshCollider>()->setSharedMesh(PhysicsTest::Quad(8.0f, 0.5f));
    std::vector<Rigidbody*> bodies;
    for (int i = 0; i < 12; ++i) {
        // Braces evaluate their elements left to right, so x, y and z take their draws in that
        // order.
        Vector3 at{Random::Range(-3.0f, 3.0f), Random::Range(2.0f, 8.0f), Random::Range(5.0f, 15.0f)};
        auto* go = GameObject::Create("Body");
        go->transform().setPosition(at);
        go->transform().setRotation(
            Quaternion::Euler(Random::Range(0.0f, 360.0f), Random::Range(0.0f, 360.0f), 0));
        if (i % 2)
            go->AddComponent<BoxCollider>()->setSize({1, 0.5f, 2});
        else
            go->AddComponent<CapsuleCollider>()->setDirection(CapsuleCollider::Direction::Z);
        auto* rb = go->AddComponent<Rigidbody>();
        rb->setVelocity({0, 0, Random::Range(-5.0f, 5.0f)});
        bodies.push_back(rb);
    }
    for (int i = 0; i < 150; ++i) {
        // The pushed body is a capsule, since even indices get one; 150 steps make 3 s.
        bodies[0]->AddForce({0, 0, 30});
        PhysicsTest::Steps(1);
    }
    std::vector<Pose> poses;
    for (Rigidbody* rb : bodies)
        poses.push_back({rb->position(), rb->rotation()});
    return poses;
}

TEST_F(DeterminismTest, TheSameSceneSteppedTwiceGivesTheSamePoses) {
    std::vector<Pose> first = RunScene();
    Engine::Get().Reset();
    std::vector<Pose> second = RunScene();
    // Must stop on a mismatch, because the loop indexes second by the size of first.
    ASSERT_EQ(first.size(), second.size());
    for (size_t i = 0; i < first.size(); ++i) {
        EXPECT_EQ(first[i].p, second[i].p) << "body " << i;
        EXPECT_EQ(first[i].q, second[i].q) << "body " << i;
    }
    // And the scene really moved things about, so the comparison means something.
    EXPECT_GT(Vector3::Distance(first[0].p, first[1].p), 0.5f);
}

}  // namespace
}  // namespace physics_test
