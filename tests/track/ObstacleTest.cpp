/*
 * Tests how an Obstacle turns its object template into a live child: which level mesh the object's
 * name selects, that the level's material is applied, and when a loose body keeps a track piece
 * alive. The fixture sets up an idle generator with a level, Floater supplies object templates,
 * and Make puts one on a new Obstacle. The track piece test builds its own obstacle inside a
 * piece, then moves the camera and steps frames until the piece goes.
 */
#include "track/Obstacle.h"

#include <gtest/gtest.h>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/Engine.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "tests/track/PiecesTestWorld.h"
#include "track/TrackScript.h"

namespace pieces_test {
namespace {

using engine::GameObject;
using engine::Vector3;
using Slot = Obstacle::MeshSlot;

// Built on the first call and shared afterwards, so two bobbing obstacles have the same states and
// clip and can differ only in playback time. The curve takes the height from 0 at time 0 to 1 at
// time 2.
std::shared_ptr<const engine::AnimatorController> BobController() {
    static auto c = [] {
        auto ctrl = std::make_shared<engine::AnimatorController>("Bobber");
        auto clip = std::make_shared<engine::AnimationClip>("Bob", 2.0f, true);
        clip->AddCurve("", engine::Prop::PositionY, engine::AnimationCurve::Linear(0, 0, 2, 1));
        ctrl->AddState("Bob", clip);
        return std::shared_ptr<const engine::AnimatorController>(ctrl);
    }();
    return c;
}

// A floating object template with its own mesh and material, optionally bobbing or loose.
engine::TemplatePtr Floater(const std::string& name, bool bob = false, bool loose = false,
                            bool kinematic = false) {
    // The lambda captures by copy because the template keeps it after Floater has returned;
    // references to the name or the flags would dangle by the time an object is built.
    return std::make_shared<engine::ObjectTemplate>(name, [=] {
        GameObject* go = GameObject::Create(name);
        go->tag = "Obstacle";
        go->AddComponent<engine::MeshFilter>()->sharedMesh = engine::MeshBuilder::Sphere(0.5f);
        go->AddComponent<engine::MeshRenderer>()->setSharedMaterial(engine::Material::Create("Wakeflip/Lit"));
        go->AddComponent<engine::SphereCollider>()->setRadius(0.5f);
        if (bob) go->AddComponent<engine::Animator>(BobController());
        if (loose) {
            auto* rb = go->AddComponent<engine::Rigidbody>();
            // Without gravity a loose body stays where a test puts it, so its z alone decides
            // whether the camera has passed it.
            rb->setUseGravity(false);
            rb->setIsKinematic(kinematic);
        }
        return go;
    });
}

class ObstacleTest : public PiecesTest {
  protected:
    void SetUp() override {
        PiecesTest::SetUp();
        gen = IdleGenerator();
        auto level = std::make_shared<levelData>();
        // Six separate mesh objects, one for each slot, let a test compare pointers and know
        // exactly which slot was used.
        level->barrel = engine::MeshBuilder::Box({1, 1, 1});
        level->bigBouy = engine::MeshBuilder::Box({2, 2, 2});
        level->pole = engine::MeshBuilder::Box({3, 3, 3});
        level->net = engine::MeshBuilder::Box({4, 4, 4});
        level->smallTriangleBouy = engine::MeshBuilder::Box({5, 5, 5});
        level->smallRoundBouy = engine::MeshBuilder::Box({6, 6, 6});
        level->obstacleMaterial = engine::Material::Create("Wakeflip/Lit", engine::Color(1, 0, 0, 1));
        gen->currentlevel = level;
        // The local variable hides the member of the same name, hence this->. The fixture's own
        // pointer keeps the level alive when a test clears the generator's.
        this->level = level;
    }

    Obstacle* Make(const engine::TemplatePtr& object, GameObject* parent = nullptr,
                   bool withPreview = false) {
        // The template can only be assigned after AddComponent, so the scope covers both. Callers
        // read created() straight after Make returns, with no Step in between.
        engine::Engine::BuildScope scope;
        GameObject* go = GameObject::Create("Obstacle", parent);
        if (withPreview) GameObject::Create("Preview", go);
        auto* o = go->AddComponent<Obstacle>();
        o->obstacleObject = object;
        return o;
    }

