/*
 * Checks which contact and trigger reports the physics engine sends, what they carry, and which
 * colliders are let through. A test builds a small scene, attaches a Recorder or Vandal to the
 * objects of interest, advances by fixed steps, then reads the stored events and the final
 * heights. Height tells held from fallen: a unit box rests at y = 0.5, while 1.5 s of free fall
 * covers about 11 units, far past the -2 bounds. Hooks go on before stepping, since a Recorder
 * holds just what arrives after it is attached.
 */
#include <cmath>

#include "tests/engine/physics/PhysicsFixture.h"

namespace physics_test {
namespace {

using ContactTest = PhysicsTest;

// Box bottom 2 above the floor: it lands at about sqrt(2 g 2) = 6.26 units per second.
struct DropScene {
    BoxCollider* floor;
    Rigidbody* box;
    Recorder* onBox;
    Recorder* onFloor;
};

// Recorders go on both objects before the first step, so neither side can miss the landing, which
// comes after sqrt(2 * 2 / 9.81) = 0.64 s, about 32 steps.
DropScene Drop() {
    DropScene s;
    s.floor = PhysicsTest::CreateFloor(0.0f);
    s.onFloor = s.floor->gameObject()->AddComponent<Recorder>();
    auto* go = GameObject::Create("Box");
    go->transform().setPosition({0, 2.5f, 0});
    go->AddComponent<BoxCollider>();
    s.box = go->AddComponent<Rigidbody>();
    s.onBox = go->AddComponent<Recorder>();
    return s;
}

TEST_F(ContactTest, OneEnterPerTouchWithTheApproachVelocity) {
    DropScene s = Drop();
    // 100 steps: the box lands after about 0.64 s and then rests for the remainder, so a touch
    // that entered again while resting would raise the count.
    Seconds(2.0f);
    ASSERT_EQ(s.onBox->Count("enter"), 1);
    EXPECT_EQ(s.onBox->Count("exit"), 0);
    ASSERT_EQ(s.onFloor->Count("enter"), 1);

    // This refers into the recorder's vector; stepping further while it is in use could add an
    // event, reallocate the vector and leave it dangling.
    const Collision& c = s.onBox->First("enter")->collision;
    EXPECT_EQ(c.collider, s.floor);
    EXPECT_EQ(c.gameObject, s.floor->gameObject());
    // The floor has no Rigidbody, so the box's report carries none; the floor's report below names
    // the box's body.
    EXPECT_EQ(c.rigidbody, nullptr);
    // The floor's velocity minus the box's: up, at the landing speed (within one step of fall).
    EXPECT_NEAR(c.relativeVelocity.y, std::sqrt(2 * 9.81f * 2.0f), 0.25f);
    EXPECT_NEAR(c.relativeVelocity.x, 0.0f, 1e-4f);
    ASSERT_GE(c.contactCount(), 1);
    for (const ContactPoint& p : c.contacts) {
        EXPECT_NEAR(p.normal.y, 1.0f, 1e-3f);  // from the floor towards the box
        EXPECT_NEAR(p.point.y, 0.0f, 0.05f);
        EXPECT_EQ(p.thisCollider, s.box->gameObject()->GetComponent<Collider>());
        EXPECT_EQ(p.otherCollider, s.floor);
    }

    // The same touch seen from the floor: the velocity difference and the normal both change sign,
    // so y is about -6.26 here against 6.26 above.
    const Collision& f = s.onFloor->First("enter")->collision;
    EXPECT_EQ(f.rigidbody, s.box);
    EXPECT_NEAR(f.relativeVelocity.y, -c.relativeVelocity.y, 1e-5f);
    ASSERT_GE(f.contactCount(), 1);
    EXPECT_NEAR(f.GetContact(0).normal.y, -1.0f, 1e-3f);
}

TEST_F(ContactTest, PartingReportsExitAndTheNextTouchEntersAgain) {
    DropScene s = Drop();
    Seconds(1.5f);
    // The box has been at rest since about 0.64 s, so lifting it is what ends the touch.
    s.box->setPosition({0, 4, 0});
    Steps(1);
    EXPECT_EQ(s.onBox->Count("exit"), 0);  // one step apart is not yet a parting
    Steps(1);
    EXPECT_EQ(s.onBox->Count("exit"), 1);
    EXPECT_EQ(s.onFloor->Count("exit"), 1);
    // The exit is the newest event on the box, and it carries no contact points.
    EXPECT_EQ(s.onBox->events.back().collision.contactCount(), 0);
    // From y = 4 the bottom has 3.5 to fall, which takes about 0.84 s, so 1.5 s is enough for the
    // second landing.
    Seconds(1.5f);
    EXPECT_EQ(s.onBox->Count("enter"), 2);
    EXPECT_EQ(s.onBox->Count("exit"), 1);
}

TEST_F(ContactTest, ReportsReachTheBodyObjectAndTheChildColliderObject) {
    BoxCollider* floor = CreateFloor(0.0f);
    auto* boat = GameObject::Create("Boat");
    boat->transform().setPosition({0, 2, 0});
    auto* rb = boat->AddComponent<Rigidbody>();
    auto* onBoat = boat->AddComponent<Recorder>();
    // The body sits on the parent and the only collider on this child, so a report has two objects
    // to reach on the boat's side.
    auto* hull = GameObject::Create("Hull", boat);
    // The hull's centre is 0.5 below the origin and its half height is 0.25, which puts its bottom
    // at -0.75.
    hull->transform().setLocalPosition({0, -0.5f, 0});
    auto* hullCollider = hull->AddComponent<BoxCollider>();
    hullCollider->setSize({1, 0.5f, 3});
    auto* onHull = hull->AddComponent<Recorder>();
    auto* onFloor = floor->gameObject()->AddComponent<Recorder>();

    EXPECT_EQ(hullCollider->attachedRigidbody(), rb);
    Seconds(2.0f);
    ASSERT_EQ(onBoat->Count("enter"), 1);
    ASSERT_EQ(onHull->Count("enter"), 1);
    EXPECT_EQ(onBoat->First("enter")->collision.collider, floor);
    // The floor is told of the collider that touched it, the child's, but of the body that owns
    // it, the parent's.
    EXPECT_EQ(onFloor->First("enter")->collision.collider, hullCollider);
    EXPECT_EQ(onFloor->First("enter")->collision.rigidbody, rb);
    // The hull's bottom rests on the floor, so the boat's origin sits 0.75 up.
    EXPECT_NEAR(rb->position().y, 0.75f, 0.03f);
}

TEST_F(ContactTest, TriggersReportEnterAndExitAndPushNothing) {
    CreateFloor(0.0f);
    auto* coin = GameObject::Create("Coin");
    coin->transform().setPosition({0, 3, 0});
    auto* sphere = coin->AddComponent<SphereCollider>();
    sphere->setTrigger(true);
    auto* onCoin = coin->AddComponent<Recorder>();
    // The box falls 5.5 to the floor in about 1.06 s and crosses the coin on the way, so 2 s
    // covers both trigger reports and the landing.
    Rigidbody* box = CreateBox({0, 6, 0});
    auto* onBox = box->gameObject()->AddComponent<Recorder>();

    Seconds(2.0f);
    EXPECT_EQ(onCoin->Count("trigger enter"), 1);
    EXPECT_EQ(onCoin->Count("trigger exit"), 1);
    EXPECT_EQ(onBox->Count("trigger enter"), 1);
    EXPECT_EQ(onBox->Count("trigger exit"), 1);
    EXPECT_EQ(onBox->First("trigger enter")->other.get(), sphere);
    // Count compares the whole kind string, so "trigger enter" is not included here.
    EXPECT_EQ(onBox->Count("enter"), 1);  // the floor only
    EXPECT_NEAR(box->position().y, 0.5f, 0.03f);
}

TEST_F(ContactTest, AnIgnoredPairFallsThroughAndSwitchingBackRestoresIt) {
    BoxCollider* floor = CreateFloor(0.0f);
    Rigidbody* ghost = CreateBox({0, 2, 0}, {1, 1, 1}, 1.0f, "Ghost");
    // The control: it drops 3 units to the side onto the same floor and must land, which shows
    // that the ignore applies to the pair and not to the floor as a whole.
    Rigidbody* solid = CreateBox({3, 2, 0}, {1, 1, 1}, 1.0f, "Solid");
    auto* onGhost = ghost->gameObject()->AddComponent<Recorder>();
    auto* ghostCollider = ghost->gameObject()->GetComponent<Collider>();
    Physics::IgnoreCollision(ghostCollider, floor);
    // The pair was set in the other order; the ignore has to hold whichever collider comes first.
    EXPECT_TRUE(Physics::GetIgnoreCollision(floor, ghostCollider));
    Seconds(1.5f);
    EXPECT_LT(ghost->position().y, -2.0f);
    EXPECT_EQ(onGhost->Count("enter"), 0);
    EXPECT_NEAR(solid->position().y, 0.5f, 0.03f);

    Physics::IgnoreCollision(ghostCollider, floor, false);
    EXPECT_FALSE(Physics::GetIgnoreCollision(ghostCollider, floor));
    ghost->setPosition({0, 2, 0});
    // After 1.5 s of falling the ghost moves at about 14.7 units per second; cleared, it drops
    // afresh from y = 2 and lands in about 0.55 s.
    ghost->setVelocity(Vector3::zero());
    Seconds(1.5f);
    EXPECT_NEAR(ghost->position().y, 0.5f, 0.03f);
    EXPECT_EQ(onGhost->Count("enter"), 1);
}

TEST_F(ContactTest, IgnoringAPairThatIsTouchingPartsItAtOnce) {
    BoxCollider* floor = CreateFloor(0.0f);
    // Placed flush with the floor, so the touch is already established when the pair is ignored.
    Rigidbody* box = CreateBox({0, 0.5f, 0});
    auto* onBox = box->gameObject()->AddComponent<Recorder>();
    Seconds(1.0f);
    ASSERT_EQ(onBox->Count("enter"), 1);
    Physics::IgnoreCollision(box->gameObject()->GetComponent<Collider>(), floor);
    Seconds(1.0f);
    EXPECT_EQ(onBox->Count("exit"), 1);
    EXPECT_LT(box->position().y, -1.0f);
}

// A wreck: the hull and two crash colliders on children; the water ignores every one of them.
TEST_F(ContactTest, IgnoringEveryColliderOfABodyLetsItThroughButOneLeftCollidingHoldsIt) {
    for (bool leaveOne : {false, true}) {
        // Both rounds use the same positions, so the first round's boat and water must be gone
        // before the second is built.
        Engine::Get().Reset();
        MeshCollider* water = CreateMesh(Quad(40.0f));
        auto* boat = GameObject::Create("Boat");
        boat->transform().setPosition({0, 1, 0});
        boat->AddComponent<Rigidbody>();
        std::vector<Collider*> colliders{boat->AddComponent<CapsuleCollider>()};
        for (float x : {-0.5f, 0.5f}) {
            auto* part = GameObject::Create("Crash", boat);
            part->transform().setLocalPosition({x, 0, 0});
            colliders.push_back(part->AddComponent<BoxCollider>());
        }
        // Starting at 1 skips colliders[0], the capsule on the boat itself, so that one collider
        // alone has to hold the whole body up.
        for (size_t i = leaveOne ? 1 : 0; i < colliders.size(); ++i)
            Physics::IgnoreCollision(colliders[i], water);
        Seconds(1.5f);
        if (leaveOne)
            EXPECT_GT(boat->transform().position().y, 0.3f);
        else
            EXPECT_LT(boat->transform().position().y, -2.0f);
    }
}

struct LayerCase {
    int boxLayer, floorLayer;
    // Applies to layers 8 and 9 whatever layers the case gives its box and floor.
    bool ignoreBoxFloorLayers;
    bool lands;
};

class LayerCollisionTest : public PhysicsTest, public ::testing::WithParamInterface<LayerCase> {};

TEST_P(LayerCollisionTest, LayerMatrixDecidesWhoCollides) {
    const LayerCase& c = GetParam();
    Physics::IgnoreLayerCollision(8, 9, c.ignoreBoxFloorLayers);
    EXPECT_EQ(Physics::GetIgnoreLayerCollision(9, 8), c.ignoreBoxFloorLayers);
    BoxCollider* floor = CreateFloor(0.0f);
    // The layers are assigned after the colliders exist, so the simulation has to go by the later
    // value and not the one at creation.
    floor->gameObject()->layer = c.floorLayer;
    Rigidbody* box = CreateBox({0, 2, 0});
    box->gameObject()->layer = c.boxLayer;
    Seconds(1.5f);
    if (c.lands)
        EXPECT_NEAR(box->position().y, 0.5f, 0.03f);
    else
        EXPECT_LT(box->position().y, -2.0f);
}

// Ignoring 8 with 9 works in both orders, yet 8 still meets 8 and 0 still meets 9: both layers of
// the pair must match. With the flag off, 8 lands on 9.
INSTANTIATE_TEST_SUITE_P(Pairs, LayerCollisionTest,
                         ::testing::Values(LayerCase{8, 9, true, false}, LayerCase{9, 8, true, false},
                                           LayerCase{8, 8, true, true}, LayerCase{8, 9, false, true},
                                           LayerCase{0, 9, true, true}));

// A body's own excluded layers: it passes through what they hold, whatever the matrix says, parts
// at once from a touch it now excludes, and collides again once they are cleared. Both a body that is
// one collider and one of several.
TEST_F(ContactTest, ABodysExcludedLayersLetItThroughUntilCleared) {
    for (const bool compound : {false, true}) {
        SCOPED_TRACE(compound);
        BoxCollider* floor = CreateFloor(0.0f);
        floor->gameObject()->layer = 8;
        Rigidbody* box = CreateBox({0, 0.5f, 0});
        if (compound) {
            auto* part = GameObject::Create("Part", box->gameObject());
            // The part's bottom is at -0.25, above the main box's -0.5, so the compound body also
            // rests at y = 0.5 and shares the checks below.
            part->transform().setLocalPosition({0, 0, 0.3f});
            part->AddComponent<BoxCollider>()->setSize({0.5f, 0.5f, 0.5f});
        }
        Seconds(0.5f);
        ASSERT_NEAR(box->position().y, 0.5f, 0.03f) << "resting on the floor first";
        // The value is a bit mask with one bit for each layer; the floor is on layer 8, so bit 9
        // must change nothing.
        box->setExcludeLayers(1 << 9);  // another layer: still held
        Seconds(0.5f);
        EXPECT_NEAR(box->position().y, 0.5f, 0.03f);
        box->setExcludeLayers(1 << 8);
        EXPECT_EQ(box->excludeLayers(), 1 << 8);
        // 0.5 s of free fall covers about 1.23, from 0.5 to -0.73. Letting go three steps late
        // would leave about -0.45 and miss the bound, so the touch has to end promptly.
        Seconds(0.5f);
        EXPECT_LT(box->position().y, -0.5f) << "falls through the floor it was resting on";
        box->setExcludeLayers(0);
        box->setPosition({0, 2, 0});
        box->setVelocity(Vector3::zero());
        Seconds(1.5f);
        EXPECT_NEAR(box->position().y, 0.5f, 0.03f) << "lands again";
        Object::Destroy(floor->gameObject());
        Object::Destroy(box->gameObject());
        // A step runs after the destroys, before the next round puts a new floor and box in the
        // same places.
        Steps(1);
    }
}

// Hooks that wreck the world while reports are going out.
struct Vandal : Component {
    // Both flags start off, so a test switches on just the harm it wants done from inside the
    // callback.
    bool destroyOther = false;
    bool disableSelf = false;
    int enters = 0;
    void OnCollisionEnter(const Collision& c) override {
        ++enters;
        if (destroyOther) Object::Destroy(c.gameObject);
        if (disableSelf) GetComponent<Collider>()->setEnabled(false);
    }
};

TEST_F(ContactTest, HooksMayDestroyOrDisableWhatTheyTouch) {
    CreateFloor(0.0f);
    Rigidbody* a = CreateBox({0, 2, 0});
    auto* va = a->gameObject()->AddComponent<Vandal>();
    va->disableSelf = true;
    Rigidbody* b = CreateBox({5, 2, 0});
    // Its top is at 1 and the bottom of b starts at 1.5, so b strikes the victim before it can
    // reach the floor.
    Rigidbody* victim = CreateBox({5, 0.5f, 0});
    auto* vb = b->gameObject()->AddComponent<Vandal>();
    vb->destroyOther = true;
    // A raw pointer could not tell whether the body is gone; the Ref tests false once it is
    // destroyed.
    Ref<Rigidbody> victimRef(victim);
    Seconds(2.0f);
    EXPECT_EQ(va->enters, 1);
    EXPECT_LT(a->position().y, -2.0f);  // its collider went off: it fell through
    EXPECT_FALSE(victimRef);
    // With the victim gone, b can go on to touch the floor, so its count is only a lower bound.
    EXPECT_GE(vb->enters, 1);
}

}  // namespace
}  // namespace physics_test

