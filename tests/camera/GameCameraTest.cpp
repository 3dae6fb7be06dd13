// The follow camera: fitting to the screen, framing by run state, the backward limit, view widening
// and boost overlays, celebration effects and the culling box.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "boats/PlayerControl.h"
#include "camera/GameCamera.h"
#include "camera/GameEffect.h"
#include "content/BoatAssembly.h"
#include "content/TestCourse.h"
#include "core/GameLogic.h"
#include "core/The.h"
#include "core/Var.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/platform/DataFolder.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/ScratchDataFolder.h"

using engine::GameObject;
using engine::Quaternion;
using engine::Vector3;

namespace {

// Used both as the engine's fixed step and as the time passed to FollowStep, so 50 steps make a
// second and the 1500-step runs stand for 30 seconds.
constexpr float kStep = 0.02f;

// Stands in for the player's boat: the camera only ever asks it where it is.
class FollowPoint : public engine::Component, public CameraTarget {
  public:
    // No test hands this object to the camera, which finds its target by itself. Moving boatObject
    // is therefore all a test does to move what is followed.
    Vector3 CameraFollowPoint() const override { return transform().position(); }
};

// The tolerance applies to each axis on its own. The checks are not fatal, so a loop over cases
// goes on and "what" tells which one failed.
void ExpectNear(const Vector3& a, const Vector3& b, float tol, const std::string& what) {
    EXPECT_NEAR(a.x, b.x, tol) << what;
    EXPECT_NEAR(a.y, b.y, tol) << what;
    EXPECT_NEAR(a.z, b.z, tol) << what;
}

// Gives each test a scratch data folder, a GameLogic whose state it can write directly, and a bare
// object in place of the boat. The camera is left to the tests, because its pose and the screen
// size must be settled before it wakes.
class GameCameraTest : public testing_support::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::Time::setFixedDeltaTime(kStep);
        // The folder is emptied and put in place before GameLogic is created, so data left by an
        // earlier run cannot shape the test.
        dataDir_ = testing_support::NewScratchPath("camera");
        std::filesystem::remove_all(dataDir_);
        engine::DataFolder::SetOverride(dataDir_.string());
        // 1080 / 1920 is 0.5625, the shape at which AspectOffset is zero. A camera made at this
        // size stays exactly where MakeCamera puts it.
        engine::Screen::SetSize(1080, 1920);
        logic = GameObject::Create("GameLogic")->AddComponent<GameLogic>();
        boatObject = GameObject::Create("Boat");
        boatObject->AddComponent<FollowPoint>();
        // This flag is global and decides whether the backward limit applies. TearDown sets it
        // back to false.
        Var::tutorialCompleted = true;
    }
    void TearDown() override {
        Var::tutorialCompleted = false;
        // The engine goes down while the override still stands, so anything written during
        // shutdown lands in the scratch folder, which is removed last.
        EngineTest::TearDown();
        engine::DataFolder::ResetForTests();
        std::filesystem::remove_all(dataDir_);
    }

    // The order matters: GameCamera wakes as soon as it is added, and then reads the field of view
    // as defaultFov and shifts the pose for the screen's shape. The pose and the Camera component
    // must therefore be in place first.
    GameCamera* MakeCamera(const Vector3& pos = {0, 4, -10}, const Quaternion& rot = Quaternion::identity()) {
        GameObject* go = GameObject::Create("Main Camera");
        go->tag = "MainCamera";
        go->transform().SetPositionAndRotation(pos, rot);
        camera = go->AddComponent<engine::Camera>();
        camera->fieldOfView = 60.0f;
        return go->AddComponent<GameCamera>();
    }
    // Calls the follow step directly instead of running frames, so nothing else in the scene
    // advances.
    void Follow(GameCamera* gc, int steps) {
        for (int i = 0; i < steps; ++i)
            gc->FollowStep(kStep);
    }

    std::filesystem::path dataDir_;
    GameLogic* logic = nullptr;
    GameObject* boatObject = nullptr;
    engine::Camera* camera = nullptr;
};

