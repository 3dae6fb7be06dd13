/*
 * Tests colliders through what they do in the world: rays measure where a surface lies, and bodies
 * are dropped, slid or spun to see how they settle. Shapes, scaling, mesh data, enabling,
 * ownership by bodies and clean-up each have their tests. Setup comes first, then Steps or Seconds
 * advance the simulation, then positions, contact events or object counts are compared. Several
 * tests share BuildBoat, whose object names they use to pick out colliders. Loops that build more
 * than one world reset the engine at the start of each round.
 */
#include <cmath>

#include "tests/engine/physics/PhysicsFixture.h"

namespace physics_test {
namespace {

using ColliderTest = PhysicsTest;

// Height of the topmost surface under y = 100. A miss gives minus infinity, which no tolerance
// around an expected height accepts, so a missing collider fails the comparison.
float TopAt(float x, float z) {
    RaycastHit hit;
    return Physics::Raycast({x, 100, z}, Vector3::down(), hit) ? hit.point.y : -INFINITY;
}

TEST_F(ColliderTest, CapsuleDroppedOnAMeshComesToRestOnIt) {
    CreateMesh(Quad(40.0f, 0.0f));
    struct Case {
        CapsuleCollider::Direction direction;
        float restY;
    };
    // Lying along z the capsule rests at its radius, 0.5; standing along y it rests at half its
    // height, 1.5. Height here runs from tip to tip, caps included.
    for (Case c : {Case{CapsuleCollider::Direction::Z, 0.5f}, Case{CapsuleCollider::Direction::Y, 1.5f}}) {
        auto* go = GameObject::Create("Boat");
        // The first capsule stays in the world for the second round, so the two are dropped ten
        // units apart.
        go->transform().setPosition({c.direction == CapsuleCollider::Direction::Z ? -5.0f : 5.0f, 4, 0});
        auto* capsule = go->AddComponent<CapsuleCollider>();
        capsule->setRadius(0.5f);
        capsule->setHeight(3.0f);
        capsule->setDirection(c.direction);
        auto* rb = go->AddComponent<Rigidbody>();
        rb->setConstraints(RigidbodyConstraints::FreezeRotation);  // a standing capsule would topple
        Seconds(3.0f);
        EXPECT_NEAR(rb->position().y, c.restY, 0.03f);
        // Height alone would also pass for a body just moving through the right place, so it must
        // be nearly still too.
        EXPECT_LT(rb->velocity().magnitude(), 0.05f);
    }
}

// The top is measured by a ray from above and halfX by a ray coming in from x = 50, both in world
// units after scaling.
struct ShapeCase {
    const char* name;
    std::function<void(GameObject*)> build;
    Vector3 scale;
    float top;    // highest point at x = z = 0
    float halfX;  // extent along x at the shape's centre height
    // Height of the sideways ray. It has to follow a shape whose centre is moved, or the ray would
    // only graze its top face.
    float centreY = 0.0f;
};

class ColliderShapeTest : public PhysicsTest, public ::testing::WithParamInterface<ShapeCase> {};

TEST_P(ColliderShapeTest, SizeCenterAndScaleGiveTheShapesExtent) {
    const ShapeCase& c = GetParam();
    auto* go = GameObject::Create(c.name);
    // The scale is in place before the collider is added, so these cases check a shape built at
    // that scale; changing the scale later is tested with the wave mesh.
    go->transform().setLocalScale(c.scale);
    c.build(go);
    // A sphere stays round under uneven scale and takes the largest factor: radius 0.5 scaled by
    // (3, 1, 1) reaches 1.5 upwards as well as sideways.
    EXPECT_NEAR(TopAt(0, 0), c.top, 0.01f) << c.name;
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({50, c.centreY, 0}, Vector3::left(), hit)) << c.name;
    EXPECT_NEAR(hit.point.x, c.halfX, 0.01f) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, ColliderShapeTest,
    ::testing::Values(ShapeCase{"box",
                                [](GameObject* g) {
                                    // Half the height times the scale, 4 / 2 * 0.5, puts the top
                                    // at 1; x is unscaled and gives 2 / 2 = 1.
                                    g->AddComponent<BoxCollider>()->setSize({2, 4, 6});
                                },
                                {1, 0.5f, 1},
                                1.0f,
                                1.0f},
                      ShapeCase{
                          "box with centre",
                          [](GameObject* g) {
                              auto* b = g->AddComponent<BoxCollider>();
                              b->setSize({2, 2, 2});
                              // The offset is along y, which is unscaled here, while half the
                              // width of 2 times 3 gives 3.
                              b->setCenter({0, -1, 0});  // top face at the origin, shape centre at y = -1
                          },
                          {3, 1, 1},
                          0.0f,
                          3.0f,
                          -1.0f},
                      ShapeCase{"sphere",
                                [](GameObject* g) { g->AddComponent<SphereCollider>()->setRadius(0.5f); },
                                {3, 1, 1},
                                1.5f,
                                1.5f},
                      ShapeCase{"capsule along x",
                                [](GameObject* g) {
                                    auto* c = g->AddComponent<CapsuleCollider>();
                                    c->setDirection(CapsuleCollider::Direction::X);
                                    c->setRadius(0.5f);
                                    // Tip to tip, so x reaches 4 / 2 = 2 and not 2 plus a cap.
                                    c->setHeight(4.0f);
                                },
                                {1, 1, 1},
                                0.5f,
                                2.0f},
                      ShapeCase{"capsule shorter than its width is a sphere",
                                [](GameObject* g) {
                                    auto* c = g->AddComponent<CapsuleCollider>();
                                    c->setRadius(1.0f);
                                    // Less than twice the radius leaves no straight part. The caps
                                    // keep their radius of 1, and the shape is not squashed to the
                                    // height.
                                    c->setHeight(0.5f);
                                },
                                {1, 1, 1},
                                1.0f,
                                1.0f}),
    [](const auto& info) {
        // GoogleTest takes only letters, digits and underscores in these names, so "box with
        // centre" becomes box_with_centre. The cast is needed because isalnum is undefined for a
        // negative char.
        std::string n = info.param.name;
        for (char& ch : n)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    });

// A wave: a mesh at local height 1 whose object is scaled by (1, h, 1) as it rises.
TEST_F(ColliderTest, MeshScaledAtRunTimeMovesItsSurfaceAndLiftsWhatRestsOnIt) {
    MeshCollider* wave = CreateMesh(Quad(20.0f, 1.0f));
    // Scale 0 puts every vertex at y = 0, since height 1 times 0 is 0. The surface must still hold
    // the box in this state.
    wave->transform().setLocalScale({1, 0, 1});
    Rigidbody* boat = CreateBox({0, 1, 0});
    // Added before the first step, so the landing is counted as the one expected enter.
    auto* onBoat = boat->gameObject()->AddComponent<Recorder>();
    ErrorCounter errors;
    Seconds(1.0f);
    EXPECT_NEAR(TopAt(3, 3), 0.0f, 1e-3f);  // flat, not broken
    EXPECT_NEAR(boat->position().y, 0.5f, 0.03f);
    for (int i = 1; i <= 50; ++i) {
        // The float divisor matters: whole-number division would leave the scale at 0 until the
        // last step. The surface climbs 0.02 a step, to 1 after 50.
        wave->transform().setLocalScale({1, i / 50.0f, 1});
        Steps(1);
    }
    Seconds(0.5f);
    EXPECT_NEAR(TopAt(3, 3), 1.0f, 1e-3f);
    EXPECT_NEAR(boat->position().y, 1.5f, 0.05f);
    EXPECT_EQ(onBoat->Count("enter"), 1);  // lifted, never let go
    EXPECT_EQ(errors.count, 0) << errors.last;
}

TEST_F(ColliderTest, BadMeshDataIsDroppedWithALogLine) {
    // Counting starts before the mesh is created, because the lines about bad data come from
    // Create.
    ErrorCounter errors;
    // Four groups of indices: 0, 2, 1 is good; 0, 3, 2 uses the NaN vertex; 0, 1, 9 points past
    // the four vertices; and the last 0, 1 is no whole triangle. One triangle is left.
    auto mesh = TriangleMesh::Create({{-5, 0, -5}, {5, 0, -5}, {5, 0, 5}, {std::nanf(""), 0, 0}},
                                     {0, 2, 1, 0, 3, 2, 0, 1, 9, 0, 1});
    EXPECT_EQ(mesh->triangleCount(), 1);
    EXPECT_GE(errors.count, 2);
    auto empty = TriangleMesh::Create({}, {});
    MeshCollider* none = CreateMesh(empty);
    MeshCollider* one = CreateMesh(mesh, {0, 0, 0});
    EXPECT_TRUE(empty->empty());
    // The triangle that is kept covers the half of the square where x is greater than z, so (4,
    // -2) hits it and (-4, 2) does not.
    EXPECT_NEAR(TopAt(4, -2), 0.0f, 1e-3f);
    EXPECT_FALSE(Physics::Raycast({-4, 10, 2}, Vector3::down()));  // the dropped half
    // A collider whose mesh arrives later starts colliding then.
    none->setSharedMesh(Quad(4.0f, 3.0f));
    // The late mesh lies above the first one, so the ray can only answer 3 if the new surface is
    // really there.
    EXPECT_NEAR(TopAt(0, 0), 3.0f, 1e-3f);
    (void)one;
}

TEST_F(ColliderTest, DisabledCollidersAndInactiveObjectsAreOutOfTheWorld) {
    BoxCollider* floor = CreateFloor(0.0f);
    floor->setEnabled(false);
    EXPECT_FALSE(Physics::Raycast({0, 10, 0}, Vector3::down()));
    floor->setEnabled(true);
    EXPECT_TRUE(Physics::Raycast({0, 10, 0}, Vector3::down()));
    floor->gameObject()->SetActive(false);
    EXPECT_FALSE(Physics::Raycast({0, 10, 0}, Vector3::down()));
    Rigidbody* box = CreateBox({0, 2, 0});
    Seconds(1.0f);
    // A floor still in the world would have stopped the box at 0.5, so being below -1 shows that
    // it fell through.
    EXPECT_LT(box->position().y, -1.0f);
    floor->gameObject()->SetActive(true);
    // Cast at x = 5, away from the box's column, so only the floor can be hit.
    EXPECT_TRUE(Physics::Raycast({5, 10, 0}, Vector3::down()));
}

// A boat: body on the root, hull and crash colliders on children, one nested child body.
GameObject* BuildBoat() {
    // Gives two bodies: the root owns the capsule and both crash boxes, and the flag owns its
    // sphere. The boxes sit two levels down under a holder with no body, so finding their owner
    // takes a search up the parents.
    auto* boat = GameObject::Create("Boat");
    boat->AddComponent<Rigidbody>();
    boat->AddComponent<CapsuleCollider>()->setDirection(CapsuleCollider::Direction::Z);
    auto* holder = GameObject::Create("Crash", boat);
    for (float z : {-1.0f, 1.0f}) {
        auto* part = GameObject::Create("Part", holder);
        part->transform().setLocalPosition({0, 0, z});
        part->AddComponent<BoxCollider>();
    }
    auto* flag = GameObject::Create("Flag", boat);
    flag->transform().setLocalPosition({0, 3, 0});
    // Its own body cuts the sphere off from the boat's, although it is still a child in the
    // hierarchy.
    flag->AddComponent<Rigidbody>();
    flag->AddComponent<SphereCollider>();
    return boat;
}

TEST_F(ColliderTest, CollidersBelongToTheNearestBodyAbove) {
    GameObject* boat = BuildBoat();
    auto* rb = boat->GetComponent<Rigidbody>();
    for (Collider* c : boat->GetComponentsInChildren<Collider>()) {
        Rigidbody* expected =
            c->gameObject()->name == "Flag" ? c->gameObject()->GetComponent<Rigidbody>() : rb;
        EXPECT_EQ(c->attachedRigidbody(), expected) << c->gameObject()->name;
    }
    // Bodies and colliders in any build order end up the same way.
    Engine::Get().Reset();
    {
        Engine::BuildScope scope;
        boat = BuildBoat();
    }
    // Taken anew along with boat: Reset ended the world that the first pair of pointers belonged
    // to.
    rb = boat->GetComponent<Rigidbody>();
    for (Collider* c : boat->GetComponentsInChildren<Collider>()) {
        if (c->gameObject()->name == "Part") {
            EXPECT_EQ(c->attachedRigidbody(), rb);
        }
    }
}

TEST_F(ColliderTest, RemovingTheBodyLeavesItsCollidersStaticWhereTheyAre) {
    CreateFloor(-10.0f);
    GameObject* boat = BuildBoat();
    boat->transform().setPosition({0, 5, 0});
    auto* rb = boat->GetComponent<Rigidbody>();
    Object::Destroy(rb);
    Steps(1);  // the body goes at the end of this frame, after one more step of falling
    // Read after the step in which the body goes. From here the boat must not move at all, so the
    // later comparison uses this height and not the starting 5.
    float y = boat->transform().position().y;
    Seconds(1.0f);
    for (Collider* c : boat->GetComponentsInChildren<Collider>()) {
        if (c->gameObject()->name == "Part") {
            EXPECT_EQ(c->attachedRigidbody(), nullptr);
        }
    }
    EXPECT_FLOAT_EQ(boat->transform().position().y, y);
    // The ray at z = 1 meets the front crash box, whose top is half a unit over the boat's origin.
    EXPECT_NEAR(TopAt(0, 1), y + 0.5f, 1e-3f);
}

TEST_F(ColliderTest, CentreOfMassFollowsTheEnabledColliders) {
    auto* boat = GameObject::Create("Boat");
    auto* rb = boat->AddComponent<Rigidbody>();
    // Without gravity the only motion is the spin given below, so positions can be compared with
    // plain geometry.
    rb->setUseGravity(false);
    auto* bow = GameObject::Create("Bow", boat);
    bow->transform().setLocalPosition({0, 0, 2});
    auto* bowBox = bow->AddComponent<BoxCollider>();
    auto* stern = GameObject::Create("Stern", boat);
    stern->transform().setLocalPosition({0, 0, -2});
    auto* sternBox = stern->AddComponent<BoxCollider>();
    // With both boxes counted the centre would lie at 0. With the stern box disabled only the bow
    // box weighs, which puts it at z = 2.
    sternBox->setEnabled(false);
    EXPECT_NEAR(rb->centerOfMass().z, 2.0f, 1e-4f);
    // Local and world values agree because the boat still stands unturned at the origin.
    EXPECT_NEAR(rb->worldCenterOfMass().z, 2.0f, 1e-4f);

    // The wreck: hull off, crash parts on.
    bowBox->setEnabled(false);
    sternBox->setEnabled(true);
    // Mass centre and inertia are both recomputed after the swap, so that the spin below turns
    // about the stern box.
    rb->ResetCenterOfMass();
    rb->ResetInertiaTensor();
    EXPECT_NEAR(rb->centerOfMass().z, -2.0f, 1e-4f);

    // Spinning about the new centre swings the object's origin around it.
    rb->setAngularVelocity({0, 3.14159265f, 0});
    // Pi radians a second over 50 steps, one second, is half a turn. The origin starts 2 in front
    // of the centre at z = -2 and ends 2 behind it, at -4, while the stern box sits on the centre
    // and stays.
    Steps(50);
    EXPECT_NEAR(rb->worldCenterOfMass().z, -2.0f, 1e-3f);
    EXPECT_NEAR(boat->transform().position().z, -4.0f, 0.05f);
    EXPECT_NEAR(sternBox->transform().position().z, -2.0f, 0.05f);

    // The centre is given in the object's own space, so zero puts it on the object's origin
    // wherever the spin has left that.
    rb->setCenterOfMass({0, 0, 0});
    EXPECT_NEAR(rb->worldCenterOfMass().z, boat->transform().position().z, 1e-4f);
}

TEST_F(ColliderTest, ResetAndSceneUnloadLeaveNoBulletObjectsBehind) {
    // The counts below are absolute, so the test needs to start from an empty world.
    EXPECT_EQ(Physics::collisionObjectCount(), 0);
    CreateFloor(0.0f);
    BuildBoat();
    auto* coin = GameObject::Create("Coin");
    coin->AddComponent<SphereCollider>()->setTrigger(true);
    Rigidbody* box = CreateBox({0, 3, 0});
    // Leaves an ignored pair on record whose two colliders are later removed by Reset; the world
    // has to work again after that.
    Physics::IgnoreCollision(box->gameObject()->GetComponent<Collider>(), coin->GetComponent<Collider>());
    Seconds(1.0f);
    // Bodies are counted, not colliders: the boat's capsule and two boxes make one object.
    EXPECT_EQ(Physics::collisionObjectCount(), 5);  // floor, boat, flag, coin, box

    box->gameObject()->SetActive(false);
    EXPECT_EQ(Physics::collisionObjectCount(), 4);
    box->gameObject()->SetActive(true);
    EXPECT_EQ(Physics::collisionObjectCount(), 5);

    Engine::Get().Reset();
    EXPECT_EQ(Physics::collisionObjectCount(), 0);
    // The world works as before afterwards.
    CreateFloor(0.0f);
    Rigidbody* again = CreateBox({0, 3, 0});
    Seconds(2.0f);
    EXPECT_NEAR(again->position().y, 0.5f, 0.03f);
}

TEST_F(ColliderTest, DeactivatingABoatRemovesItsCollidersWithIt) {
    GameObject* boat = BuildBoat();
    // The boat and the flag. Switching off the root must take out the nested flag body as well,
    // which is why the count drops to 0 and not to 1.
    EXPECT_EQ(Physics::collisionObjectCount(), 2);
    boat->SetActive(false);
    EXPECT_EQ(Physics::collisionObjectCount(), 0);
    EXPECT_FALSE(Physics::Raycast({0, 10, 1}, Vector3::down()));
    boat->SetActive(true);
    EXPECT_EQ(Physics::collisionObjectCount(), 2);
    // Coming back into the world must also join the boxes to the boat's body again.
    EXPECT_EQ(boat->GetComponentInChildren<BoxCollider>()->attachedRigidbody(),
              boat->GetComponent<Rigidbody>());
}

}  // namespace
}  // namespace physics_test