namespace physics_test {
namespace {

// A boat carrying a pick-up sphere on a child object sails past a coin and a marker post.
TEST_F(ContactTest, ATriggerOnABodyMovesWithItAndReportsToTheBodysObject) {
    auto* boat = GameObject::Create("Boat");
    boat->AddComponent<BoxCollider>();
    auto* rb = boat->AddComponent<Rigidbody>();
    rb->setUseGravity(false);
    auto* onBoat = boat->AddComponent<Recorder>();
    auto* magnet = GameObject::Create("Magnet", boat);
    // The reach spans z 1.5 to 4.5 ahead of the boat's origin, clear of the hull, which ends at
    // 0.5.
    magnet->transform().setLocalPosition({0, 0, 3});
    auto* reach = magnet->AddComponent<SphereCollider>();
    reach->setRadius(1.5f);
    reach->setTrigger(true);
    EXPECT_EQ(reach->attachedRigidbody(), rb);

    auto* coin = GameObject::Create("Coin");
    // At x = 1 the coin is within the combined radii, 1.5 + 0.3 = 1.8, but its near edge at 0.7
    // clears the hull's side at 0.5.
    coin->transform().setPosition({1, 0, 20});
    auto* coinTrigger = coin->AddComponent<SphereCollider>();
    coinTrigger->setRadius(0.3f);
    coinTrigger->setTrigger(true);
    auto* onCoin = coin->AddComponent<Recorder>();
    auto* post = GameObject::Create("Post");
    // The post's near face is at x = -1.25, inside the reach of 1.5 and outside the hull's 0.5.
    post->transform().setPosition({-1.5f, 0, 40});
    auto* postBox = post->AddComponent<BoxCollider>();
    postBox->setSize({0.5f, 4, 0.5f});

    rb->setVelocity({0, 0, 10});
    // At 10 units per second the magnet goes from z = 3 to about 53, past the coin at 20 and then
    // the post at 40, so both exits have happened and events[0] is the coin.
    Seconds(5.0f);
    EXPECT_GT(magnet->transform().position().z, 50.0f);
    ASSERT_EQ(onBoat->Count("trigger enter"), 2);  // the coin and the post, never its own hull
    EXPECT_EQ(onBoat->events[0].other.get(), coinTrigger);
    EXPECT_EQ(onBoat->Count("trigger exit"), 2);
    ASSERT_EQ(onCoin->Count("trigger enter"), 1);
    EXPECT_EQ(onCoin->First("trigger enter")->other.get(), reach);
    EXPECT_EQ(onBoat->Count("enter"), 0);  // the hull passed beside the post
    EXPECT_NEAR(rb->velocity().z, 10.0f, 1e-3f);
}

}  // namespace
}  // namespace physics_test

