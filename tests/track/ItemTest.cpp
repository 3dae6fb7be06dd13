// The base item: pick-up by distance, the collect effect, the detail switch and removal behind the
// camera. Fuel cans are plain items, so they stand in for the base here.

#include <memory>

#include "engine/core/ObjectTemplate.h"
#include "engine/core/Quaternion.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshFilter.h"
#include "tests/track/ItemTestWorld.h"
#include "track/FuelItem.h"

namespace collect_test {
namespace {

using engine::GameObject;
using engine::Quaternion;
using engine::Vector3;

class ItemTest : public ItemWorld {
  protected:
    // A marker object the effect template makes, so a test can find where it went.
    std::shared_ptr<engine::ObjectTemplate> effect =
        std::make_shared<engine::ObjectTemplate>("Effect", [] { return GameObject::Create("Effect"); });

    FuelItem* MakeCan(const Vector3& at, float radius = 1.0f) {
        engine::Engine::BuildScope scope;
        GameObject* go = GameObject::Create("Can");
        go->transform().setPosition(at);
        auto* can = go->AddComponent<FuelItem>();
        can->radius = radius;
        can->collectEffect = effect;
        return can;
    }
};

TEST_F(ItemTest, PickedUpOnlyInsideItsRadius) {
    struct Case {
        Vector3 offset;  // from the boat
        float radius;
        bool taken;
    };
    const Case cases[] = {
        {{0.5f, 0, 0}, 1.0f, true}, {{0, 0.99f, 0}, 1.0f, true}, {{0, 0, 1.01f}, 1.0f, false},
        {{3, 0, 0}, 1.0f, false},   {{3, 0, 0}, 3.5f, true},     {{2, 2, 2}, 3.4f, false},
    };
    PutPlayer({0, 0.5f, 50});
    for (const Case& c : cases) {
        engine::Ref<FuelItem> can = MakeCan(Vector3(0, 0.5f, 50) + c.offset, c.radius);
        Fixed(2);
        EXPECT_EQ(!can, c.taken) << "offset " << c.offset << " radius " << c.radius;
        if (can) engine::Object::Destroy(can->gameObject());
        Fixed(1);
    }
}

TEST_F(ItemTest, EffectTakesTheGraphicsHolderPoseOrTheItemsOwn) {
    PutPlayer({0, 0.5f, 50});
    FuelItem* withHolder = MakeCan({0.2f, 0.5f, 50});
    GameObject* holder = GameObject::Create("Holder", withHolder->gameObject());
    holder->transform().SetPositionAndRotation({1, 2, 51}, Quaternion::Euler(0, 45, 0));
    withHolder->graphicsHolder = holder;
    Fixed(2);
    GameObject* made = GameObject::Find("Effect");
    ASSERT_NE(made, nullptr);
    EXPECT_LT(Vector3::Distance(made->transform().position(), {1, 2, 51}), 1e-4f);
    EXPECT_NEAR(Quaternion::Angle(made->transform().rotation(), Quaternion::Euler(0, 45, 0)), 0.0f, 0.1f);
    engine::Object::Destroy(made);
    Fixed(1);

    FuelItem* bare = MakeCan({0, 0.9f, 50.3f});
    bare->transform().setRotation(Quaternion::Euler(0, 0, 30));
    Fixed(2);
    made = GameObject::Find("Effect");
    ASSERT_NE(made, nullptr);
    EXPECT_LT(Vector3::Distance(made->transform().position(), {0, 0.9f, 50.3f}), 1e-4f);
    EXPECT_NEAR(Quaternion::Angle(made->transform().rotation(), Quaternion::Euler(0, 0, 30)), 0.0f, 0.1f);
}

TEST_F(ItemTest, CollectTwiceMakesOneEffect) {
    FuelItem* can = MakeCan({30, 0, 500});
    Fixed(1);
    can->Collect();
    can->Collect();
    EXPECT_EQ(CountNamed("Effect"), 1);
    Fixed(1);
    EXPECT_EQ(GameObject::Find("Can"), nullptr);
}

TEST_F(ItemTest, FarItemsShowTheLowDetailMesh) {
    auto high = engine::MeshBuilder::Box(Vector3::one());
    auto low = engine::MeshBuilder::Box(Vector3::one());
    FuelItem* can = MakeCan({30, 0, 100});
    auto* filter = can->gameObject()->AddComponent<engine::MeshFilter>();
    filter->sharedMesh = high;
    can->filter = filter;
    can->highDetailMesh = high;
    can->lowDetailMesh = low;
    struct Case {
        float cameraZ;
        DetailMode mode;
    };
    // The item stands at z 100; beyond 32 ahead of the camera it turns low.
    const Case cases[] = {{60, DetailMode::Low},
                          {67.9f, DetailMode::Low},
                          {68.1f, DetailMode::High},
                          {99, DetailMode::High},
                          {0, DetailMode::Low}};
    for (const Case& c : cases) {
        camera->setPosition({0, 5, c.cameraZ});
        Fixed(1);
        EXPECT_EQ(can->detailMode, c.mode) << "camera z " << c.cameraZ;
        EXPECT_EQ(filter->sharedMesh, c.mode == DetailMode::High ? high : low) << "camera z " << c.cameraZ;
    }
}

TEST_F(ItemTest, DetailSwitchNeedsTheFilterAndBothMeshes) {
    auto high = engine::MeshBuilder::Box(Vector3::one());
    FuelItem* can = MakeCan({30, 0, 500});
    auto* filter = can->gameObject()->AddComponent<engine::MeshFilter>();
    filter->sharedMesh = high;
    can->filter = filter;
    can->highDetailMesh = high;  // no low mesh
    can->SwitchDetailMode(DetailMode::Low);
    EXPECT_EQ(can->detailMode, DetailMode::High);
    EXPECT_EQ(filter->sharedMesh, high);
}

TEST_F(ItemTest, LeftBehindByTheCameraIsRemovedUncollected) {
    FuelItem* behind = MakeCan({30, 0, 10});
    engine::Ref<FuelItem> ahead = MakeCan({30, 0, 10.5f});
    camera->setPosition({0, 5, 10.2f});
    Fixed(2);
    EXPECT_EQ(GameObject::Find("Effect"), nullptr);
    EXPECT_TRUE(ahead);
    (void)behind;
    EXPECT_EQ(CountNamed("Can"), 1);
}

// Moves an object forward a fixed distance every fixed step, as a camera or boat script does.
class StepMover : public engine::Component {
  public:
    engine::Transform* target = nullptr;
    float perStep = 1.0f;
    void FixedUpdate() override {
        if (target) target->setPosition(target->position() + Vector3(0, 0, perStep));
    }
};

// Items read the camera and the player as they stand at each fixed step, not as they stood at the
// frame's first: one long frame of several steps in which first the camera passes one can and then
// the player reaches another ends with both gone.
TEST_F(ItemTest, ItemsSeeTheCameraAndThePlayerMoveBetweenTheStepsOfOneFrame) {
    engine::Ref<FuelItem> passed = MakeCan({30, 0, 10});
    engine::Ref<FuelItem> reached = MakeCan({0, 0.5f, 53.6f}, 1.0f);
    camera->setPosition({0, 5, 7.5f});
    PutPlayer({0, 0.5f, 50});
    Fixed(1);
    ASSERT_TRUE(passed);
    ASSERT_TRUE(reached);
    auto* mover = GameObject::Create("Movers");
    auto* cameraMover = mover->AddComponent<StepMover>();
    cameraMover->target = camera;
    auto* playerMover = mover->AddComponent<StepMover>();
    playerMover->target = &player->transform();
    Step(1, 4.0f * kStep);  // four fixed steps: the camera passes z 10 and the boat nears z 53.6
    EXPECT_FALSE(passed) << "the camera went past it within the frame";
    EXPECT_FALSE(reached) << "the boat came within its radius within the frame";
}

TEST_F(ItemTest, WithoutACameraItemsStayAndStillCanBeTaken) {
    engine::Object::Destroy(camera->gameObject());
    Fixed(1);
    engine::Ref<FuelItem> far = MakeCan({30, 0, -100});
    engine::Ref<FuelItem> near = MakeCan({0, 0.5f, 0.3f});
    Fixed(2);
    EXPECT_TRUE(far);
    EXPECT_FALSE(near);
}

}  // namespace
}  // namespace collect_test