namespace physics_test {
namespace {

// A slope rising towards +x; its mirrored copy (scale x = -1) rises towards -x.
TEST_F(ColliderTest, AMirroredMeshKeepsItsMirroredShape) {
    // Height is (x + 4) / 4: at x = 3 it is 1.75 and at x = -3 it is 0.25. The mirrored copy swaps
    // the two. The pieces reach 4 to each side of z = -10 and z = 10, so they do not overlap.
    auto slope = TriangleMesh::Create({{-4, 0, -4}, {4, 2, -4}, {4, 2, 4}, {-4, 0, 4}}, {0, 2, 1, 0, 3, 2});
    MeshCollider* left = CreateMesh(slope, {0, 0, -10});
    MeshCollider* right = CreateMesh(slope, {0, 0, 10});
    // A negative scale also turns the triangles' winding over, and the surface must still be hit
    // from above.
    right->transform().setLocalScale({-1, 1, 1});
    (void)left;
    EXPECT_NEAR(TopAt(3, -10), 1.75f, 1e-3f);
    EXPECT_NEAR(TopAt(-3, -10), 0.25f, 1e-3f);
    EXPECT_NEAR(TopAt(3, 10), 0.25f, 1e-3f);
    EXPECT_NEAR(TopAt(-3, 10), 1.75f, 1e-3f);
}

}  // namespace
}  // namespace physics_test

