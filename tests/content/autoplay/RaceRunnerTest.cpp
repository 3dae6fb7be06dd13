// Whole races on the test-course scene: started as the interface would, ended at the finish, by a
// crash or by the clock, each written as one JSON record.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "boats/BotBoat.h"
#include "boats/PlayerControl.h"
#include "content/TestCourse.h"
#include "content/autoplay/Autopilot.h"
#include "content/autoplay/RaceRunner.h"
#include "content/autoplay/TestCourseRace.h"
#include "core/GameLogic.h"
#include "core/The.h"
#include "core/Var.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "tests/support/FakeListeners.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/ScratchDataFolder.h"

namespace {

using content::RaceRecord;
using content::RaceRunner;

class RaceRunnerTest : public testing_support::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Saved, as the app saves it for an autoplay: every scene load reads the progress back, and
        // a practice crash would not end the race.
        Var::tutorialCompleted = true;
        Var::SaveData();
        content::RegisterTestCourseRace();
        FreshLaunch();
    }
    void TearDown() override {
        engine::InputSystem::Uninstall();
        engine::Input::Reset();
        testing_support::ClearListeners();
        EngineTest::TearDown();
    }
    // What a new process starts with; the bots keep some of it for the app's whole life.
    static void FreshLaunch() {
        BotBoat::started = false;
        BotBoat::ResetUsedSkins();
        BotBoat::ResetDifficulty();
        Pawn::baseNormalSpeed = 6.0f;
    }
    static RaceRunner::Settings CourseSettings() {
        RaceRunner::Settings s;
        s.sceneName = content::TestCourse::kSceneName;
        s.maxRaceSeconds = 90.0f;
        return s;
    }
    // Plays one race to its end (or a frame limit) and returns its record.
    static RaceRecord Play(RaceRunner& runner, uint64_t seed, int maxFrames = 60 * 120) {
        EXPECT_TRUE(runner.BeginRace(0, seed));
        for (int i = 0; i < maxFrames; ++i) {
            Step(1);
            if (runner.AfterFrame()) return runner.record();
        }
        ADD_FAILURE() << "the race never ended";
        return runner.record();
    }
    testing_support::ScratchDataFolder dataFolder_{"races"};
};

TEST_F(RaceRunnerTest, AnAutoplayedRaceReachesTheFinishWithFlipsAndReplaysFromItsSeed) {
    engine::InputSystem::Install(std::make_unique<content::Autopilot>());
    // Seed 43: a race the autopilot brings home (some seeds sink it after the wave, which ends the run).
    RaceRunner runner(CourseSettings());
    const RaceRecord a = Play(runner, 43);
    EXPECT_TRUE(a.result == "win" || a.result == "lose") << a.result;
    EXPECT_GE(a.flips, 1);
    EXPECT_GE(a.place, 1);
    EXPECT_LE(a.place, 7);
    EXPECT_GT(a.distance, content::TestCourseFinishZ() - 20.0);
    EXPECT_GT(a.simulatedSeconds, 5.0);
    EXPECT_GE(a.score, a.flips * Var::coinsPerFlip);

    // A new launch with the same seed: a fresh engine, as a second process would have.
    engine::InputSystem::Uninstall();
    engine::Engine::Get().Reset();
    FreshLaunch();
    content::RegisterTestCourseRace();
    engine::InputSystem::Install(std::make_unique<content::Autopilot>());
    RaceRunner again(CourseSettings());
    const RaceRecord b = Play(again, 43);
    EXPECT_EQ(b.result, a.result);
    EXPECT_EQ(b.place, a.place);
    EXPECT_EQ(b.flips, a.flips);
    EXPECT_DOUBLE_EQ(b.distance, a.distance);
    EXPECT_DOUBLE_EQ(b.simulatedSeconds, a.simulatedSeconds);

    const nlohmann::json j = nlohmann::json::parse(a.ToJson());
    for (const char* key : {"level", "result", "place", "flips", "coins", "distance", "piecesLaid",
                            "simulatedSeconds", "wallSeconds", "raceWallSeconds", "seed"})
        EXPECT_TRUE(j.contains(key)) << key;
    EXPECT_TRUE(j["piecesLaid"].is_null());  // the test course has no generator
    EXPECT_EQ(j["result"], a.result);
    EXPECT_EQ(j["seed"], 43u);
}

TEST_F(RaceRunnerTest, TheRaceStartsAsTheInterfaceWouldAndEndsAtACrash) {
    RaceRunner::Settings s = CourseSettings();
    s.settleSeconds = 0.25f;
    RaceRunner runner(s);
    ASSERT_TRUE(runner.BeginRace(3, 5));
    // Before the settle time: still on the start line in the main menu.
    Step(5);
    EXPECT_FALSE(runner.AfterFrame());
    ASSERT_TRUE(The::gameLogic);
    EXPECT_EQ(The::gameLogic->gameState, GameState::MainMenu);
    Step(30);
    EXPECT_FALSE(runner.AfterFrame());
    EXPECT_TRUE(runner.started());
    EXPECT_EQ(The::gameLogic->gameState, GameState::Gameplay);
    // Every racer was told to move: their idle target is no longer zero.
    for (const auto& p : The::gameLogic->pawns) {
        auto* pawn = dynamic_cast<Pawn*>(p.get());
        ASSERT_NE(pawn, nullptr);
        EXPECT_GT(pawn->normalSpeed, 0.0f);
    }

    The::playerControl->Crash(Pawn::CrashType::Generic, false);
    Step(1);
    ASSERT_TRUE(runner.AfterFrame());
    EXPECT_EQ(runner.record().result, "crash");
    EXPECT_EQ(runner.record().race, 3);
    EXPECT_EQ(The::gameLogic->gameOverType, GameOverType::Crash) << "the game ended the run, the runner recorded it";
    EXPECT_FALSE(runner.record().piecesLaid.has_value()) << "the test course has no generator";
}

TEST_F(RaceRunnerTest, NoOneDrivingTimesOutAndAMissingSceneIsRefused) {
    RaceRunner::Settings s = CourseSettings();
    s.maxRaceSeconds = 2.0f;
    RaceRunner runner(s);
    const RaceRecord r = Play(runner, 1, 60 * 10);
    EXPECT_EQ(r.result, "timeout");
    EXPECT_NEAR(r.simulatedSeconds, 2.0, 0.1);

    RaceRunner::Settings bad = s;
    bad.sceneName = "NoSuchScene";
    RaceRunner missing(bad);
    EXPECT_FALSE(missing.BeginRace(0, 1));
}

}  // namespace
