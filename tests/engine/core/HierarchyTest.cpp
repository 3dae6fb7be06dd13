// World and local poses through the hierarchy, re-parenting, finding children and components.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "tests/support/EngineFixture.h"

using namespace engine;

namespace {

// Compares each axis on its own, so a failure names the component that is off.
void ExpectNear(const Vector3& a, const Vector3& b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

using Hierarchy = testing_support::EngineTest;

TEST_F(Hierarchy, EulerConventionMatchesTheGame) {
    // A positive turn about x dips the nose: forward goes to y = -sin 30 = -0.5 and z = cos 30.
    ExpectNear(Quaternion::Euler(30, 0, 0) * Vector3::forward(), {0, -0.5f, 0.8660254f});
    ExpectNear(Quaternion::Euler(0, 90, 0) * Vector3::forward(), {1, 0, 0});
    ExpectNear(Quaternion::Euler(0, 0, 90) * Vector3::right(), {0, 1, 0});
    // z first, then x, then y.
    Quaternion q = Quaternion::Euler(20, 30, 40);
    // The rightmost factor acts on a vector first, so the product reads in reverse of the order of
    // turning.
    Quaternion manual = Quaternion::AngleAxis(30, Vector3::up()) *
                        Quaternion::AngleAxis(20, Vector3::right()) *
                        Quaternion::AngleAxis(40, Vector3::forward());
    // q and -q are the same rotation, so the dot product may come out as 1 or -1.
    EXPECT_NEAR(std::fabs(Quaternion::Dot(q, manual)), 1.0f, 1e-6f);
    ExpectNear(q.eulerAngles(), {20, 30, 40}, 1e-3f);
    // Angles are read back within 0 to 360: -10 returns as 350.
    ExpectNear(Quaternion::Euler(-10, 200, 350).eulerAngles(), {350, 200, 350}, 1e-3f);
    // Negative angular velocity about x lifts the bow.
    ExpectNear(Vector3::Cross(Vector3(-1, 0, 0), Vector3::forward()), {0, 1, 0});
}

TEST_F(Hierarchy, WorldPoseComposesThroughParents) {
    auto* a = GameObject::Create("a");
    auto* b = GameObject::Create("b", a);
    a->transform().setLocalPosition({10, 0, 0});
    a->transform().setLocalRotation(Quaternion::Euler(0, 90, 0));
    a->transform().setLocalScale({2, 2, 2});
    b->transform().setLocalPosition({0, 0, 1});
    // Scale, then turn, then shift: (0, 0, 1) doubles to (0, 0, 2), turns to (2, 0, 0) and lands
    // at 10 + 2 = 12.
    ExpectNear(b->transform().position(), {12, 0, 0});
    ExpectNear(b->transform().forward(), {1, 0, 0});
    ExpectNear(b->transform().lossyScale(), {2, 2, 2});
    b->transform().setPosition({10, 4, 0});
    // The way back: 4 above the parent, unchanged by a turn about y, is divided by the scale of 2.
    ExpectNear(b->transform().localPosition(), {0, 2, 0});
    ExpectNear(a->transform().InverseTransformPoint(a->transform().TransformPoint({1, 2, 3})), {1, 2, 3});
    b->transform().setRotation(Quaternion::identity());
    // To face along world z under a parent turned by 90, the child must hold the opposite turn,
    // which takes forward to -x.
    ExpectNear(b->transform().localRotation() * Vector3::forward(), {-1, 0, 0});
}

TEST_F(Hierarchy, CachedWorldPoseFollowsEveryChangeAbove) {
    auto* a = GameObject::Create("a");
    auto* b = GameObject::Create("b", a);
    auto* c = GameObject::Create("c", b);
    c->transform().setLocalPosition({0, 0, 1});
    ExpectNear(c->transform().position(), {0, 0, 1});  // cached now, all the way up
    a->transform().setPosition({5, 0, 0});
    ExpectNear(c->transform().position(), {5, 0, 1});
    b->transform().setLocalRotation(Quaternion::Euler(0, 90, 0));
    // The offset (0, 0, 1) under b now points along x: 5 + 1.
    ExpectNear(c->transform().position(), {6, 0, 0});
    a->transform().setLocalScale({2, 2, 2});
    // The parent's scale doubles that offset: 5 + 2.
    ExpectNear(c->transform().position(), {7, 0, 0});
    auto* d = GameObject::Create("d");
    d->transform().setPosition({0, 10, 0});
    c->transform().SetParent(&d->transform(), false);  // keeps local (0, 0, 1)
    ExpectNear(c->transform().position(), {0, 10, 1});
    a->transform().setPosition({-5, 0, 0});  // no longer above c
    ExpectNear(c->transform().position(), {0, 10, 1});
    // b must still follow a after losing its child: the point turns to x, doubles to 2, and -5 + 2
    // = -3.
    ExpectNear(b->transform().TransformPoint({0, 0, 1}), {-3, 0, 0});
}

TEST_F(Hierarchy, CachedInverseAndCombinedSetFollowChangesAbove) {
    auto* a = GameObject::Create("a");
    auto* b = GameObject::Create("b", a);
    auto* c = GameObject::Create("c", b);
    b->transform().setLocalPosition({0, 0, 2});
    // b sits at z = 2, so the world point 3 is 1 ahead of it.
    ExpectNear(b->transform().InverseTransformPoint({0, 0, 3}), {0, 0, 1});  // inverse cached now
    a->transform().setLocalRotation(Quaternion::Euler(0, 90, 0));            // b turns with a
    // b has swung round to (2, 0, 0) and faces +x, so (3, 0, 0) is again 1 ahead. An inverse kept
    // from before the turn would give another answer.
    ExpectNear(b->transform().InverseTransformPoint({3, 0, 0}), {0, 0, 1});
    a->transform().setPosition({0, 5, 0});
    ExpectNear(b->transform().InverseTransformPoint({3, 5, 0}), {0, 0, 1});
    // Placing c in world space under the moved chain lands exactly there, pose and children alike.
    auto* d = GameObject::Create("d", c);
    d->transform().setLocalPosition({0, 0, 1});
    c->transform().SetPositionAndRotation({1, 2, 3}, Quaternion::Euler(0, 90, 0));
    ExpectNear(c->transform().position(), {1, 2, 3});
    ExpectNear(c->transform().rotation() * Vector3::forward(), {1, 0, 0});
    // The local position must be remade from the world one through b's current inverse, not one
    // cached before a moved.
    ExpectNear(c->transform().localPosition(), b->transform().InverseTransformPoint({1, 2, 3}));
    // d hangs 1 ahead of c, which now faces +x: 1 + 1 = 2.
    ExpectNear(d->transform().position(), {2, 2, 3});
    // Nothing was set on d since its own placing but the pose of c above it, and its flag has to
    // show.
    EXPECT_TRUE(d->transform().hasChanged);
}

// A pose change flags everything below it and remakes its world poses, however the flags and
// poses below were cleared or read since the last change (physics clears the flags it has seen,
// scripts read world poses).
TEST_F(Hierarchy, PoseChangesReachEverythingBelowWhateverWasClearedOrReadBetween) {
    // A chain a, b, c, d with e as a second child of b, so a change at the root has both depth and
    // a branch to reach.
    struct Tree {
        GameObject *a, *b, *c, *d, *e;
    };
    struct Case {
        const char* what;
        // The transforms returned must sit at the origin of c, since the checks at the end expect
        // them at c's position.
        std::function<std::vector<Transform*>(Tree&)> between;  // returns extra transforms to check
    };
    const std::vector<Case> cases = {
        {"nothing", [](Tree&) { return std::vector<Transform*>{}; }},
        {"the root's own flag cleared",
         [](Tree& t) {
             t.a->transform().hasChanged = false;
             return std::vector<Transform*>{};
         }},
        {"a deep flag cleared",
         [](Tree& t) {
             t.d->transform().hasChanged = false;
             return std::vector<Transform*>{};
         }},
        {"a middle flag cleared",
         [](Tree& t) {
             t.c->transform().hasChanged = false;
             return std::vector<Transform*>{};
         }},
        {"a deep world pose read",
         [](Tree& t) {
             // Reading fills the cached poses up the chain: a at x = 1, then three steps of 1
             // along z.
             ExpectNear(t.d->transform().position(), {1, 0, 3});
             return std::vector<Transform*>{};
         }},
        {"a new child whose flag was cleared",
         [](Tree& t) {
             auto* f = GameObject::Create("f", t.c);
             // Leaves a cleared flag below parents whose flags may still be set. A walk down that
             // stopped at the first flagged transform would miss this child.
             f->transform().hasChanged = false;
             return std::vector<Transform*>{&f->transform()};
         }},
        {"a cleared subtree moved in, then cleared again below",
         [](Tree& t) {
             auto* g = GameObject::Create("g");
             auto* h = GameObject::Create("h", g);
             g->transform().hasChanged = false;
             h->transform().hasChanged = false;
             // Keeping the local pose puts g, and h with it, at c's origin.
             g->transform().SetParent(&t.c->transform(), false);
             // Cleared again because the move itself may flag h. The root's next change has to
             // flag it anew.
             h->transform().hasChanged = false;
             return std::vector<Transform*>{&g->transform(), &h->transform()};
         }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        Tree t;
        t.a = GameObject::Create("a");
        t.b = GameObject::Create("b", t.a);
        t.c = GameObject::Create("c", t.b);
        t.d = GameObject::Create("d", t.c);
        t.e = GameObject::Create("e", t.b);
        for (GameObject* g : {t.b, t.c, t.d})
            g->transform().setLocalPosition({0, 0, 1});
        // Flags and poses get a known start before the case disturbs some of them.
        t.a->transform().setPosition({1, 0, 0});
        std::vector<Transform*> extra = k.between(t);
        // Two changes in a row, as physics places a body and a script turns it.
        t.a->transform().setPosition({1, 0, 0});
        // The position set just before equals the old one, so this turn is what moves the tree,
        // and it must still reach everything.
        t.a->transform().setRotation(Quaternion::Euler(0, 90, 0));
        for (GameObject* g : {t.a, t.b, t.c, t.d, t.e})
            EXPECT_TRUE(g->transform().hasChanged) << g->name;
        for (Transform* x : extra)
            EXPECT_TRUE(x->hasChanged) << x->gameObject()->name;
        // The three steps along z now run along x: 1 + 3 = 4, while c and whatever sits on it come
        // to 1 + 2 = 3.
        ExpectNear(t.d->transform().position(), {4, 0, 0});
        ExpectNear(t.c->transform().TransformPoint({0, 0, 1}), {4, 0, 0});
        for (Transform* x : extra)
            ExpectNear(x->position(), {3, 0, 0});
        // Each case builds objects of the same names, so the last tree is cleared away first.
        Engine::Get().Reset();
    }
}

TEST_F(Hierarchy, ReparentKeepsOrResetsWorldPose) {
    auto* p = GameObject::Create("p");
    p->transform().setPosition({5, 0, 0});
    auto* c = GameObject::Create("c");
    c->transform().setPosition({1, 1, 1});
    c->transform().SetParent(&p->transform(), true);
    ExpectNear(c->transform().position(), {1, 1, 1});
    // Keeping the world pose moves the difference into the local one: 1 - 5 = -4.
    ExpectNear(c->transform().localPosition(), {-4, 1, 1});
    c->transform().SetParent(nullptr, true);
    // Detaching kept the world position, so the local one is (1, 1, 1) again, and this call
    // carries it over unchanged: 5 + 1 = 6 in the world.
    c->transform().SetParent(&p->transform(), false);
    ExpectNear(c->transform().localPosition(), {1, 1, 1});
    ExpectNear(c->transform().position(), {6, 1, 1});
    // No cycles.
    p->transform().SetParent(&c->transform());
    EXPECT_EQ(p->transform().parent(), nullptr);
}

TEST_F(Hierarchy, ReparentUnderInactiveParentDeactivates) {
    struct Counter : Component {
        int disables = 0;
        void OnDisable() override { ++disables; }
    };
    auto* off = GameObject::Create("off");
    off->SetActive(false);
    auto* c = GameObject::Create("c");
    auto* k = c->AddComponent<Counter>();
    c->transform().SetParent(&off->transform());
    EXPECT_FALSE(c->activeInHierarchy());
    // Exactly one call: the move under an inactive parent switches the component off as SetActive
    // would, and not twice.
    EXPECT_EQ(k->disables, 1);
}

TEST_F(Hierarchy, SiblingOrderFindAndComponentSearch) {
    struct Tagged : Component {};
    auto* root = GameObject::Create("root");
    auto* a = GameObject::Create("a", root);
    auto* b = GameObject::Create("b", root);
    auto* deep = GameObject::Create("deep", b);
    deep->AddComponent<Tagged>();
    // This also makes deep inactive in the hierarchy, though its own switch stays on, which the
    // searches below depend on.
    b->SetActive(false);
    EXPECT_EQ(root->transform().GetChild(0), &a->transform());
    b->transform().SetAsFirstSibling();
    EXPECT_EQ(root->transform().GetChild(0), &b->transform());
    EXPECT_EQ(a->transform().GetSiblingIndex(), 1);
    // A path search walks through inactive objects, unlike GameObject::Find at the end of this
    // test.
    EXPECT_EQ(root->transform().Find("b/deep"), &deep->transform());
    EXPECT_EQ(root->transform().Find("b/none"), nullptr);
    EXPECT_EQ(root->GetComponentInChildren<Tagged>(), nullptr);
    // The search skips the inactive branch unless told to include it.
    EXPECT_NE(root->GetComponentInChildren<Tagged>(true), nullptr);
    EXPECT_EQ(root->GetComponentsInChildren<Tagged>(true).size(), 1u);
    // The search upwards begins at the object itself and finds the component even though deep is
    // inactive.
    EXPECT_EQ(deep->GetComponentInParent<Tagged>(), deep->GetComponent<Tagged>());
    EXPECT_EQ(GameObject::Find("deep"), nullptr);  // inactive objects are not found by name
}

// Sibling indices are remembered between asks; every kind of change to the siblings must show.
TEST_F(Hierarchy, SiblingIndicesFollowEveryReorder) {
    auto* root = GameObject::Create("root");
    auto* other = GameObject::Create("other");
    std::vector<GameObject*> kids;
    for (int i = 0; i < 5; ++i)
        kids.push_back(GameObject::Create("k" + std::to_string(i), root));
    // Asks each child for its index and compares it with the place it is really in. It doesn't
    // check which child stands where; the single indices asked for below do that.
    auto expectOrder = [&](const char* what) {
        SCOPED_TRACE(what);
        for (int i = 0; i < root->transform().childCount(); ++i)
            EXPECT_EQ(root->transform().GetChild(i)->GetSiblingIndex(), i);
    };
    expectOrder("made");
    // The order becomes k3, k0, k1, k2, k4, so each child that stood before k3 moves up by one.
    kids[3]->transform().SetAsFirstSibling();
    expectOrder("moved first");
    kids[0]->transform().SetParent(&other->transform());
    // First and sole child of its new parent, so an index kept from the old one would show.
    EXPECT_EQ(kids[0]->transform().GetSiblingIndex(), 0);
    expectOrder("one left");
    kids[2]->transform().SetSiblingIndex(2);
    // k2 was already at 2 in k3, k1, k2, k4, so that call changes nothing; this one gives k3, k2,
    // k4, k1.
    kids[1]->transform().SetAsLastSibling();
    expectOrder("moved about");
    Object::Destroy(kids[4]);
    // A destroyed object leaves its parent's children when the frame ends, so the order is checked
    // after it.
    Step();
    expectOrder("one destroyed");
    kids[0]->transform().SetParent(&root->transform());
    expectOrder("back again");
    // k3, k2 and k1 are left, and a child that returns joins at the end, hence 3.
    EXPECT_EQ(kids[0]->transform().GetSiblingIndex(), 3);
    EXPECT_EQ(root->transform().GetSiblingIndex(), 0);  // a root
}

TEST_F(Hierarchy, MatrixInverseAndLookRotation) {
    // The scale differs by axis, so the inverse must undo shift, turn and scale in the right
    // order, which an even scale could hide.
    Matrix4x4 m = Matrix4x4::TRS({1, 2, 3}, Quaternion::Euler(10, 20, 30), {1, 2, 3});
    Matrix4x4 id = m * m.inverse();
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            EXPECT_NEAR(id(r, c), r == c ? 1.0f : 0.0f, 1e-5f);
    // The direction needs no unit length: this one is about 1.41 long.
    Quaternion look = Quaternion::LookRotation({1, 0, 1});
    ExpectNear(look * Vector3::forward(), Vector3(1, 0, 1).normalized());
    ExpectNear(look * Vector3::up(), {0, 1, 0});
    // Opposite directions have no single axis between them, as their cross product is zero. Any
    // axis square to both will do, so the test checks where forward ends up and not the axis.
    ExpectNear(Quaternion::FromToRotation({0, 0, 1}, {0, 0, -1}) * Vector3::forward(), {0, 0, -1});
    EXPECT_NEAR(Quaternion::Angle(Quaternion::identity(), Quaternion::Euler(0, 90, 0)), 90.0f, 1e-3f);
    ExpectNear(
        Quaternion::Slerp(Quaternion::identity(), Quaternion::Euler(0, 90, 0), 0.5f) * Vector3::forward(),
        Vector3(1, 0, 1).normalized());
}

}  // namespace