    GenerateTrack* gen = nullptr;
    std::shared_ptr<levelData> level;
};

TEST_F(ObstacleTest, ObjectNamesPickTheLevelMeshFirstMatchWins) {
    // Case and trailing text don't matter: "NET TRAP left" still gives the net. The spelling does:
    // "Big Bouy 2" gives the barrel, while "Big Buoy 2" gives nothing. When a name holds two keys,
    // the one checked first wins.
    const std::pair<const char*, Slot> cases[] = {
        {"Big Bouy 2", Slot::barrel},
        {"big buoy 1 (3)", Slot::bigBouy},
        {"Candy Buoy", Slot::pole},
        {"NET TRAP left", Slot::net},
        {"small bouy 1", Slot::smallTriangleBouy},
        {"Small Bouy 2", Slot::smallRoundBouy},
        {"big bouy 2 net trap", Slot::barrel},  // earlier rows win
        {"Big Buoy 2", Slot::none},             // only the authored spellings count
        {"Crate", Slot::none},
        {"", Slot::none},
    };
    for (const auto& [name, slot] : cases)
        EXPECT_EQ(Obstacle::MeshSlotForName(name), slot) << name;
}

TEST_F(ObstacleTest, CreationReplacesThePreviewAndTakesTheLevelsMeshAndMaterial) {
    // "Candy Buoy" selects the pole slot, so the sphere that Floater put on the object must have
    // been replaced by the level's pole mesh.
    Obstacle* o = Make(Floater("Candy Buoy"), nullptr, true);
    GameObject* made = o->created();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->transform().parent(), &o->transform());
    EXPECT_EQ(o->transform().childCount(), 1);  // the preview is gone
    EXPECT_EQ(made->GetComponent<engine::MeshFilter>()->sharedMesh, level->pole);
    EXPECT_EQ(made->GetComponent<engine::MeshRenderer>()->sharedMaterial(), level->obstacleMaterial);
    EXPECT_EQ(o->GetMesh(), level->pole);
}

TEST_F(ObstacleTest, AnUnknownObjectKeepsItsMeshButTakesTheLevelsMaterial) {
    const engine::TemplatePtr crate = Floater("Crate");
    Obstacle* o = Make(crate);
    GameObject* made = o->created();
    ASSERT_NE(made, nullptr);
    auto own = made->GetComponent<engine::MeshFilter>()->sharedMesh;
    EXPECT_NE(own, nullptr);
    for (auto m : {level->barrel, level->bigBouy, level->pole, level->net, level->smallTriangleBouy,
                   level->smallRoundBouy})
        EXPECT_NE(own, m);
    EXPECT_EQ(made->GetComponent<engine::MeshRenderer>()->sharedMaterial(), level->obstacleMaterial);
    // GetMesh reports the level mesh chosen by name, not the mesh on the object, so it is null
    // although the object still has its sphere.
    EXPECT_EQ(o->GetMesh(), nullptr);
}

TEST_F(ObstacleTest, NoTemplateOrNoLevelIsLoggedAndSurvived) {
    Obstacle* none = Make(nullptr);
    EXPECT_EQ(none->created(), nullptr);
    EXPECT_TRUE(Logged("Counldnt find obstacle object"));

    // "Net Trap" would normally take the level's net. Without a level the object is still created,
    // but there is no mesh to choose, and the two steps check that later frames cope with that
    // too.
    gen->currentlevel = nullptr;
    Obstacle* o = Make(Floater("Net Trap"));
    ASSERT_NE(o->created(), nullptr);
    EXPECT_EQ(o->GetMesh(), nullptr);
    Step(2);
}

TEST_F(ObstacleTest, BobbingObstaclesStartOutOfStep) {
    Obstacle* a = Make(Floater("Small Bouy 2", true));
    Obstacle* b = Make(Floater("Small Bouy 2", true));
    auto* animA = a->created()->GetComponent<engine::Animator>();
    auto* animB = b->created()->GetComponent<engine::Animator>();
    ASSERT_TRUE(animA && animB);
    EXPECT_TRUE(animA->GetCurrentStateInfo().IsName("Bob"));
    // Both obstacles share a name and a controller and no Step has run, so the difference in time
    // must have been set at creation.
    EXPECT_NE(animA->GetCurrentStateInfo().normalizedTime, animB->GetCurrentStateInfo().normalizedTime);
}

// A piece whose loose barrel drifts ahead stays until the camera has passed the barrel too.
TEST_F(ObstacleTest, APieceWaitsForItsDriftingBodyToBePassed) {
    auto piece = MakeTrackPiece("Piece", {}, [&](TrackScript& p) {
        GameObject* end = GameObject::Create("End", p.gameObject());
        end->transform().setLocalPosition({0, 0, 28});
        p.endPoint = &end->transform();
        GameObject* spot = GameObject::Create("Obstacle", p.gameObject());
        spot->transform().setLocalPosition({0, 0, 14});
        spot->AddComponent<Obstacle>()->obstacleObject = Floater("Big Bouy 2", false, true);
    });
    // The Ref turns false once the piece is destroyed, so it can be checked after the removal,
    // where a raw pointer could not.
    engine::Ref<GameObject> laid = piece->Instantiate();
    CameraAtZ(0);
    Step(1, 0.02f);
    auto* obstacle = laid->GetComponentInChildren<Obstacle>();
    ASSERT_NE(obstacle->drifting(), nullptr);
    obstacle->drifting()->setPosition({0, 0, 200});  // knocked far down the track
    Step(1, 0.02f);
    // Each camera stop is 40 plus 5 beyond the thing it passes. Here 28 + 40 + 5 = 73 clears the
    // piece's end but is 127 short of the barrel at 200; later 200 + 40 + 5 = 245 clears both.
    CameraAtZ(28 + 40 + 5);  // past the piece's own end
    Step(2, 0.02f);
    ASSERT_TRUE(laid);
    CameraAtZ(200 + 40 + 5);
    Step(2, 0.02f);
    EXPECT_FALSE(laid);
}

TEST_F(ObstacleTest, AKinematicBodyDoesNotHoldThePiece) {
    // The flags are bob, loose and kinematic. Both objects in this test carry a Rigidbody, and the
    // kinematic setting alone decides whether drifting() reports it.
    Obstacle* o = Make(Floater("Big Bouy 2", false, true, true));
    Step(1);
    EXPECT_EQ(o->drifting(), nullptr);
    Obstacle* loose = Make(Floater("Big Bouy 2", false, true, false));  // no piece above it
    Step(1);
    EXPECT_NE(loose->drifting(), nullptr);
}

}  // namespace
}  // namespace pieces_test
