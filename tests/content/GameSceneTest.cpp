// The real game's scene as it is wired: its boats come from the shared boat assembly and its layers
// from the one layers header, the test course's copies are gone, and once it has started it names
// every listener of The that nothing in it registered.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "boats/BotBoat.h"
#include "boats/PlayerControl.h"
#include "content/BoatAssembly.h"
#include "content/GameScene.h"
#include "content/Layers.h"
#include "core/GameLogic.h"
#include "core/The.h"
#include "core/Var.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Rigidbody.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/FakeListeners.h"
#include "tests/support/ScratchDataFolder.h"

namespace {

using content::BoatAssembly;

class GameSceneWiringTest : public testing_support::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        testing_support::ClearListeners();
        content::RegisterScenes();
        sub_ = engine::Log::Subscribe([this](engine::LogLevel, const std::string& l) {
            if (l.rfind("GameLogic: no ", 0) == 0) missing_.push_back(l);
        });
    }
    void TearDown() override {
        engine::Log::Unsubscribe(sub_);
        testing_support::ClearListeners();
        EngineTest::TearDown();
    }
    void Load() {
        ASSERT_TRUE(engine::SceneManager::LoadSceneNow(content::kGameScene));
        Var::startingLevel = 0;
        Var::tutorialCompleted = true;
        Step(2);
    }
    static void ExpectAssembled(const Pawn& boat) {
        SCOPED_TRACE(boat.name());
        EXPECT_EQ(boat.gameObject()->layer, content::kBoatLayer);
        ASSERT_TRUE(boat.capsuleCollider && boat.rb);
        EXPECT_FLOAT_EQ(boat.capsuleCollider->radius(), BoatAssembly::kHullRadius);
        EXPECT_FLOAT_EQ(boat.capsuleCollider->height(), BoatAssembly::kHullLength);
        EXPECT_FLOAT_EQ(boat.rb->mass(), BoatAssembly::kBoatMass);
        EXPECT_TRUE(boat.front && boat.back && boat.graphicsHolder && boat.pivot && boat.infoPoint);
        EXPECT_TRUE(boat.backWaveParticles && boat.sinkingParticles);
    }

    int sub_ = 0;
    std::vector<std::string> missing_;
    testing_support::ScratchDataFolder dataFolder_{"game-scene"};
};

TEST_F(GameSceneWiringTest, BoatsAndLayersComeFromTheSharedAssembly) {
    Load();
    ASSERT_TRUE(The::gameLogic && The::playerControl);
    EXPECT_EQ(The::gameLogic->waterLayer, engine::LayerMask::LayerBit(content::kWaterLayer));
    EXPECT_EQ(The::gameLogic->solidLayers,
              engine::LayerMask::LayerBit(content::kWaterLayer) | engine::LayerMask::LayerBit(content::kTrackLayer));
    EXPECT_EQ(engine::LayerMask::NameToLayer("Boat"), content::kBoatLayer);
    ExpectAssembled(*The::playerControl);
    const std::vector<BotBoat*> bots = engine::Engine::Get().FindObjectsOfType<BotBoat>(true);
    ASSERT_FALSE(bots.empty());
    for (const BotBoat* bot : bots)
        ExpectAssembled(*bot);
}

TEST_F(GameSceneWiringTest, OnceStartedItNamesEachListenerItLacksAndOnlyThose) {
    Load();
    // The track registers its own two, the interface controller its two and the tutorial its own;
    // the economy's screens are not here yet.
    EXPECT_TRUE(The::courseListener);
    EXPECT_TRUE(The::levelColors);
    EXPECT_TRUE(The::runListener);
    EXPECT_TRUE(The::playerListener);
    std::vector<std::string> want;
    EXPECT_TRUE(The::tutorialListener);
    for (const char* name : {The::powerIcons.name(), The::missions.name(),
                             The::shop.name(), The::specialBoat.name(), The::store.name(), The::upgrades.name(),
                             The::streak.name(), The::challengeListener.name(), The::luckyFind.name()})
        want.push_back(std::string("GameLogic: no ") + name);
    EXPECT_EQ(missing_, want);
    Step(10);
    EXPECT_EQ(missing_.size(), want.size()) << "once per scene, not every frame";

    // A reloaded scene checks again.
    missing_.clear();
    Load();
    EXPECT_EQ(missing_, want);
}

}  // namespace
