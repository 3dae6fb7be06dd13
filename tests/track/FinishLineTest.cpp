// The finish line: crossing it during play ends the race once, won only in first place.

#include <gtest/gtest.h>

#include "GenerateTrackWorld.h"
#include "core/GameLogic.h"
#include "core/RacerSpawner.h"
#include "core/The.h"
#include "track/FinishLine.h"

namespace track_test {
namespace {

class FinishLineTest : public TrackPieceTest {
  protected:
    void SetUp() override {
        TrackPieceTest::SetUp();
        logic = engine::GameObject::Create("GameLogic")->AddComponent<GameLogic>();
        gen = MakeGenerator();
        Step(1);
        logic->gameState = GameState::Gameplay;
        PlayerControl::links.gameOver = [this](GameOverType type, float delay) {
            calls.push_back(type);
            lastDelay = delay;
        };
    }

    FinishLine* Line(float z) {
        engine::GameObject* go = engine::GameObject::Create("FinishLine");
        go->transform().setPosition({0, 0, z});
        return go->AddComponent<FinishLine>();
    }

    GameLogic* logic = nullptr;
    GenerateTrack* gen = nullptr;
    std::vector<GameOverType> calls;
    float lastDelay = 0;
};

TEST_F(FinishLineTest, CrossingEndsTheRaceOnceWonOnlyInFirstPlace) {
    struct Case {
        int place;
        GameOverType result;
    };
    for (const Case& c : std::vector<Case>{
             {1, GameOverType::WinRace}, {2, GameOverType::LoseRace}, {5, GameOverType::LoseRace}}) {
        calls.clear();
        // Racers not yet on the track count as ahead of the player.
        auto* spawner = engine::GameObject::Create("Spawner")->AddComponent<RacerSpawner>();
        spawner->racerCount = c.place - 1;
        FinishLine* line = Line(300);
        PlayerAt(290);
        Step(1);
        EXPECT_FLOAT_EQ(gen->finishPosition, 300.0f);
        EXPECT_TRUE(calls.empty());
        PlayerAt(320);
        Step(2);
        ASSERT_EQ(calls.size(), 1u) << "place " << c.place;
        EXPECT_EQ(calls[0], c.result);
        EXPECT_FLOAT_EQ(lastDelay, 1.25f);
        EXPECT_TRUE(line->passed);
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
    EXPECT_TRUE(calls.empty());

    PlayerControl::links.gameOver = nullptr;
    logic->gameState = GameState::Gameplay;
    player->racePosition = 1;
    Step(1);
    EXPECT_TRUE(line->passed);
    EXPECT_EQ(logic->gameState, GameState::GameOver);
    EXPECT_EQ(logic->gameOverType, GameOverType::WinRace);
}

TEST_F(FinishLineTest, LinksReportTheLineWhileItExists) {
    ASSERT_TRUE(PlayerControl::links.finishPosition);
    EXPECT_FALSE(PlayerControl::links.finishPosition().has_value());
    FinishLine* line = Line(120);
    Step(1);
    ASSERT_TRUE(PlayerControl::links.finishLineZ);
    EXPECT_EQ(PlayerControl::links.finishLineZ(), std::optional<float>(120.0f));
    EXPECT_EQ(PlayerControl::links.finishPosition(), std::optional<float>(120.0f));
    engine::Object::Destroy(line->gameObject());
    Step(1);
    EXPECT_FALSE(PlayerControl::links.finishLineZ().has_value());
}

}  // namespace
}  // namespace track_test
