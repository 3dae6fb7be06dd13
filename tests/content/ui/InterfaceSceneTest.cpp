// The interface of the real "Game" scene: every screen of the screen table under the interface
// root with what the screen stack needs, and a race started the way a player starts it.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "content/GameScene.h"
#include "content/ui/InterfaceScene.h"
#include "core/GameLogic.h"
#include "core/The.h"
#include "core/Var.h"
#include "engine/anim/Animator.h"
#include "engine/core/SceneManager.h"
#include "engine/input/Input.h"
#include "engine/input/InputEvent.h"
#include "engine/ui/CanvasGroup.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/FakeListeners.h"
#include "tests/support/ScratchDataFolder.h"
#include "ui/GuiControl.h"
#include "ui/MenuScreen.h"

namespace {

using ui::MenuScreen;

class InterfaceSceneTest : public testing_support::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        testing_support::ClearListeners();
        MenuScreen::ClearRegistry();
        content::RegisterScenes();
    }
    void TearDown() override {
        engine::Input::Reset();
        MenuScreen::ClearRegistry();
        testing_support::ClearListeners();
        EngineTest::TearDown();
    }
    // A player past the practice race, on a later scene load of the launch (no loading screen).
    void Load() {
        Var::tutorialCompleted = true;
        Var::firstRunInSession = false;
        Var::SaveData();
        ASSERT_TRUE(engine::SceneManager::LoadSceneNow(content::kGameScene));
        Step(2);
    }
    static void Key(engine::KeyCode key, bool down) {
        engine::InputEvent e;
        e.type = down ? engine::InputEvent::Type::KeyDown : engine::InputEvent::Type::KeyUp;
        e.key = key;
        engine::Input::Apply(e);
    }
    testing_support::ScratchDataFolder data_{"interface"};
};

TEST_F(InterfaceSceneTest, EveryScreenOfTheTableIsThereWithItsFadeAndItsOpenAndClose) {
    Load();
    ASSERT_TRUE(The::guiControl);
    int count = 0;
    const char* const* names = content::ui::ScreenNames(&count);
    EXPECT_EQ(static_cast<int>(MenuScreen::screens.size()), count);
    for (int i = 0; i < count; ++i) {
        SCOPED_TRACE(names[i]);
        MenuScreen* s = MenuScreen::GetByName(names[i]);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(MenuScreen::screens[i].get(), s) << "registered in the table's order";
        s->FindComponents();
        EXPECT_TRUE(s->canvasGroup());
        ASSERT_TRUE(s->anim);
        EXPECT_TRUE(s->anim->HasParameter("Open"));
        EXPECT_TRUE(s->anim->HasParameter("Close"));
        // Each opens by name and closes again, hidden once its close has played.
        MenuScreen::Close(s, true, false);
        EXPECT_EQ(MenuScreen::Open(names[i], false), s);
        EXPECT_TRUE(s->isOpen());
        MenuScreen::Close(s, true, true);
        Step(20);
        EXPECT_FALSE(s->gameObject()->activeSelf());
    }
    // The screens the controller keeps by reference.
    GuiControl& gui = *The::guiControl;
    EXPECT_EQ(gui.shopMenu.get(), MenuScreen::GetByName("Shop"));
    EXPECT_EQ(gui.inGameScreen.get(), MenuScreen::GetByName("InGame"));
    EXPECT_EQ(gui.gameOverMenu.get(), MenuScreen::GetByName("GameOver"));
    EXPECT_TRUE(gui.primaryCurrencyText && gui.secondaryCurrencyText && gui.stageText && gui.racePositionText);
}

TEST_F(InterfaceSceneTest, TheMainMenuOpensAndTheThrottleKeyStartsTheRace) {
    Load();
    EXPECT_TRUE(MenuScreen::IsOpen("MainScreen"));
    EXPECT_EQ(The::gameLogic->gameState, GameState::MainMenu);
    Key(engine::KeyCode::UpArrow, true);
    Step(3);
    EXPECT_EQ(The::gameLogic->gameState, GameState::Gameplay);
    EXPECT_TRUE(MenuScreen::IsOpen("InGame"));
    EXPECT_FALSE(MenuScreen::IsOpen("MainScreen"));
    Key(engine::KeyCode::UpArrow, false);
}

TEST_F(InterfaceSceneTest, TheLoadingScreenOfALaunchHoldsTheRaceBack) {
    Var::tutorialCompleted = true;
    Var::SaveData();
    Var::firstRunInSession = true;
    ASSERT_TRUE(engine::SceneManager::LoadSceneNow(content::kGameScene));
    Key(engine::KeyCode::UpArrow, true);
    Step(60);  // one second of the two the loading bar fills in
    EXPECT_TRUE(The::guiControl->loadingScreenEnabled);
    EXPECT_EQ(The::gameLogic->gameState, GameState::MainMenu);
    Step(120);
    EXPECT_FALSE(The::guiControl->loadingScreenEnabled);
    // The first screen of a launch may be today's missions; once the water is clear the held key
    // starts the race.
    if (MenuScreen::IsOpen("MissionScreen")) {
        EXPECT_EQ(The::gameLogic->gameState, GameState::MainMenu);
        MenuScreen::Close("MissionScreen", true, false);
        MenuScreen::Open("MainScreen", false);
    }
    Step(3);
    EXPECT_EQ(The::gameLogic->gameState, GameState::Gameplay);
    Key(engine::KeyCode::UpArrow, false);
}

}  // namespace
