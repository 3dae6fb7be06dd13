#include <cmath>

#include "tests/engine/physics/PhysicsFixture.h"

namespace physics_test {
namespace {

using RaycastTest = PhysicsTest;

// Three unit boxes down the +z axis, on layers 0, 3 and 5, their near faces at z = 4.5, 9.5, 14.5.
struct Row {
    BoxCollider* boxes[3];
};

Row MakeRow() {
    Row r{};
    const int layers[3] = {0, 3, 5};
    for (int i = 0; i < 3; ++i) {
        auto* go = GameObject::Create("Box" + std::to_string(i));
        go->layer = layers[i];
        go->transform().setPosition({0, 0, 5.0f * (i + 1)});
        r.boxes[i] = go->AddComponent<BoxCollider>();
    }
    return r;
}

struct MaskCase {
    int mask;
    float maxDistance;
    int expectedBox;  // -1: no hit
};

class RaycastMaskTest : public PhysicsTest, public ::testing::WithParamInterface<MaskCase> {};

TEST_P(RaycastMaskTest, MaskAndLengthChooseTheHit) {
    Row row = MakeRow();
    const MaskCase& c = GetParam();
    RaycastHit hit;
    bool got = Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, c.maxDistance, c.mask);
    ASSERT_EQ(got, c.expectedBox >= 0);
    EXPECT_EQ(Physics::Raycast({0, 0, 0}, {0, 0, 1}, c.maxDistance, c.mask), got);
    if (!got) {
        EXPECT_EQ(hit.collider, nullptr);
        return;
    }
    EXPECT_EQ(hit.collider, row.boxes[c.expectedBox]);
    EXPECT_NEAR(hit.distance, 5.0f * (c.expectedBox + 1) - 0.5f, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(
    Masks, RaycastMaskTest,
    ::testing::Values(MaskCase{LayerMask::kEverything, Mathf::Infinity, 0},
                      MaskCase{1 << 3, Mathf::Infinity, 1}, MaskCase{1 << 5, Mathf::Infinity, 2},
                      MaskCase{(1 << 3) | (1 << 5), Mathf::Infinity, 1},
                      MaskCase{1 << 7, Mathf::Infinity, -1},
                      MaskCase{LayerMask::kNothing, Mathf::Infinity, -1},
                      MaskCase{LayerMask::kEverything, 4.0f, -1}, MaskCase{LayerMask::kEverything, 4.6f, 0},
                      MaskCase{1 << 5, 14.0f, -1}, MaskCase{LayerMask::kEverything, 0.0f, -1},
                      MaskCase{LayerMask::kEverything, -3.0f, -1}));

TEST_F(RaycastTest, HitDescribesPointNormalAndObject) {
    Rigidbody* rb = CreateBox({0, 0, 0}, {2, 2, 2});
    rb->setUseGravity(false);
    RaycastHit hit;
    // Not unit length on purpose: the distance is still in world units.
    ASSERT_TRUE(Physics::Raycast({0, 10, 0.5f}, {0, -3, 0}, hit));
    EXPECT_NEAR(hit.distance, 9.0f, 1e-3f);
    EXPECT_NEAR(hit.point.y, 1.0f, 1e-3f);
    EXPECT_NEAR(hit.point.z, 0.5f, 1e-4f);
    EXPECT_NEAR(hit.normal.y, 1.0f, 1e-4f);
    EXPECT_EQ(hit.rigidbody(), rb);
    EXPECT_EQ(hit.gameObject(), rb->gameObject());
    EXPECT_EQ(hit.transform(), &rb->transform());
}

TEST_F(RaycastTest, UnlimitedRaysReachFarGround) {
    CreateFloor(-1500.0f);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 1000, 0}, Vector3::down(), hit));
    EXPECT_NEAR(hit.point.y, -1500.0f, 0.05f);
    EXPECT_FALSE(Physics::Raycast({0, 1000, 0}, Vector3::down(), 2000.0f));
}

TEST_F(RaycastTest, TriggersAreSkippedUnlessAskedFor) {
    auto* coin = GameObject::Create("Coin");
    coin->transform().setPosition({0, 2, 0});
    auto* trigger = coin->AddComponent<SphereCollider>();
    trigger->setTrigger(true);
    BoxCollider* floor = CreateFloor(0.0f);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 10, 0}, Vector3::down(), hit));
    EXPECT_EQ(hit.collider, floor);
    Physics::setQueriesHitTriggers(true);
    ASSERT_TRUE(Physics::Raycast({0, 10, 0}, Vector3::down(), hit));
    EXPECT_EQ(hit.collider, trigger);
    Physics::setQueriesHitTriggers(false);
}

