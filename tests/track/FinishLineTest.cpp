// The finish line: crossing it during play ends the race once, won only in first place.

#include <gtest/gtest.h>

#include "GenerateTrackWorld.h"
#include "core/GameLogic.h"
#include "core/RacerSpawner.h"
#include "core/The.h"
#include "tests/support/FakeListeners.h"
#include "track/FinishLine.h"

namespace track_test {
namespace {

// Sets up a game logic, a generator and a recording run listener around the finish line. The
// generator gets one step before the state turns to Gameplay, so its opening is laid before play
// begins.
class FinishLineTest : public TrackPieceTest {
  protected:
    void SetUp() override {
        TrackPieceTest::SetUp();
        logic = engine::GameObject::Create("GameLogic")->AddComponent<GameLogic>();
        gen = MakeGenerator();
        Step(1);
        logic->gameState = GameState::Gameplay;
        ui = testing_support::MakeListener<testing_support::FakeRunListener>();
    }

    // Puts a line at the given z. It needs a Step afterwards before the generator knows its
    // position.
    FinishLine* Line(float z) {
        engine::GameObject* go = engine::GameObject::Create("FinishLine");
        go->transform().setPosition({0, 0, z});
        return go->AddComponent<FinishLine>();
    }

    GameLogic* logic = nullptr;
    GenerateTrack* gen = nullptr;
    testing_support::FakeRunListener* ui = nullptr;
};

// Each case replays a whole run in the same scene, so the recorded game overs, the state and the
// result are reset first and the line and spawner removed last.
TEST_F(FinishLineTest, CrossingEndsTheRaceOnceWonOnlyInFirstPlace) {
    struct Case {
        int place;
        GameOverType result;
    };
    for (const Case& c : std::vector<Case>{
             {1, GameOverType::WinRace}, {2, GameOverType::LoseRace}, {5, GameOverType::LoseRace}}) {
        ui->gameOvers.clear();
        logic->gameState = GameState::Gameplay;  // a new run
        logic->gameOverType = GameOverType::None;
        // Racers not yet on the track count as ahead of the player.
        auto* spawner = engine::GameObject::Create("Spawner")->AddComponent<RacerSpawner>();
        // The place is set through racers still to come: with 4 of them outstanding the player is
        // fifth, with none he is first.
        spawner->racerCount = c.place - 1;
        FinishLine* line = Line(300);
        PlayerAt(290);
        Step(1);
        EXPECT_FLOAT_EQ(gen->finishPosition, 300.0f);
        EXPECT_TRUE(ui->gameOvers.empty());
        PlayerAt(320);
        // The second step gives the line a chance to report again; the single recorded game over
        // shows that it does not.
        Step(2);
        ASSERT_EQ(ui->gameOvers.size(), 1u) << "place " << c.place;
        EXPECT_EQ(ui->gameOvers[0].first, c.result);
        EXPECT_FLOAT_EQ(ui->gameOvers[0].second, 1.25f);
        EXPECT_EQ(logic->gameState, GameState::GameOver) << "the run ended at once";
        EXPECT_EQ(logic->gameOverType, c.result);
        EXPECT_TRUE(line->passed);
        // A leftover spawner would add its racers to the next case's place, and a leftover line
        // would still stand at 300.
        engine::Object::Destroy(line->gameObject());
        engine::Object::Destroy(spawner->gameObject());
        Step(1);
    }
}

TEST_F(FinishLineTest, OutsidePlayTheLineIsNotPassedAndWithoutAnInterfaceTheRunStillEnds) {
    FinishLine* line = Line(50);
    logic->gameState = GameState::MainMenu;
    PlayerAt(60);
    Step(2);
    EXPECT_FALSE(line->passed);
    EXPECT_TRUE(ui->gameOvers.empty());

    engine::Object::Destroy(ui->gameObject());
    logic->gameState = GameState::Gameplay;
    player->racePosition = 1;
    // The boat has not moved since the menu and already stands at 60, past the line at 50. Passing
    // therefore depends on where the boat is once play runs, not on seeing it move across.
    Step(1);
    EXPECT_TRUE(line->passed);
    EXPECT_EQ(logic->gameState, GameState::GameOver);
    EXPECT_EQ(logic->gameOverType, GameOverType::WinRace);
}

TEST_F(FinishLineTest, TheTrackTellsTheBoatWhereTheLineStandsOnceItExists) {
    ASSERT_EQ(The::courseListener.get(), static_cast<CourseListener*>(gen));
    // The generator answers with no value, not with zero, until a line exists, so callers must
    // check before using the position.
    EXPECT_FALSE(The::courseListener->FinishLineZ().has_value());
    Line(120);
    Step(1);
    EXPECT_EQ(The::courseListener->FinishLineZ(), std::optional<float>(120.0f));
    engine::Object::Destroy(gen->gameObject());
    Step(1);
    // The registered listener empties itself when the generator is destroyed, so users of it must
    // test it first.
    EXPECT_FALSE(The::courseListener) << "the track is gone";
}

TEST_F(FinishLineTest, AWreckThatSlidesOverTheLineHasLostAlready) {
    Line(100);
    PlayerAt(90);
    Step(1);
    logic->EndRun(GameOverType::Crash, 2.5f);
    PlayerAt(130);
    Step(2);
    EXPECT_EQ(logic->gameOverType, GameOverType::Crash);
    // The crash is the only game over reported: a run that has ended keeps its first result, even
    // when the boat slides past the line in the two steps after it.
    ASSERT_EQ(ui->gameOvers.size(), 1u);
    EXPECT_EQ(ui->gameOvers[0].first, GameOverType::Crash);
}

}  // namespace
}  // namespace track_test