// The offset grows in proportion to the distance from 0.5625. At 0.75 the difference is 0.1875,
// which gives -1.75 * 0.1875 = -0.328125 up and 3.5 * 0.1875 = 0.65625 forward. A narrower screen
// reverses both signs, so the camera moves up and back.
TEST_F(GameCameraTest, AspectOffsetIsZeroAtNineBySixteenAndMovesAlongTheCameraAxes) {
    ExpectNear(GameCamera::AspectOffset(0.5625f), Vector3::zero(), 1e-6f, "9:16");
    ExpectNear(GameCamera::AspectOffset(0.75f), {0.0f, -0.328125f, 0.65625f}, 1e-6f, "3:4");
    ExpectNear(GameCamera::AspectOffset(0.45f), {0.0f, 0.196875f, -0.39375f}, 1e-6f, "tall phone");

    // A tablet, and a camera turned to face +x: the move is in the camera's own axes.
    engine::Screen::SetSize(768, 1024);
    // With this turn the camera's forward axis is world +x, so the 0.65625 must show up in x. A
    // shift made along the world axes would put it in z and fail.
    Quaternion facing = Quaternion::Euler(0.0f, 90.0f, 0.0f);
    GameCamera* gc = MakeCamera({1, 2, 3}, facing);
    ExpectNear(gc->transform().position(), Vector3(1, 2, 3) + facing * Vector3(0.0f, -0.328125f, 0.65625f),
               1e-4f, "after wake");
    EXPECT_FLOAT_EQ(gc->defaultFov, 60.0f);
    EXPECT_EQ(The::gameCamera.get(), gc);
}

TEST_F(GameCameraTest, EachRunStateSetsItsOwnTargets) {
    struct Case {
        GameState state;
        GameOverType over;
        Vector3 offset;
        float distance;
        float speed;
    } cases[] = {
        {GameState::MainMenu, GameOverType::None, {0.1f, 0.6f, 0}, 10, 18},
        {GameState::Gameplay, GameOverType::None, {0.8f, 2, 0}, 10, 18},
        {GameState::GameOver, GameOverType::Crash, {0.7f, 2, 0}, 10, 4},
        {GameState::GameOver, GameOverType::LoseRace, {0.7f, 2, 0}, 10, 18},
        {GameState::GameOverCoinsCollected, GameOverType::WinRace, {0, 0, 0}, 6, 18},
    };
    GameCamera* gc = MakeCamera();
    Step(1);
    for (const Case& c : cases) {
        std::string what = "state " + std::to_string(static_cast<int>(c.state)) + " over " +
                           std::to_string(static_cast<int>(c.over));
        logic->gameState = c.state;
        logic->gameOverType = c.over;
        // A single step is enough, because the targets switch at once with the state; only the
        // camera's approach to them is gradual.
        gc->FollowStep(kStep);
        ExpectNear(gc->offsetTarget, c.offset, 1e-6f, what);
        EXPECT_FLOAT_EQ(gc->targetDistance, c.distance) << what;
        EXPECT_FLOAT_EQ(gc->targetSpeed, c.speed) << what;
        EXPECT_NEAR(Quaternion::Angle(gc->targetRotation, Quaternion::Euler(22, -6, -2)), 0.0f, 0.05f)
            << what;
    }
}

TEST_F(GameCameraTest, SettlesBehindAndAboveTheBoat) {
    struct Case {
        GameOverType over;
        GameState state;
        Vector3 offset;
        float distance;
    } cases[] = {
        {GameOverType::None, GameState::Gameplay, {0.8f, 2, 0}, 10},
        {GameOverType::WinRace, GameState::GameOver, {0, 0, 0}, 6},  // closer on the winner
    };
    for (const Case& c : cases) {
        GameCamera* gc = MakeCamera();
        Step(1);
        logic->gameState = c.state;
        logic->gameOverType = c.over;
        boatObject->transform().setPosition({3, -1.5f, 40});  // under the surface: framed at y 0
        // The follow is smoothed, so it gets 30 seconds to come to rest before the pose is
        // compared.
        Follow(gc, 1500);
        Quaternion rot = Quaternion::Euler(22, -6, -2);
        // In the first case the turned distance is about (0.97, 3.75, -9.22), so the camera should
        // rest near (4.77, 5.75, 30.78).
        Vector3 expected = Vector3(3, 0, 40) + c.offset + rot * Vector3(0, 0, -c.distance);
        ExpectNear(gc->transform().position(), expected, 0.02f, "distance " + std::to_string(c.distance));
        EXPECT_NEAR(Quaternion::Angle(gc->transform().rotation(), rot), 0.0f, 0.05f);
        // The extra frame lets the destruction take effect before the next case makes its own
        // camera.
        engine::Object::Destroy(gc->gameObject());
        Step(1);
    }
}