TEST_F(RaycastTest, EachColliderOfABodyIsFilteredByItsOwnLayer) {
    auto* boat = GameObject::Create("Boat");
    boat->AddComponent<Rigidbody>()->setUseGravity(false);
    auto* hull = boat->AddComponent<BoxCollider>();  // layer 0, centred on the origin
    auto* mast = GameObject::Create("Mast", boat);
    mast->layer = 7;
    mast->transform().setLocalPosition({0, 0, 4});
    auto* mastCollider = mast->AddComponent<BoxCollider>();

    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 10, 4}, Vector3::down(), hit, Mathf::Infinity, 1 << 7));
    EXPECT_EQ(hit.collider, mastCollider);
    EXPECT_FALSE(Physics::Raycast({0, 10, 4}, Vector3::down(), Mathf::Infinity, 1 << 0));
    ASSERT_TRUE(Physics::Raycast({0, 10, 0}, Vector3::down(), hit, Mathf::Infinity, 1 << 0));
    EXPECT_EQ(hit.collider, hull);
    EXPECT_FALSE(Physics::Raycast({0, 10, 0}, Vector3::down(), Mathf::Infinity, 1 << 7));
}

TEST_F(RaycastTest, RaysSeeObjectsMovedSinceTheLastStep) {
    BoxCollider* floor = CreateFloor(0.0f);
    Rigidbody* box = CreateBox({0, 5, 0});
    Steps(1);
    floor->transform().setPosition({100, -0.5f, 0});
    box->transform().setPosition({100, 5, 0});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({100, 50, 0}, Vector3::down(), hit));
    EXPECT_EQ(hit.rigidbody(), box);
    EXPECT_FALSE(Physics::Raycast({0, 50, 0}, Vector3::down()));

    // Without the automatic sync the world waits for the step or an explicit sync.
    Physics::setAutoSyncTransforms(false);
    floor->transform().setPosition({0, -0.5f, 0});
    EXPECT_FALSE(Physics::Raycast({0, 50, 0}, Vector3::down()));
    Physics::SyncTransforms();
    EXPECT_TRUE(Physics::Raycast({0, 50, 0}, Vector3::down()));
    floor->transform().setPosition({-50, -0.5f, 0});
    Steps(1);
    EXPECT_TRUE(Physics::Raycast({-50, 50, 0}, Vector3::down()));
    Physics::setAutoSyncTransforms(true);
}

// The bounds test answers for static colliders, bodies and triggers by layer, sees moves made since
// the last step, and agrees with the rays it stands in for: wherever a ray inside the box hits, the
// box reports something.
TEST_F(RaycastTest, BoundsInABoxFollowLayersTriggersAndMoves) {
    Row row = MakeRow();  // unit boxes at z = 5, 10, 15 on layers 0, 3, 5
    auto* ghost = GameObject::Create("Ghost");
    ghost->layer = 3;
    ghost->transform().setPosition({0, 0, 30});
    auto* trigger = ghost->AddComponent<SphereCollider>();
    trigger->setTrigger(true);
    Rigidbody* box = CreateBox({0, 0, 40});
    box->gameObject()->layer = 5;
    box->setUseGravity(false);
    Steps(1);

    struct Case {
        Vector3 min, max;
        int mask;
        bool expected;
    } cases[] = {
        {{-1, -1, 4.6f}, {1, 1, 5.4f}, LayerMask::kEverything, true},  // inside box 0
        {{-1, -1, 6.0f}, {1, 1, 9.0f}, LayerMask::kEverything, false},  // between boxes 0 and 1
        {{-1, -1, 4.0f}, {1, 1, 11.0f}, 1 << 5, false},                 // boxes 0 and 1, wrong layer
        {{-1, -1, 4.0f}, {1, 1, 16.0f}, 1 << 5, true},
        {{-1, -1, 29.0f}, {1, 1, 31.0f}, LayerMask::kEverything, false},  // a trigger only
        {{-1, -1, 39.0f}, {1, 1, 41.0f}, 1 << 5, true},                   // a body
        {{-1, -1, 39.0f}, {1, 1, 41.0f}, 1 << 3, false},
        {{1, 1, 16.0f}, {-1, -1, 4.0f}, 1 << 3, true},  // corners either way round
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.min.z);
        EXPECT_EQ(Physics::AnyBoundsInBox(c.min, c.max, c.mask), c.expected);
    }
    Physics::setQueriesHitTriggers(true);
    EXPECT_TRUE(Physics::AnyBoundsInBox({-1, -1, 29}, {1, 1, 31}));
    Physics::setQueriesHitTriggers(false);

    // Moved since the last step: found where it is now, not where it was.
    row.boxes[1]->transform().setPosition({0, 0, 7.5f});
    EXPECT_TRUE(Physics::AnyBoundsInBox({-1, -1, 7.0f}, {1, 1, 8.0f}, 1 << 3));
    EXPECT_FALSE(Physics::AnyBoundsInBox({-1, -1, 9.6f}, {1, 1, 10.4f}, 1 << 3));

    // A box that cannot be tested says yes, leaving the answer to the rays.
    EXPECT_TRUE(Physics::AnyBoundsInBox({0, 0, 0}, {Mathf::Infinity, 0, 0}, LayerMask::kNothing));

    // Every hit of short rays scattered over the track lies where the box around the ray says yes.
    int hits = 0;
    for (int i = 0; i < 200; ++i) {
        const Vector3 o{-0.6f + 0.004f * i, -0.4f + 0.003f * i, 0.2f * i};
        const Vector3 e = o + Vector3{0.3f, 0.2f, 0.9f};
        if (!Physics::Raycast(o, e - o, (e - o).magnitude())) continue;
        ++hits;
        EXPECT_TRUE(Physics::AnyBoundsInBox(Vector3::Min(o, e), Vector3::Max(o, e))) << i;
    }
    EXPECT_GE(hits, 10) << "the rays must meet the boxes for the comparison to mean anything";
}

