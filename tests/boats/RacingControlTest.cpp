// The racer spawner: where bots are placed, how many, the boss, the tutorial, and the player's
// starting place.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/physics/Rigidbody.h"
#include "tests/boats/BotTestWorld.h"

using engine::Vector3;

namespace {

using bot_test::BotWorldTest;

class PlayerStandIn : public Pawn {
  public:
    PlayerStandIn() { isPlayer_ = true; }
};

class RacingControlTest : public BotWorldTest {
  protected:
    void SetUp() override {
        BotWorldTest::SetUp();
        sub_ =
            engine::Log::Subscribe([this](engine::LogLevel, const std::string& l) { lines_.push_back(l); });
    }
    void TearDown() override {
        engine::Log::Unsubscribe(sub_);
        BotWorldTest::TearDown();
    }
    bool Logged(const std::string& part) const {
        for (const std::string& l : lines_)
            if (l.find(part) != std::string::npos) return true;
        return false;
    }
    int sub_ = 0;
    std::vector<std::string> lines_;
};

TEST_F(RacingControlTest, RegistersItselfAndANewRaceSceneResetsTheBotsMemory) {
    EXPECT_EQ(The::racingControl.get(), spawner);
    BotBoat::usedSkins = {3, 4, 5, 6};
    BotBoat::difficultyLevel = 33;
    // A scene's run-state logic alone leaves the bots' memory to the bots.
    engine::GameObject::Create("GameLogic2")->AddComponent<GameLogic>();
    EXPECT_EQ(BotBoat::difficultyLevel, 33);
    // A fresh race scene's spawner clears both while it is created, before any bot of it starts.
    auto* next = engine::GameObject::Create("Racing2")->AddComponent<RacingControl>();
    EXPECT_EQ(The::racingControl.get(), next);
    EXPECT_EQ(BotBoat::usedSkins, (std::deque<int>{-1, -1, -1, -1}));
    EXPECT_EQ(BotBoat::difficultyLevel, 0);
}

TEST_F(RacingControlTest, BotsAreLiftedOntoTheWaterBelowThem) {
    struct Case {
        Vector3 asked;
        float y;
    } cases[] = {
        {{0, 3, 20}, 1.0f},    // water top at 0: one unit above it
        {{-4, 40, 60}, 1.0f},  // far above the water: still put on it
        {{500, 3, 20}, 3.0f},  // no water below: the given height stays
        {{0, 3, -900}, 3.0f},  // beyond the strip's start
    };
    spawner->racerCount = 10;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.asked.x << "," << c.asked.z);
        BotBoat* bot = spawner->GenerateRacer(c.asked);
        ASSERT_NE(bot, nullptr);
        const Vector3 at = bot->transform().position();
        EXPECT_NEAR(at.x, c.asked.x, 1e-4f);
        EXPECT_NEAR(at.z, c.asked.z, 1e-4f);
        EXPECT_NEAR(at.y, c.y, 1e-3f);
    }
}

TEST_F(RacingControlTest, BotsGoUnderTheRacerParent) {
    auto* parent = engine::GameObject::Create("Racers");
    parent->transform().setPosition({5, 0, 5});
    spawner->racerParent = &parent->transform();
    BotBoat* bot = spawner->GenerateRacer({0, 3, 30});
    ASSERT_NE(bot, nullptr);
    EXPECT_EQ(bot->transform().parent(), &parent->transform());
    EXPECT_NEAR(bot->transform().position().z, 30.0f, 1e-4f) << "the spot is a world position";
}

TEST_F(RacingControlTest, TheLastRacerIsTheBossAndTheCountIsNeverExceeded) {
    spawner->racerCount = 3;
    std::vector<BotBoat*> made;
    for (int i = 0; i < 6; ++i)
        made.push_back(spawner->GenerateRacer({0, 3, 10.0f * static_cast<float>(i)}));
    EXPECT_FALSE(made[0]->isBoss);
    EXPECT_FALSE(made[1]->isBoss);
    ASSERT_NE(made[2], nullptr);
    EXPECT_TRUE(made[2]->isBoss);
    for (int i = 3; i < 6; ++i)
        EXPECT_EQ(made[static_cast<size_t>(i)], nullptr);
    EXPECT_EQ(spawner->racersSpawned, 3);
}

TEST_F(RacingControlTest, TheTutorialHasNoRacersAndThePlayerStartsLast) {
    auto* playerGo = engine::GameObject::Create("Player");
    playerGo->AddComponent<engine::Rigidbody>()->setIsKinematic(true);
    playerGo->AddComponent<engine::CapsuleCollider>();
    auto* player = playerGo->AddComponent<PlayerStandIn>();
    spawner->racerCount = 6;
    Var::tutorialCompleted = false;
    Step(1);  // scene start
    EXPECT_EQ(spawner->racerCount, 0);
    EXPECT_EQ(spawner->GenerateRacer({0, 3, 20}), nullptr);
    EXPECT_EQ(spawner->racersSpawned, 0);
    // Placed 7th of 7 at the start, then ranked 1st of the one boat left once the race is empty.
    EXPECT_EQ(player->racePosition, 1);
}

TEST_F(RacingControlTest, ThePlayerIsPlacedBehindEveryPlannedRacer) {
    auto* playerGo = engine::GameObject::Create("Player");
    playerGo->AddComponent<engine::Rigidbody>()->setIsKinematic(true);
    playerGo->AddComponent<engine::CapsuleCollider>();
    auto* player = playerGo->AddComponent<PlayerStandIn>();
    spawner->racerCount = 6;
    spawner->Start();
    EXPECT_EQ(player->racePosition, 7);
}

TEST_F(RacingControlTest, AnUnusableTemplateIsRefusedWithALogLine) {
    spawner->racerCount = 4;
    spawner->botPrefab = nullptr;
    EXPECT_EQ(spawner->GenerateRacer({0, 3, 20}), nullptr);
    EXPECT_TRUE(Logged("no bot template"));

    spawner->botPrefab = std::make_shared<engine::ObjectTemplate>(
        "NotABot", [] { return engine::GameObject::Create("NotABot"); });
    EXPECT_EQ(spawner->GenerateRacer({0, 3, 20}), nullptr);
    EXPECT_TRUE(Logged("has no BotBoat"));
    EXPECT_EQ(spawner->racersSpawned, 0);
    Step(1);
    EXPECT_EQ(engine::GameObject::Find("NotABot"), nullptr) << "the stray copy is removed";
}

}  // namespace