TEST_F(GameCameraTest, AfterTheTutorialABoatThrownBackLeavesTheViewForward) {
    for (bool tutorialDone : {true, false}) {
        Var::tutorialCompleted = tutorialDone;
        GameCamera* gc = MakeCamera();
        Step(1);
        logic->gameState = GameState::Gameplay;
        boatObject->transform().setPosition({0, 0, 100});
        Follow(gc, 1500);
        // The limit is measured from the camera, not the boat. Settled about 9.2 behind z 100, the
        // camera is near 90.8, so the target may fall back only to about 78.8 although the boat is
        // at 50.
        float settledZ = gc->transform().position().z;
        boatObject->transform().setPosition({0, 0, 50});
        gc->FollowStep(kStep);
        if (tutorialDone) {
            EXPECT_NEAR(gc->target.z, settledZ - 12.0f, 1e-3f);
            Follow(gc, 1500);
            // A camera that followed freely would end near 50 - 9.2 = 40.8, so staying beyond 55
            // shows that the limit held over the whole run.
            EXPECT_GT(gc->transform().position().z, 50.0f + 5.0f) << "held at most 12 back";
        } else {
            EXPECT_FLOAT_EQ(gc->target.z, 50.0f);
            Follow(gc, 1500);
            EXPECT_LT(gc->transform().position().z, 50.0f) << "follows the practice boat back";
        }
        engine::Object::Destroy(gc->gameObject());
        Step(1);
    }
}

TEST_F(GameCameraTest, ResetSnapsTheFollowOntoTheBoat) {
    GameCamera* gc = MakeCamera();
    Step(1);
    logic->gameState = GameState::Gameplay;
    Follow(gc, 200);
    boatObject->transform().setPosition({2, 1, 300});
    // No step runs between moving the boat and the checks, so the snap must come from this call
    // itself. The look-at point is expected to use the current offset, which may still be on its
    // way to offsetTarget.
    gc->ResetCamPosition();
    ExpectNear(gc->target, {2, 1, 300}, 1e-5f, "target");
    ExpectNear(gc->targetPosition, Vector3(2, 1, 300) + gc->offset, 1e-5f, "look-at point");
}

TEST_F(GameCameraTest, FindsAndFollowsThePlayersBoatByItself) {
    engine::Object::Destroy(boatObject);
    Step(1);
    auto* player = content::BoatAssembly::MakeBoat<PlayerControl>(Vector3(4, 0.5f, 30), "Player");
    GameCamera* gc = MakeCamera();
    Step(1);
    // The cast yields the boat's CameraTarget part, which is the pointer type GetTarget is
    // compared with.
    ASSERT_EQ(gc->GetTarget(), static_cast<CameraTarget*>(player));
    gc->ResetCamPosition();
    ExpectNear(gc->target, player->transform().position(), 1e-5f, "the boat's own position");
    engine::Object::Destroy(player->gameObject());
    Step(1);
    EXPECT_EQ(gc->GetTarget(), nullptr) << "a boat that is gone reads as none";
}

TEST_F(GameCameraTest, NoBoatHoldsTheView) {
    engine::Object::Destroy(boatObject);
    GameCamera* gc = MakeCamera({5, 6, 7});
    // Whole frames run here instead of direct follow steps, so the camera's own updates are
    // covered as well. The screen is 9:16, so waking adds no shift and the position can be
    // compared exactly.
    Step(5, kStep);
    ExpectNear(gc->transform().position(), {5, 6, 7}, 1e-5f, "unmoved");
    gc->ResetCamPosition();  // and no crash
}

