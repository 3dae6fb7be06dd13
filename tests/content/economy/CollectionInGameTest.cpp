// The boat collection inside the real game scene: a player with gems opens it from the main menu,
// unlocks the boat it opens on, selects it, and the next scene load (the next run) puts the player
// in that boat; the shop file lists it.

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <vector>

#include "boats/PlayerControl.h"
#include "boats/ShipSkin.h"
#include "content/GameScene.h"
#include "core/GameLogic.h"
#include "core/SaveJson.h"
#include "core/The.h"
#include "core/Var.h"
#include "economy/ShopMenu.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/DataFolder.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/FakeListeners.h"
#include "tests/support/ScratchDataFolder.h"
#include "ui/GuiControl.h"
#include "ui/MainMenu.h"

namespace {

class CollectionInGameTest : public testing_support::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        testing_support::ClearListeners();
        content::RegisterScenes();
    }
    void TearDown() override {
        testing_support::ClearListeners();
        EngineTest::TearDown();
    }
    void Load() {
        ASSERT_TRUE(engine::SceneManager::LoadSceneNow(content::kGameScene));
        Step(3);
    }
    testing_support::ScratchDataFolder dataFolder_{"collection-in-game"};
};

TEST_F(CollectionInGameTest, ABoatUnlockedAndSelectedIsTheBoatOfTheNextRun) {
    Load();
    Var::tutorialCompleted = true;
    Var::secondCurrency = 200;
    GuiControl* gui = The::guiControl.get();
    ASSERT_NE(gui, nullptr);
    ASSERT_EQ(The::playerControl->currentSkin->ModelName(), "Jetski4");

    gui->OpenShopButton();
    Step(5);
    ShopMenu* shop = The::shopMenu.get();
    ASSERT_NE(shop, nullptr);
    ASSERT_TRUE(shop->isOpen());
    // 200 gems: the collection opens on the first boat they buy, the Lime Rider at 150.
    ASSERT_NE(shop->currentSkin, nullptr);
    EXPECT_EQ(shop->currentSkin->ModelName(), "Jetski1");
    shop->PressBuyButton();
    EXPECT_EQ(Var::secondCurrency, 50);
    shop->PressBuyButton();  // now owned: select it
    Step(5);
    EXPECT_EQ(Var::selectedShipName, "Jetski1");
    EXPECT_TRUE(gui->mainScreen->isOpen());
    EXPECT_EQ(The::playerControl->currentSkin->ModelName(), "Jetski1");

    // The next run.
    Load();
    ASSERT_TRUE(The::playerControl);
    EXPECT_EQ(The::playerControl->currentSkin->ModelName(), "Jetski1");
    EXPECT_EQ(Var::secondCurrency, 50);
    std::ifstream in(engine::DataFolder::FullPath(Var::shopSaveString), std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto json = SaveJson::Dump(bytes);
    ASSERT_TRUE(json);
    EXPECT_NE(json->find("\"Jetski1\""), std::string::npos) << *json;
}

}  // namespace