namespace physics_test {
namespace {

// A kinematic paddle moved through its Transform: the crate it meets feels the paddle's speed.
TEST_F(ContactTest, AKinematicBodysMoveCountsInTheRelativeVelocity) {
    CreateFloor(0.0f);
    // The paddle's bottom is at 0.1, so it does not rub on the floor. Its front face is 2 from the
    // crate, which 20 of the 40 moves close.
    Rigidbody* paddle = CreateBox({-3, 0.6f, 0}, {1, 1, 4}, 1.0f, "Paddle");
    paddle->setIsKinematic(true);
    Rigidbody* crate = CreateBox({0, 0.5f, 0}, {1, 1, 1}, 1.0f, "Crate");
    auto* onCrate = crate->gameObject()->AddComponent<Recorder>();
    Seconds(0.5f);
    // Drops the crate's reports from settling on the floor, leaving those from the paddle's run.
    onCrate->events.clear();
    for (int i = 0; i < 40; ++i) {
        paddle->MovePosition(paddle->position() + Vector3{0.1f, 0, 0});  // 5 units per second
        Steps(1);
    }
    const Recorder::Event* hit = nullptr;
    for (auto& e : onCrate->events)
        if (e.kind == "enter" && e.other.get() == paddle->gameObject()->GetComponent<Collider>()) hit = &e;
    ASSERT_NE(hit, nullptr);
    // The paddle's 0.1 / 0.02 = 5 minus the resting crate's 0, positive because the other side's
    // velocity comes first.
    EXPECT_NEAR(hit->collision.relativeVelocity.x, 5.0f, 0.05f);
    EXPECT_EQ(hit->collision.rigidbody, paddle);
}

}  // namespace
}  // namespace physics_test
