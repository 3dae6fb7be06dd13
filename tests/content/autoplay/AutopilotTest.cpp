// The autopilot's choices from a situation alone, then the autopilot driving the real player's boat
// on the test course through the input system.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "boats/PlayerControl.h"
#include "boats/TrackContact.h"
#include "content/BoatAssembly.h"
#include "content/TestCourse.h"
#include "content/autoplay/Autopilot.h"
#include "content/boats/BoatCatalogue.h"
#include "core/GameLogic.h"
#include "core/The.h"
#include "core/Var.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/Rigidbody.h"
#include "tests/support/FakeListeners.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/ScratchDataFolder.h"

namespace {

using content::Autopilot;
using content::BoatAssembly;
using content::TestCourse;
using engine::Vector3;

constexpr float kTwoPi = 6.28318530718f;

Autopilot::Situation OnWater(float x, float z = 0.0f) {
    Autopilot::Situation s;
    s.present = true;
    s.position = {x, 0.45f, z};
    s.velocity = {0, 0, 30};
    s.halfTrackWidth = 7.0f;
    s.lane = x;
    return s;
}

Autopilot::Situation InAir(float turned, float spin, float secondsToLanding) {
    Autopilot::Situation s = OnWater(0.0f);
    s.inAir = true;
    s.canFlip = true;
    s.pitchTurned = turned;
    s.spinRate = spin;
    s.secondsToLanding = secondsToLanding;
    s.spinDrag = 2.0f;
    s.maxSpin = 7.0f;
    s.spinAccel = 20.0f;
    return s;
}

TEST(AutopilotDecide, HoldsOnTheWaterAndSteersTowardsAClearLane) {
    Autopilot pilot;
    // Nothing ahead: straight on, throttle held.
    Autopilot::Command c = pilot.Decide(OnWater(0.0f));
    EXPECT_TRUE(c.hold);
    EXPECT_NEAR(c.stick, 0.0f, 1e-4f);

    // A crate dead ahead: the chosen lane clears it by the boat's width and the stick pulls that way.
    Autopilot::Situation s = OnWater(0.0f);
    s.obstacles.push_back({0.0f, 30.0f, 1.0f});
    const float lane = pilot.ChooseLane(s);
    EXPECT_GE(std::fabs(lane), 1.0f + pilot.settings().boatClearance);
    c = pilot.Decide(s);
    EXPECT_TRUE(c.hold);
    EXPECT_GT(c.stick * lane, 0.0f);  // same sign: towards the lane

    // Off-centre and nothing ahead: back towards the middle, never past the track's edge.
    Autopilot::Situation wide = OnWater(6.5f);
    EXPECT_LE(pilot.ChooseLane(wide), wide.halfTrackWidth - pilot.settings().laneMargin);
    EXPECT_LT(pilot.Decide(wide).stick, 0.0f);

    // A ramp off to one side draws the boat onto it.
    Autopilot::Situation ramp = OnWater(0.0f);
    ramp.ramps.push_back({-3.0f, 40.0f, 3.0f});
    EXPECT_LT(pilot.ChooseLane(ramp), -1.0f);

    // With no ramp, the next coin; a ramp wins over a coin.
    Autopilot::Situation coin = OnWater(0.0f);
    coin.coins.push_back({4.0f, 20.0f, 0.5f});
    EXPECT_GT(pilot.ChooseLane(coin), 3.0f);
    coin.ramps.push_back({-3.0f, 40.0f, 3.0f});
    EXPECT_LT(pilot.ChooseLane(coin), -1.0f);
    // A coin behind a crate is not worth the crash: the way chosen passes the crate.
    Autopilot::Situation guarded = OnWater(0.0f);
    guarded.coins.push_back({4.0f, 30.0f, 0.5f});
    guarded.obstacles.push_back({4.0f, 25.0f, 1.0f});
    const float around = pilot.ChooseLane(guarded);
    EXPECT_GE(std::fabs(around - 4.0f), 1.0f);
    EXPECT_TRUE(std::isinf(pilot.SecondsToContact(guarded, around)));

    // No boat: nothing held.
    EXPECT_FALSE(pilot.Decide(Autopilot::Situation{}).hold);
}

TEST(AutopilotDecide, ObstaclesAcrossTheTrackLeaveTheOneGap) {
    Autopilot pilot;
    Autopilot::Situation s = OnWater(0.0f);
    // A wall of buoys two seconds ahead with a gap at x = +5 only.
    for (float x : {-6.0f, -3.0f, 0.0f, 2.5f})
        s.obstacles.push_back({x, 60.0f, 1.0f});
    const float lane = pilot.ChooseLane(s);
    EXPECT_GT(lane, 2.5f + 1.0f);
    EXPECT_TRUE(std::isinf(pilot.SecondsToContact(s, lane)));
    // The same wall a third of a second ahead cannot be passed any more: every way meets it.
    for (auto& o : s.obstacles)
        o.z = 10.0f;
    for (float x = -5.0f; x <= 5.0f; x += 0.5f)
        EXPECT_LT(pilot.SecondsToContact(s, x), 0.5f) << x;
}

TEST(AutopilotPlan, AnObstacleIsPassedOnlyWhenTheBoatCanSwingWideInTime) {
    Autopilot pilot;
    // A crate on the keel line; the boat runs at 30 units a second and steers for x = 3.
    struct Case {
        float distance;
        bool clear;
    } cases[] = {{6.0f, false}, {12.0f, false}, {30.0f, true}, {60.0f, true}};
    for (const Case& k : cases) {
        Autopilot::Situation s = OnWater(0.0f);
        s.obstacles.push_back({0.0f, k.distance, 1.0f});
        const float t = pilot.SecondsToContact(s, 3.0f);
        EXPECT_EQ(std::isinf(t), k.clear) << k.distance;
        if (!k.clear) {
            EXPECT_NEAR(t, (k.distance - 1.8f) / 30.0f, 0.1f) << k.distance;
        }
        // Straight on always meets it.
        EXPECT_FALSE(std::isinf(pilot.SecondsToContact(s, 0.0f))) << k.distance;
    }
}

TEST(AutopilotPlan, OtherBoatsAreMetWhereTheyWillBe) {
    Autopilot pilot;
    auto boat = [](float x, float z, float vx, float vz) {
        Autopilot::Situation::Thing t{x, z, 0.6f, 1.3f};
        t.vx = vx, t.vz = vz;
        return t;
    };
    struct Case {
        const char* what;
        Autopilot::Situation::Thing other;
        float lane;
        bool clear;
    } cases[] = {
        {"a slower boat ahead on our line is caught", boat(0.0f, 20.0f, 0.0f, 20.0f), 0.0f, false},
        {"one as fast as us is never caught", boat(0.0f, 20.0f, 0.0f, 30.0f), 0.0f, true},
        {"one drifting across our line is met there", boat(-6.0f, 30.0f, 3.0f, 15.0f), 0.0f, false},
        {"one alongside on another line stays clear", boat(3.5f, 0.0f, 0.0f, 30.0f), 0.0f, true},
        {"steering round the slow one passes it", boat(0.0f, 40.0f, 0.0f, 20.0f), 4.0f, true},
    };
    for (const Case& k : cases) {
        Autopilot::Situation s = OnWater(0.0f);
        s.obstacles.push_back(k.other);
        EXPECT_EQ(std::isinf(pilot.SecondsToContact(s, k.lane)), k.clear) << k.what;
    }
}

TEST(AutopilotPlan, RampsAreTakenInTheMiddleOrPassedBy) {
    Autopilot pilot;
    Autopilot::Situation s = OnWater(2.0f);
    s.ramps.push_back({0.0f, 40.0f, 3.0f, 4.0f});
    // Straight on meets its foot two thirds of the way out: a weak, twisting launch.
    EXPECT_FALSE(std::isinf(pilot.SecondsToContact(s, 2.0f)));
    EXPECT_TRUE(std::isinf(pilot.SecondsToContact(s, 0.0f)));
    // And the lane chosen is the middle.
    EXPECT_NEAR(pilot.ChooseLane(s), 0.0f, 0.5f);
}

TEST(AutopilotPlan, AFlipLetGoCannotSteerUntilTheHullIsDown) {
    Autopilot pilot;
    // In the air, a second from touch-down, a crate where the hull comes down.
    Autopilot::Situation s = InAir(3.0f, 7.0f, 1.0f);
    s.obstacles.push_back({0.0f, 30.0f + 10.0f, 1.0f});
    // Still holding for the flip: a little steering up there clears it.
    EXPECT_TRUE(std::isinf(pilot.SecondsToContact(s, 3.0f)));
    // Let go for the landing: the heading is straight and nothing turns it before the water.
    s.landingReleased = true;
    EXPECT_FALSE(std::isinf(pilot.SecondsToContact(s, 3.0f)));
}

// Two rows of nets across the track, 18 apart, each leaving one gap: the maze of the later cycles.
void AddNetMaze(Autopilot::Situation& s, float z, float gap1, float gap2) {
    for (const float x : {-6.0f, 0.0f, 6.0f}) {
        if (x != gap1) s.obstacles.push_back({x, z, 3.0f, 0.45f});
        if (x != gap2) s.obstacles.push_back({x, z + 18.0f, 3.0f, 0.45f});
    }
}

TEST(AutopilotPlan, AMazeWithItsGapsApartTakesOneLaneToEachGap) {
    Autopilot pilot;
    Autopilot::Situation s = OnWater(0.0f);
    s.velocity = {0, 0, 25};
    s.cruise = 25.0f;
    s.idleCruise = 2.0f;
    AddNetMaze(s, 50.0f, 0.0f, 6.0f);
    // No one lane passes both rows.
    for (float x = -5.0f; x <= 5.0f; x += 0.5f)
        EXPECT_FALSE(std::isinf(pilot.SecondsToContact(s, x))) << x;
    // Through the middle of the first row, then across to the right.
    const Autopilot::LanePlan plan = pilot.PlanLanes(s);
    EXPECT_TRUE(plan.clear);
    EXPECT_LT(std::fabs(plan.lane), 2.5f);
    EXPECT_GT(plan.laterLane, 3.5f);
    EXPECT_GT(plan.switchZ, 50.0f);
    EXPECT_LT(plan.switchZ, 68.0f);
    EXPECT_TRUE(std::isinf(pilot.SecondsToContact(s, plan)));
    // Steering follows the plan: the first lane before the switch, the second after it.
    EXPECT_EQ(plan.SteerFor(plan.switchZ - 1.0f), plan.lane);
    EXPECT_EQ(plan.SteerFor(plan.switchZ + 1.0f), plan.laterLane);
}

TEST(AutopilotPlan, TheForecastDrivesUpToCruisingSpeed) {
    Autopilot pilot;
    // Nearly at rest, a crate 20 ahead on the keel line. Kept at its speed the boat would take
    // many seconds to reach it; driven up to its cruise it is there within about a second.
    Autopilot::Situation s = OnWater(0.0f);
    s.velocity = {0, 0, 1};
    s.obstacles.push_back({0.0f, 20.0f, 1.0f});
    EXPECT_TRUE(std::isinf(pilot.SecondsToContact(s, 0.0f)));
    s.cruise = 40.0f;
    const float t = pilot.SecondsToContact(s, 0.0f);
    EXPECT_GT(t, 0.5f);
    EXPECT_LT(t, 1.5f);
}

TEST(AutopilotDecide, ADropInAheadOfAShutRowComesDownWithoutThrottle) {
    Autopilot pilot;
    // Put back on the track: in the air, too low to flip, just past a maze's first row.
    Autopilot::Situation s = OnWater(0.0f, 100.0f);
    s.inAir = true;
    s.canFlip = false;
    s.secondsToLanding = 0.6f;
    s.velocity = {0, -3, 0};
    s.cruise = 40.0f;
    s.idleCruise = 3.0f;
    Autopilot::LanePlan shut;
    shut.clear = false;
    EXPECT_TRUE(Autopilot::Coasting(s, shut));
    Autopilot::LanePlan open;
    EXPECT_FALSE(Autopilot::Coasting(s, open));
    // A row of nets with one gap far to the side, near ahead: the throttle waits for the water.
    for (const float x : {-6.0f, 0.0f})
        s.obstacles.push_back({x, 112.0f, 3.0f, 0.45f});
    EXPECT_FALSE(pilot.Decide(s).hold);
    // Nothing ahead: hold on to steer on the way down.
    s.obstacles.clear();
    EXPECT_TRUE(pilot.Decide(s).hold);
}

TEST(AutopilotPlan, FallsLastLongerAgainstTheDrag) {
    // No drag: the parabola, to within a step.
    const float g = 9.81f, dt = 0.02f;
    EXPECT_NEAR(Autopilot::SecondsToFall(5.0f, 0.0f, g, 0.0f, dt), std::sqrt(2.0f * 5.0f / g), dt);
    EXPECT_NEAR(Autopilot::SecondsToFall(5.0f, 8.0f, g, 0.0f, dt),
                (8.0f + std::sqrt(64.0f + 2.0f * g * 5.0f)) / g, dt);
    // With drag the fall tends to g / drag: from high up it takes about height / terminal speed.
    const float drag = 1.52f;
    const float t = Autopilot::SecondsToFall(60.0f, 0.0f, g, drag, dt);
    EXPECT_GT(t, std::sqrt(2.0f * 60.0f / g) * 2.0f);
    EXPECT_NEAR(t, 60.0f / (g / drag) + 1.0f / drag, 0.2f);
    // On the surface already: no time at all.
    EXPECT_EQ(Autopilot::SecondsToFall(0.0f, -3.0f, g, drag, dt), 0.0f);
}

TEST(AutopilotDecide, FlipsAsOftenAsTheJumpAllowsAndLetsGoToLandUpright) {
    Autopilot pilot;
    const float lead = pilot.settings().releaseLead;
    struct Case {
        const char* what;
        float turned, spin, secondsToLanding;
        bool canFlip;
        bool hold;
    } cases[] = {
        // Just off the lip with a long flight ahead: keep spinning.
        {"long flight ahead", 0.2f, 7.0f, 2.5f, true, true},
        // Late in a short hop: not even one flip can be reached, so do not start one.
        {"too short for a flip", 0.1f, 0.5f, 0.2f, true, false},
        // The spin there already brings the hull round to upright: let go.
        {"carried round already", kTwoPi - 0.6f, 6.0f, 0.12f, true, false},
        // A slow jump that cannot flip at all: holding there only steers.
        {"no flip on this jump", 0.0f, 0.0f, 1.0f, false, true},
    };
    for (const Case& k : cases) {
        Autopilot::Situation s = InAir(k.turned, k.spin, k.secondsToLanding);
        s.canFlip = k.canFlip;
        const Autopilot::Command c = pilot.Decide(s);
        EXPECT_EQ(c.hold, k.hold) << k.what;
        EXPECT_FLOAT_EQ(c.stick, 0.0f) << k.what;
        if (!c.hold && k.canFlip && std::string(k.what) == "carried round already") {
            EXPECT_TRUE(c.landingRelease);
            const float landing = Autopilot::LandingTurnIfReleased(s);
            EXPECT_NEAR(landing, std::round(landing / kTwoPi) * kTwoPi, pilot.settings().landingTolerance);
        }
    }
    // Once the landing release happened, no new hold in this flight.
    Autopilot::Situation after = InAir(0.2f, 7.0f, 2.5f);
    after.landingReleased = true;
    EXPECT_FALSE(pilot.Decide(after).hold);
    (void)lead;
}

TEST(AutopilotDecide, PredictionsFollowTheDragAndTheSpinCap) {
    Autopilot pilot;
    // No drag and at the cap: released and held agree, the turn is spin x time.
    Autopilot::Situation s = InAir(1.0f, 7.0f, 1.0f);
    s.spinDrag = 0.0f;
    EXPECT_NEAR(Autopilot::LandingTurnIfReleased(s), 1.0f + 7.0f, 0.2f);
    EXPECT_NEAR(pilot.LandingTurnIfHeld(s), 1.0f + 7.0f, 0.2f);
    // With drag the free spin dies away: exactly w/d (1 - e^-dt) in the limit of small steps.
    s.spinDrag = 2.0f;
    EXPECT_NEAR(Autopilot::LandingTurnIfReleased(s), 1.0f + 3.5f * (1.0f - std::exp(-2.0f)), 0.1f);
    EXPECT_GT(pilot.LandingTurnIfHeld(s), Autopilot::LandingTurnIfReleased(s));
}

// The real player's boat on the test course, driven only through the input system.
class AutopilotCourseTest : public testing_support::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        Var::tutorialCompleted = true;
        pilot =
            &static_cast<Autopilot&>(*engine::InputSystem::Install(std::make_unique<Autopilot>()).source());
        logic = engine::GameObject::Create("GameLogic")->AddComponent<GameLogic>();
        course = TestCourse::Build(logic);
        logic->shipSkins = content::BoatCatalogue();
        logic->perfectBoostValues = content::PerfectBoostValues();
        Step(1);
    }
    void TearDown() override {
        engine::InputSystem::Uninstall();
        engine::Input::Reset();
        testing_support::ClearListeners();
        EngineTest::TearDown();
    }
    PlayerControl* Start(const Vector3& at) {
        PlayerControl* p = BoatAssembly::MakeBoat<PlayerControl>(at, "Player");
        Step(1);
        logic->gameState = GameState::Gameplay;
        p->StartMoving();
        return p;
    }

    Autopilot* pilot = nullptr;
    GameLogic* logic = nullptr;
    TestCourse course;
    testing_support::ScratchDataFolder dataFolder_{"autopilot"};
};