class BoostTest : public GameCameraTest {
  protected:
    GameCamera* MakeWithOverlays() {
        engine::Engine::BuildScope scope;  // the camera wakes with its overlays set, as built
        GameCamera* gc = MakeCamera();
        // The overlays are children of the camera, so destroying the camera between cases takes
        // them along.
        for (int i = 0; i < 3; ++i)
            overlays[i] = GameObject::Create("Boost" + std::to_string(i + 1), gc->gameObject());
        gc->boostEffect1 = overlays[0];
        gc->boostEffect2 = overlays[1];
        gc->boostEffect3 = overlays[2];
        // A straight line from 0 to 1 has its highest value at its end, so the peak equals the
        // level's full widening.
        gc->speedUpCurve = engine::AnimationCurve::Linear(0, 0, 1, 1);
        return gc;
    }
    // Packs the visible overlays into bits: the third alone gives 4, while the first two together
    // would give 3. Comparing one number thus also catches an overlay that should have been
    // hidden.
    int Shown() const {
        int shown = 0;
        for (int i = 0; i < 3; ++i)
            if (overlays[i]->activeSelf()) shown |= 1 << i;
        return shown;
    }
    GameObject* overlays[3] = {};
};

TEST_F(BoostTest, OverlaysStartHiddenAndOneShowsPerLevel) {
    GameCamera* gc = MakeWithOverlays();
    Step(1);
    EXPECT_EQ(Shown(), 0);
    // The levels follow one another on the same camera, so each call must also hide what the
    // previous one showed. Levels outside 1 to 3 show nothing.
    struct Case {
        int level, shown;
    } cases[] = {{1, 1}, {2, 2}, {3, 4}, {0, 0}, {4, 0}, {-1, 0}};
    for (const Case& c : cases) {
        gc->EnableBoostEffect(c.level);
        EXPECT_EQ(Shown(), c.shown) << "level " << c.level;
    }
}

TEST_F(BoostTest, ViewWidensByLevelThenSettlesBack) {
    struct Case {
        int level;
        float widen;
    } cases[] = {{1, 5}, {2, 10}, {3, 20}, {0, 0}, {5, 0}};
    for (const Case& c : cases) {
        GameCamera* gc = MakeWithOverlays();
        Step(1, 0.05f);
        gc->BoostParticles(c.level);
        float peak = camera->fieldOfView;
        // 30 steps of 0.05 make 1.5 seconds, enough for the overlay's second to run out. The view
        // is sampled after every frame because the peak does not last.
        for (int i = 0; i < 30; ++i) {
            Step(1, 0.05f);
            peak = std::max(peak, camera->fieldOfView);
        }
        EXPECT_NEAR(peak, 60.0f + c.widen, 0.01f) << "level " << c.level;
        EXPECT_EQ(Shown(), 0) << "hidden after a second, level " << c.level;
        // Another 1.5 seconds for the view to return to 60 and the widening to finish.
        Step(30, 0.05f);
        EXPECT_NEAR(camera->fieldOfView, 60.0f, 1e-3f) << "level " << c.level;
        EXPECT_FALSE(gc->speedUpRunning());
        engine::Object::Destroy(gc->gameObject());
        Step(1);
    }
}

TEST_F(BoostTest, ASecondLandingWithinASecondIsHiddenByTheFirstAndWidensFromTheCurrentView) {
    GameCamera* gc = MakeWithOverlays();
    Step(1, 0.05f);
    gc->BoostParticles(1);
    Step(12, 0.05f);  // 0.6 s: the first widening is part-way
    float midway = camera->fieldOfView;
    ASSERT_GT(midway, 60.0f);
    ASSERT_LT(midway, 65.0f);
    // The second widening adds its 20 to the view as it is now, not to the default of 60, hence
    // the peak of midway + 20 below. Its overlay replaces the first one at once.
    gc->BoostParticles(3);
    EXPECT_EQ(Shown(), 4);
    float peak = camera->fieldOfView;
    for (int i = 0; i < 9; ++i) {  // to 1.05 s after the first landing
        Step(1, 0.05f);
        peak = std::max(peak, camera->fieldOfView);
    }
    // Only 0.45 seconds have passed since the second landing, so its own timer cannot have hidden
    // the overlay yet.
    EXPECT_EQ(Shown(), 0) << "the first landing's second is up";
    // Runs on to about 2.05 seconds, which is 1.45 after the second landing and past the top of
    // its widening.
    for (int i = 0; i < 20; ++i) {
        Step(1, 0.05f);
        peak = std::max(peak, camera->fieldOfView);
    }
    EXPECT_NEAR(peak, midway + 20.0f, 0.01f);
}

