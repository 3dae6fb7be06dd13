// The test course driven end to end: the ramp and the wave throw a boat into the air and it lands
// again, the obstacle shoves a boat back without wrecking it.

#include <algorithm>
#include <cmath>
#include <vector>

#include "camera/CameraTarget.h"
#include "camera/GameCamera.h"
#include "core/The.h"
#include "track/JumpRamp.h"
#include "engine/core/SceneManager.h"
#include "tests/boats/PawnTestWorld.h"

namespace boats_test {
namespace {

using content::BoatAssembly;
using content::TestCourse;
using engine::Vector3;

using TestCourseTest = BoatWorldTest;

struct CourseRun {
    float maxY = 0.0f;
    float minVz = 1e9f;
    bool airborneOverRamp = false;
    bool airborneOverWave = false;
    bool jumpedFastEnoughToFlip = false;
    float endZ = 0.0f;
};

CourseRun Drive(CountingPawn* boat, float seconds) {
    CourseRun r;
    boat->StartMoving();
    boat->accelerating = true;
    for (int i = 0; i < static_cast<int>(seconds / kStep); ++i) {
        const int jumpsBefore = boat->jumps;
        engine::Engine::Get().Frame(kStep);
        const Vector3 p = boat->transform().position();
        r.maxY = std::max(r.maxY, p.y);
        r.minVz = std::min(r.minVz, boat->rb->velocity().z);
        if (boat->inAir && p.z > TestCourse::kRampZ && p.z < TestCourse::kWaveZ) r.airborneOverRamp = true;
        if (boat->inAir && p.z > TestCourse::kWaveZ && p.z < TestCourse::kObstacleZ)
            r.airborneOverWave = true;
        if (boat->jumps > jumpsBefore && boat->canFlip) r.jumpedFastEnoughToFlip = true;
    }
    r.endZ = boat->transform().position().z;
    return r;
}

TEST_F(TestCourseTest, TheRampLaunchesABoatHighAndItLandsAndDrivesOn) {
    auto* boat = Boat({0, BoatAssembly::kHullRadius, 0});
    boat->MakePlayer();
    Steps(1);
    const CourseRun r = Drive(boat, 20.0f);
    // The course's ramp is the track's own: it threw this boat, as hard as half its world height.
    auto* ramp = course.ramp->GetComponent<JumpRamp>();
    ASSERT_NE(ramp, nullptr);
    EXPECT_TRUE(ramp->HasUsed(*boat));
    const float height = std::sin(15.0f * 3.14159265f / 180.0f) * 8.0f + std::cos(15.0f * 3.14159265f / 180.0f) * 0.5f;
    EXPECT_NEAR(ramp->pushMultiplier, height * 0.5f, 0.02f);
    EXPECT_TRUE(r.airborneOverRamp);
    EXPECT_TRUE(r.jumpedFastEnoughToFlip);
    EXPECT_GT(r.maxY, 5.0f);
    EXPECT_TRUE(r.airborneOverWave);
    EXPECT_GE(boat->landings, 2);
    EXPECT_FALSE(boat->crashed);
    EXPECT_FALSE(boat->inAir);
    EXPECT_GT(r.endZ, TestCourse::kObstacleZ);  // it kept racing after both jumps
}

TEST_F(TestCourseTest, TheObstacleShovesABoatBackWithoutWreckingIt) {
    auto* boat = Boat({TestCourse::kObstacleX, BoatAssembly::kHullRadius, TestCourse::kObstacleZ - 60});
    Steps(1);
    const CourseRun r = Drive(boat, 3.0f);
    EXPECT_LT(r.minVz, 0.0f);  // thrown back at least once
    EXPECT_FALSE(boat->crashed);
    // Past the middle of the track: pushed towards it.
    EXPECT_LT(boat->transform().position().x, TestCourse::kObstacleX);
}

// Three boats weaving down the course, one of them wrecked on the way; the poses after 8 s.
std::vector<Vector3> SeededRace() {
    std::vector<CountingPawn*> boats;
    for (int i = 0; i < 3; ++i)
        boats.push_back(BoatAssembly::MakeBoat<CountingPawn>({-4.0f + 4.0f * i, BoatAssembly::kHullRadius, 0}));
    engine::Engine::Get().Frame(kStep);
    for (CountingPawn* b : boats) {
        b->StartMoving();
        b->accelerating = true;
    }
    for (int i = 0; i < 400; ++i) {
        for (size_t k = 0; k < boats.size(); ++k)
            boats[k]->direction = 25.0f * std::sin(i * 0.05f + static_cast<float>(k));
        if (i == 120) boats[2]->Crash(Pawn::CrashType::Generic, false);  // a random tumble
        engine::Engine::Get().Frame(kStep);
    }
    std::vector<Vector3> poses;
    for (CountingPawn* b : boats)
        poses.push_back(b->transform().position());
    return poses;
}

TEST_F(TestCourseTest, ASeededRaceEndsTheSameEveryTime) {
    const std::vector<Vector3> first = SeededRace();
    TearDown();
    SetUp();
    const std::vector<Vector3> second = SeededRace();
    ASSERT_EQ(first.size(), second.size());
    for (size_t i = 0; i < first.size(); ++i)
        EXPECT_EQ(first[i], second[i]) << "boat " << i;
    EXPECT_GT(first[0].z, 150.0f);  // they did race
}

// A racer the game's camera follows, as it follows the player's boat.
class FollowedPawn : public CountingPawn, public CameraTarget {
  public:
    Vector3 CameraFollowPoint() const override { return transform().position(); }
};

TEST_F(TestCourseTest, TheSceneBuildsTheCourseWithItsRacersAndTheCameraFollows) {
    FollowedPawn* racer = nullptr;
    TestCourse::RegisterScene([&racer](TestCourse&, GameLogic&) {
        racer = BoatAssembly::MakeBoat<FollowedPawn>({0, BoatAssembly::kHullRadius, 0});
    });
    ASSERT_TRUE(engine::SceneManager::LoadSceneNow(TestCourse::kSceneName));
    ASSERT_NE(racer, nullptr);
    Steps(1);
    racer->StartMoving();
    racer->accelerating = true;
    Seconds(3.0f);
    EXPECT_GT(racer->transform().position().z, 60.0f);
    engine::GameObject* cam = engine::GameObject::Find("Main Camera");
    ASSERT_NE(cam, nullptr);
    ASSERT_EQ(The::gameCamera.get(), cam->GetComponent<GameCamera>()) << "the game's own camera";
    // Behind and above the boat, about ten units back along its framing.
    const float behind = racer->transform().position().z - cam->transform().position().z;
    EXPECT_GT(behind, 5.0f);
    EXPECT_LT(behind, 15.0f);
    EXPECT_GT(cam->transform().position().y, racer->transform().position().y + 1.0f);
}

}  // namespace
}  // namespace boats_test