TEST_F(RaycastTest, ABodyTheMaskRefusesHidesNothingBehindIt) {
    BoxCollider* floor = CreateFloor(0.0f);
    auto* boat = GameObject::Create("Boat");
    boat->layer = 7;
    boat->transform().setPosition({0, 2, 0});
    boat->AddComponent<Rigidbody>()->setUseGravity(false);
    auto* hull = boat->AddComponent<CapsuleCollider>();
    RaycastHit hit;
    // From inside the hull, as a boat's own probes start, and from above through it.
    for (Vector3 from : {Vector3{0, 2, 0}, Vector3{0, 50, 0}}) {
        ASSERT_TRUE(Physics::Raycast(from, Vector3::down(), hit, Mathf::Infinity, ~(1 << 7)));
        EXPECT_EQ(hit.collider, floor);
        EXPECT_NEAR(hit.point.y, 0.0f, 1e-3f);
    }
    ASSERT_TRUE(Physics::Raycast({0, 50, 0}, Vector3::down(), hit));
    EXPECT_EQ(hit.collider, hull);
}

TEST_F(RaycastTest, RaysFollowEveryPoseChangeBetweenThem) {
    // A static collider under a parent, and a body's child collider: both move only through a
    // transform above them.
    auto* rig = GameObject::Create("Rig");
    auto* plate = GameObject::Create("Plate", rig);
    plate->AddComponent<BoxCollider>()->setSize({2, 1, 2});
    auto* boat = GameObject::Create("Boat");
    boat->AddComponent<Rigidbody>()->setIsKinematic(true);
    auto* mast = GameObject::Create("Mast", boat);
    mast->AddComponent<BoxCollider>();
    boat->transform().setPosition({20, 0, 0});
    Steps(1);
    for (int i = 0; i < 3; ++i) {
        const float x = 5.0f * static_cast<float>(i);
        rig->transform().setPosition({x, 0, 0});
        mast->transform().setLocalPosition({0, 0, 3.0f + x});
        EXPECT_TRUE(Physics::Raycast({x, 10, 0}, Vector3::down()));
        EXPECT_TRUE(Physics::Raycast({x, 10, 0}, Vector3::down()));  // nothing moved in between
        EXPECT_FALSE(Physics::Raycast({x - 5.0f, 10, 0}, Vector3::down())) << i;
        EXPECT_TRUE(Physics::Raycast({20, 10, 3.0f + x}, Vector3::down())) << i;
        EXPECT_FALSE(Physics::Raycast({20, 10, -2.0f + x}, Vector3::down())) << i;
    }
}

TEST_F(RaycastTest, BadRaysAreRefusedWithALogLine) {
    CreateFloor(0.0f);
    const float nan = std::nanf("");
    ErrorCounter errors;
    EXPECT_FALSE(Physics::Raycast({nan, 5, 0}, Vector3::down()));
    EXPECT_FALSE(Physics::Raycast({0, 5, 0}, {0, nan, 0}));
    EXPECT_FALSE(Physics::Raycast({0, 5, 0}, Vector3::zero()));
    EXPECT_EQ(errors.count, 3);
    EXPECT_TRUE(Physics::Raycast({0, 5, 0}, Vector3::down()));
}

}  // namespace
}  // namespace physics_test