TEST_F(GameCameraTest, EffectsAppearUnderTheCameraAndAMissingOneIsSkipped) {
    GameCamera* gc = MakeCamera();
    // The builder hands back an inactive object, so the effect is seen only if the camera switches
    // it on. Its local position of 5 ahead must survive being placed under the camera.
    auto confetti = std::make_shared<engine::ObjectTemplate>("Confetti", [] {
        GameObject* go = GameObject::Create("Confetti");
        go->transform().setLocalPosition({0, 0, 5});
        go->AddComponent<GameEffect>()->lifetime = 2.0f;
        go->SetActive(false);
        return go;
    });
    gc->finishlineEffect = confetti;
    Step(1);
    gc->FinishlineEffects();
    gc->LevelUpEffects();  // no template: a log line, nothing made
    Step(1);
    // Fatal, because GetChild(0) below needs a child. The count of exactly one also shows that the
    // missing template added nothing.
    ASSERT_EQ(gc->transform().childCount(), 1);
    engine::Transform* fx = gc->transform().GetChild(0);
    EXPECT_TRUE(fx->gameObject()->activeInHierarchy());
    ExpectNear(fx->position(), gc->transform().TransformPoint({0, 0, 5}), 1e-4f, "in front of the camera");
}

TEST_F(GameCameraTest, CullingBoxPassesEverythingAheadAndDropsWhatLiesBehind) {
    GameCamera* gc = MakeCamera({10, 5, 200}, Quaternion::Euler(22, -6, -2));
    Step(1);
    // Called directly, since the test needs only the culling matrix it sets on the camera and no
    // rendered frame.
    gc->OnPreCull();
    engine::Matrix4x4 m = camera->cullingMatrix();
    const engine::Transform& eyeT = gc->transform();
    Vector3 eye = eyeT.position();
    // Takes a world offset from the eye and tests the point in clip space. Comparing with |w|
    // avoids dividing by w and keeps the test independent of its sign.
    auto passes = [&](const Vector3& d) {
        Vector3 p = eye + d;
        engine::Vector4 clip = m * engine::Vector4(p.x, p.y, p.z, 1.0f);
        for (float v : {clip.x, clip.y, clip.z})
            if (std::fabs(v) > std::fabs(clip.w)) return false;
        return true;
    };
    // Far ahead (the bent world brings it down into view), far out on either side of the view,
    // the water below.
    for (const Vector3& d : {Vector3(0, 0, 40000), eyeT.right() * 40000.0f, eyeT.right() * -40000.0f,
                             eyeT.up() * 40000.0f, Vector3(0, -3, 1), Vector3(0, -5, -2)})
        EXPECT_TRUE(passes(d)) << d.x << "," << d.y << "," << d.z;
    // Just behind the view plane still passes; far behind it does not.
    EXPECT_TRUE(passes(eyeT.forward() * -5.0f));
    // With the check above, this puts the rear bound between 5 and 15 units behind the eye. Points
    // 40000 to the side have no depth at all and still pass, so the volume is a box and not a cone
    // that narrows towards the eye.
    EXPECT_FALSE(passes(eyeT.forward() * -15.0f));
    EXPECT_FALSE(passes(Vector3(0, 0, -40000)));
    EXPECT_FALSE(passes(Vector3(0, 0, -30)));
    // Well beyond the box ahead is still dropped, so the box is a real bound.
    EXPECT_FALSE(passes(Vector3(0, 0, 120000)));
}

}  // namespace