namespace physics_test {
namespace {

// A flat strip of many triangles, wound up-facing or down-facing.
std::shared_ptr<const TriangleMesh> Strip(bool downFacing) {
    // 11 by 201 vertices and 4000 triangles, spanning x from -5 to 5 and z from 0 to 200, so a
    // hull travelling along z crosses an edge at every unit.
    const int nx = 10, nz = 200;
    std::vector<Vector3> v;
    std::vector<int> idx;
    for (int z = 0; z <= nz; ++z)
        for (int x = 0; x <= nx; ++x)
            v.push_back({x - nx * 0.5f, 0, static_cast<float>(z)});
    for (int z = 0; z < nz; ++z)
        for (int x = 0; x < nx; ++x) {
            // Corners of one cell, with nx + 1 vertices to a row: the first cell is a = 0, b = 1,
            // c = 11, d = 12. Both windings split it along b to c, so they differ only in the way
            // they face.
            int a = z * (nx + 1) + x, b = a + 1, c = a + nx + 1, d = c + 1;
            if (downFacing)
                idx.insert(idx.end(), {a, b, c, b, d, c});
            else
                idx.insert(idx.end(), {a, c, b, b, c, d});
        }
    return TriangleMesh::Create(std::move(v), std::move(idx));
}

// A hull racing over a mesh must glide, not trip over the edges between triangles.
TEST_F(ColliderTest, AHullSlidesAcrossAMeshWithoutCatchingOnItsEdges) {
    for (bool downFacing : {false, true}) {
        Engine::Get().Reset();
        CreateMesh(Strip(downFacing));
        auto* go = GameObject::Create("Boat");
        go->transform().setPosition({0.3f, 0.6f, 2});
        auto* hull = go->AddComponent<CapsuleCollider>();
        hull->setDirection(CapsuleCollider::Direction::Z);
        hull->setHeight(3.0f);
        auto* rb = go->AddComponent<Rigidbody>();
        // Turning and rolling are locked but pitching about x stays free, so a hull that trips on
        // an edge can still show it.
        rb->setConstraints(RigidbodyConstraints::FreezeRotationY | RigidbodyConstraints::FreezeRotationZ);
        auto* onBoat = go->AddComponent<Recorder>();
        Seconds(0.5f);
        ASSERT_NEAR(rb->position().y, 0.5f, 0.02f);
        // Contacts lost while the hull was settling do not count; any exit after this is a hop
        // during the slide.
        onBoat->events.clear();
        rb->setVelocity({0, 0, 20});
        float highest = 0.0f, fastestUp = 0.0f;
        // The frame limit ends the loop if the hull gets stuck, and the check on z then fails. At
        // about 20 units a second the run takes some 450 steps, well below the limit.
        while (rb->position().z < 180.0f && Time::frameCount() < 2000) {
            rb->AddForce({0, 0, 5});
            Steps(1);
            highest = std::max(highest, rb->position().y);
            fastestUp = std::max(fastestUp, rb->velocity().y);
        }
        EXPECT_GT(rb->position().z, 180.0f) << downFacing;
        // Resting height is 0.5, so this allows a rise of 0.02 over the whole run.
        EXPECT_LT(highest, 0.52f) << downFacing;
        EXPECT_LT(fastestUp, 0.2f) << downFacing;
        EXPECT_EQ(onBoat->Count("exit"), 0) << downFacing;
    }
}

TEST_F(ColliderTest, AHullCrossesTheSeamBetweenTwoMeshesLaidEndToEnd) {
    // Track pieces are separate meshes, flush at their ends: the next one's open leading edge must
    // not kick a hull sliding onto it up and over backwards.
    for (float speed : {20.0f, 45.0f, 60.0f}) {
        Engine::Get().Reset();
        // The pieces reach from z = 0 to 100 and from 100 to 200. The hull starts at 80 and is
        // followed to 130, so its whole length of 2.4 passes over the seam.
        CreateMesh(Quad(100.0f), {0, 0, 50}, "PieceA");
        CreateMesh(Quad(100.0f), {0, 0, 150}, "PieceB");
        auto* go = GameObject::Create("Boat");
        go->transform().setPosition({0.3f, 0.6f, 80});
        auto* hull = go->AddComponent<CapsuleCollider>();
        hull->setDirection(CapsuleCollider::Direction::Z);
        hull->setRadius(0.45f);
        hull->setHeight(2.4f);
        auto* rb = go->AddComponent<Rigidbody>();
        rb->setConstraints(RigidbodyConstraints::FreezeRotationY | RigidbodyConstraints::FreezeRotationZ);
        Seconds(0.3f);
        rb->setVelocity({0, 0, speed});
        float fastestUp = 0.0f, fastestSpin = 0.0f;
        while (rb->position().z < 130.0f && Time::frameCount() < 1000) {
            Steps(1);
            fastestUp = std::max(fastestUp, rb->velocity().y);
            // Only pitch about x is free here. The absolute value catches a nose thrown up as well
            // as one pushed down.
            fastestSpin = std::max(fastestSpin, std::fabs(rb->angularVelocity().x));
        }
        EXPECT_GT(rb->position().z, 130.0f) << speed;
        EXPECT_LT(fastestUp, 0.5f) << speed;
        EXPECT_LT(fastestSpin, 0.5f) << speed;
    }
}

}  // namespace
}  // namespace physics_test