TEST_F(AutopilotCourseTest, FlipsOverTheRampAndLandsUpright) {
    PlayerControl* player = Start({0, BoatAssembly::kHullRadius, 0});
    bool flewOverRamp = false;
    for (int i = 0; i < 60 * 14 && !player->crashed; ++i) {
        Step(1);
        if (player->inAir && player->transform().position().z > TestCourse::kRampZ) flewOverRamp = true;
    }
    EXPECT_TRUE(flewOverRamp);
    EXPECT_FALSE(player->crashed);
    EXPECT_GE(player->totalFlipCount, 1);
    EXPECT_GT(player->transform().position().z, TestCourse::kWaveZ);
}

TEST_F(AutopilotCourseTest, SteersAroundTheObstacleInsteadOfHittingIt) {
    PlayerControl* player =
        Start({TestCourse::kObstacleX, BoatAssembly::kHullRadius, TestCourse::kObstacleZ - 70.0f});
    float minVz = 1e9f, xAtObstacle = TestCourse::kObstacleX;
    for (int i = 0; i < 60 * 5 && !player->crashed; ++i) {
        Step(1);
        const Vector3 p = player->transform().position();
        if (p.z > TestCourse::kObstacleZ - 30.0f) minVz = std::min(minVz, player->rb->velocity().z);
        if (std::fabs(p.z - TestCourse::kObstacleZ) < 1.5f) xAtObstacle = p.x;
    }
    EXPECT_FALSE(player->crashed);
    EXPECT_GT(player->transform().position().z, TestCourse::kObstacleZ + 10.0f);
    EXPECT_GT(minVz, 5.0f);  // never shoved back
    EXPECT_GT(std::fabs(xAtObstacle - TestCourse::kObstacleX), 1.0f + 0.45f);
}