namespace physics_test {
namespace {

// The ceiling probe of a boat starts on its hull's axis: its own hull must not count as a hit.
TEST_F(RaycastTest, RaysStartingInsideAShapeDoNotHitIt) {
    auto* boat = GameObject::Create("Boat");
    auto* capsule = boat->AddComponent<CapsuleCollider>();
    capsule->setDirection(CapsuleCollider::Direction::Z);
    boat->AddComponent<Rigidbody>()->setUseGravity(false);
    auto* crate = GameObject::Create("Crate");
    crate->AddComponent<BoxCollider>()->setSize({4, 4, 4});
    crate->transform().setPosition({10, 0, 0});
    for (float z : {-0.5f, 0.0f, 0.5f})
        EXPECT_FALSE(Physics::Raycast({0, 0, z}, Vector3::up(), 0.6f)) << z;
    EXPECT_FALSE(Physics::Raycast({10, 0, 0}, Vector3::up(), 1.9f));
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, Vector3::right(), hit));
    EXPECT_EQ(hit.gameObject(), crate);
}

}  // namespace
}  // namespace physics_test

namespace physics_test {
namespace {

// Whatever order the colliders entered the world in, and whichever way the ray runs (along an axis,
// where its direction has zero parts, or slanting), the nearest one along it is the hit; a ray that
// passes just beside a box misses it.
TEST_F(RaycastTest, TheNearestAlongTheRayIsHitWhateverOrderTheyWereAddedIn) {
    // A column of boxes at y = 2, 5, 8, 11, made out of order, and a body among them.
    for (int k : {2, 0, 3}) {
        auto* go = GameObject::Create("Level" + std::to_string(k));
        go->transform().setPosition({0, 2.0f + 3.0f * k, 0});
        go->AddComponent<BoxCollider>();
    }
    Rigidbody* body = CreateBox({0, 5, 0});
    body->setIsKinematic(true);
    Engine::Get().Frame(kStep);
    struct Case {
        Vector3 origin, direction;
        float expectY;  // centre of the box hit; NaN: no hit
    } cases[] = {
        {{0, 20, 0}, {0, -1, 0}, 11},         {{0, -5, 0}, {0, 1, 0}, 2},
        {{0, 6.5f, 0}, {0, -1, 0}, 5},        {{0, 6.5f, 0}, {0, 1, 0}, 8},
        {{-10, 20.8f, 0}, {1, -1, 0}, 11},     {{0.2f, 20, -0.1f}, {0, -1, 0.001f}, 11},
        {{0.6f, 20, 0}, {0, -1, 0}, NAN},     {{-10, 5, 0.3f}, {1, 0, 0}, 5},
    };
    for (const Case& c : cases) {
        RaycastHit hit;
        const bool got = Physics::Raycast(c.origin, c.direction, hit, 100.0f);
        if (std::isnan(c.expectY)) {
            EXPECT_FALSE(got) << c.origin << " towards " << c.direction;
            continue;
        }
        ASSERT_TRUE(got) << c.origin << " towards " << c.direction;
        EXPECT_NEAR(hit.collider->transform().position().y, c.expectY, 1e-4f) << c.origin << " towards " << c.direction;
    }
}

// Long, thin boxes far larger than the ray (a water strip thousands of units long) must still be hit
// wherever the ray starts over them, at any ray length.
TEST_F(RaycastTest, HugeBoxesAreHitAnywhereAlongThem) {
    auto* go = GameObject::Create("Strip");
    go->transform().setPosition({0, -0.5f, 1900});
    go->AddComponent<BoxCollider>()->setSize({200, 1, 4000});
    struct Case {
        Vector3 origin;
        float length;
    } cases[] = {{{0, 1.5f, 1}, Mathf::Infinity},   {{0, 1.5f, 37}, 10.0f},  {{3, 0.7f, 37}, 10.0f},
                 {{-90, 4, 3800}, Mathf::Infinity}, {{0, 1.5f, 1000}, 2.0f}, {{12, 50, 2500}, 100.0f}};
    for (const Case& c : cases) {
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast(c.origin, {0, -1, 0}, hit, c.length))
            << c.origin << " length " << c.length;
        EXPECT_NEAR(hit.point.y, 0.0f, 1e-3f) << c.origin;
        EXPECT_NEAR(hit.distance, c.origin.y, 1e-3f) << c.origin;
        EXPECT_NEAR(hit.normal.y, 1.0f, 1e-4f) << c.origin;
    }
}

}  // namespace
}  // namespace physics_test
