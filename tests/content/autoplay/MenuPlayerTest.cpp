// The computer player in the real "Game" scene, acting only by touch: the practice race of a first
// launch (the frozen jump released), then the main menu's purchases: an upgrade it can afford and
// a boat its gems buy, which it then races.

#include <gtest/gtest.h>

#include <algorithm>

#include "boats/PlayerControl.h"
#include "boats/ShipSkin.h"
#include "content/GameScene.h"
#include "content/autoplay/Autopilot.h"
#include "content/autoplay/MenuPlayer.h"
#include "content/autoplay/RaceRunner.h"
#include "core/The.h"
#include "core/Var.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/DataFolder.h"
#include "tests/support/GameSceneFixture.h"
#include "tests/support/ScratchDataFolder.h"

namespace {

class MenuPlayerTest : public testing_support::GameSceneTest {
  protected:
    void SetUp() override {
        GameSceneTest::SetUp();
        Var::boughtShips.clear();
        Var::firstRunInSession = false;
        content::MenuPlayer::ResetTally();
        engine::InputSystem::Install(std::make_unique<content::Autopilot>());
    }
    void TearDown() override {
        engine::Time::setTimeScale(1.0f);
        GameSceneTest::TearDown();
    }
    // A player who has played before: the practice race done, saved.
    static void Veteran() {
        Var::tutorialCompleted = true;
        Var::SaveData();
    }
    static content::RaceRunner Runner() {
        content::RaceRunner::Settings s;
        s.sceneName = content::kGameScene;
        s.maxRaceSeconds = 120.0f;
        return content::RaceRunner(s);
    }
    // Frames until the race has started (the menus are done), at most `seconds` simulated.
    static bool UntilStarted(content::RaceRunner& runner, float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60) && !runner.started(); ++i) {
            engine::Engine::Get().Frame(1.0f / 60.0f);
            runner.AfterFrame();
        }
        return runner.started();
    }
    testing_support::ScratchDataFolder dataFolder_{"menu-player"};
};

TEST_F(MenuPlayerTest, AFirstLaunchPlaysThePracticeRaceThroughItsFrozenJumpAndMarksItDone) {
    // A first launch: no progress file yet (a loaded one counts the practice race as done).
    ASSERT_TRUE(engine::DataFolder::Delete(Var::savePath));
    Var::tutorialCompleted = false;
    Var::firstRunInSession = true;
    content::RaceRunner runner = Runner();
    ASSERT_TRUE(runner.BeginRace(0, 3));
    bool over = false, froze = false;
    for (int i = 0; i < 60 * 240 && !over; ++i) {
        engine::Engine::Get().Frame(1.0f / 60.0f);
        froze = froze || engine::Time::timeScale() < 0.5f;
        over = runner.AfterFrame();
    }
    ASSERT_TRUE(over);
    EXPECT_TRUE(froze) << "the practice race's first jump slows the game to a standstill";
    const content::RaceRecord& r = runner.record();
    EXPECT_NE(r.result, "timeout") << "the let-go came, and the game went on";
    EXPECT_EQ(r.level, 0);
    EXPECT_TRUE(Var::tutorialCompleted);
    EXPECT_EQ(Var::gameCount, 1);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_EQ(r.menu.collected, 1) << "COLLECT tapped once";
    EXPECT_DOUBLE_EQ(Var::totalScore, r.booked + r.menuCoins) << "every coin of the balance accounted";
}

TEST_F(MenuPlayerTest, ItBuysTheUpgradesItCanAffordBeforeTheRace) {
    Veteran();
    Var::totalScore = 5000;
    Var::SaveData();
    const int before = Var::boostLevel + Var::earningLevel + Var::offlinePointLevel;
    content::RaceRunner runner = Runner();
    ASSERT_TRUE(runner.BeginRace(0, 5));
    ASSERT_TRUE(UntilStarted(runner, 80.0f));
    const int bought = content::MenuPlayer::tally().upgradesBought;
    EXPECT_GT(bought, 1);
    EXPECT_EQ(Var::boostLevel + Var::earningLevel + Var::offlinePointLevel, before + bought)
        << "every tap on a lit upgrade bought one level";
    EXPECT_LT(Var::totalScore, 5000.0);
    EXPECT_DOUBLE_EQ(runner.record().menuCoins, Var::totalScore - 5000.0);
}

TEST_F(MenuPlayerTest, WithGemsEnoughItBuysABoatInTheCollectionAndRacesIt) {
    Veteran();
    Var::secondCurrency = 160;  // the cheapest boat for gems costs 150
    Var::SaveData();
    content::RaceRunner runner = Runner();
    ASSERT_TRUE(runner.BeginRace(0, 7));
    ASSERT_TRUE(UntilStarted(runner, 80.0f));
    const auto& unlocked = content::MenuPlayer::tally().boatsUnlocked;
    ASSERT_EQ(unlocked.size(), 1u);
    EXPECT_NE(std::find(Var::boughtShips.begin(), Var::boughtShips.end(), unlocked[0]), Var::boughtShips.end());
    EXPECT_EQ(Var::secondCurrency, 10);
    EXPECT_EQ(Var::selectedShipName, unlocked[0]);
    PlayerControl* player = The::playerControl.get();
    ASSERT_NE(player, nullptr);
    ASSERT_NE(player->currentSkin, nullptr);
    EXPECT_EQ(player->currentSkin->ModelName(), unlocked[0]) << "the race is on the boat just bought";
}

}  // namespace