TEST_F(AutopilotCourseTest, TheLookListsWhatIsAheadNearestFirstAlikeOnEveryLook) {
    PlayerControl* player = Start({0, BoatAssembly::kHullRadius, 0});
    Step(120);  // up to speed, so the view reaches far ahead
    ASSERT_FALSE(player->crashed);
    const float z0 = player->transform().position().z;
    ASSERT_LT(z0, TestCourse::kRampZ - 60.0f);
    // Obstacles without a model count by their place; two share a z, out of order along x and
    // laid after a farther one, so no order of finding matches the order by z.
    struct Placed {
        float x, z;
    };
    const Placed placed[] = {{-3.0f, z0 + 60.0f}, {2.0f, z0 + 50.0f},  {-5.0f, z0 + 50.0f},
                             {1.0f, z0 + 40.0f},  {0.0f, z0 - 10.0f},  // behind the boat
                             {0.0f, z0 + 900.0f}};                      // beyond any reach
    for (const Placed& p : placed) {
        auto* go = engine::GameObject::Create("Crate");
        go->AddComponent<ObstacleBase>();
        go->transform().setPosition({p.x, 0.5f, p.z});
    }
    const std::vector<std::pair<float, float>> expected = {
        {1.0f, z0 + 40.0f}, {2.0f, z0 + 50.0f}, {-5.0f, z0 + 50.0f}, {-3.0f, z0 + 60.0f}};
    std::vector<std::pair<float, float>> first;
    for (int look = 0; look < 3; ++look) {
        Step(13);  // past the next look at the track
        const Autopilot::Situation s = pilot->Observe();
        ASSERT_TRUE(s.present);
        std::vector<std::pair<float, float>> seen;
        for (const Autopilot::Situation::Thing& o : s.obstacles)
            if (o.vx == 0.0f && o.vz == 0.0f && o.z < z0 + 800.0f) seen.emplace_back(o.x, o.z);
        for (const auto& [x, z] : seen) EXPECT_GT(z, s.position.z - 2.0f) << "look " << look;
        std::vector<std::pair<float, float>> byZ = seen;
        std::stable_sort(byZ.begin(), byZ.end(), [](const auto& a, const auto& b) { return a.second < b.second; });
        EXPECT_EQ(seen, byZ) << "nearest first, look " << look;
        // The crates are all there, the tied two in one order or the other; and that order is the
        // same on every look, the boat having passed none of them.
        std::vector<std::pair<float, float>> sorted = seen, want = expected;
        std::sort(sorted.begin(), sorted.end());
        std::sort(want.begin(), want.end());
        EXPECT_EQ(sorted, want) << "look " << look;
        if (look == 0)
            first = seen;
        else
            EXPECT_EQ(seen, first) << "look " << look;
    }
    for (const Autopilot::Situation::Thing& o : pilot->Observe().obstacles) EXPECT_LT(o.z, z0 + 800.0f);
}

}  // namespace
