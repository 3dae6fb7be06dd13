/*
 * Checks which upgrade button the menu picks for a free offer, when it makes no offer at all, and
 * what it does in its first frames. The menu reads its inputs from global state: counters and
 * coins in Var, and prices through the listener registered in The::upgrades. The fixture therefore
 * resets those globals and registers a fake with three prices before each test, and the tests read
 * the menu's public fields and the fake's counters.
 */
#include <gtest/gtest.h>

#include <vector>

#include "core/The.h"
#include "core/Var.h"
#include "engine/core/GameObject.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/ScratchDataFolder.h"
#include "ui/EconomyListeners.h"
#include "ui/MainMenu.h"

namespace {

// Upgrade buttons as the menu sees them: next prices, and how often each lost its offer look.
class FakeUpgrades : public ui::UpgradesListener {
  public:
    std::vector<double> prices;
    std::vector<int> disabled;
    void RefreshUpgradeButtons() override {}
    int UpgradeButtonCount() const override { return static_cast<int>(prices.size()); }
    double NextUpgradePrice(int i) const override { return prices.at(i); }
    // Both vectors need the same length: a button counted from prices but missing from disabled
    // makes at() throw.
    void DisableFreeGraphics(int i) override { ++disabled.at(i); }
};

class MainMenuTest : public testing_support::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        Var::gameCount = 0;
        Var::upgradeForAdNotificationCount = 0;
        Var::upgradeForAdUsed = false;
        Var::totalScore = 300;
        upgrades_.prices = {200, 400, 600};
        upgrades_.disabled = {0, 0, 0};
        owner_ = engine::GameObject::Create("Upgrades");
        The::upgrades.Register(*owner_, upgrades_);
    }
    void TearDown() override {
        // The global registration outlives this fixture, so it is dropped before upgrades_ goes
        // away.
        The::upgrades.Clear();
        EngineTest::TearDown();
    }
    FakeUpgrades upgrades_;
    engine::GameObject* owner_ = nullptr;
};

TEST_F(MainMenuTest, FreeUpgradeRuleTargetsTheFirstButtonOutOfReach) {
    struct Case {
        const char* name;
        int gameCount, notified;
        bool used;
        double coins;
        bool pending;
        int target;
    };
    // Prices are 200, 400 and 600. With 300 coins the first price out of reach is 400, so the
    // target is 1; 1000 coins cover all three, giving -1.
    const Case cases[] = {
        {"fresh player", 0, 0, false, 300, true, 1},
        {"offers used up early", 2, 3, false, 300, false, -1},
        {"offer taken early", 1, 0, true, 300, false, -1},
        {"later games check again", 5, 3, true, 300, true, 1},
        {"everything affordable", 0, 0, false, 1000, false, -1},
        {"nothing affordable", 0, 1, false, 0, true, 0},
    };
    for (const Case& c : cases) {
        Var::gameCount = c.gameCount;
        Var::upgradeForAdNotificationCount = c.notified;
        Var::upgradeForAdUsed = c.used;
        Var::totalScore = c.coins;
        ui::MainMenu* menu = engine::GameObject::Create("MainScreen")->AddComponent<ui::MainMenu>();
        menu->CheckFreeUpgrade();
        EXPECT_EQ(menu->shouldAddFreeUpgrade, c.pending) << c.name;
        EXPECT_EQ(menu->freeUpgradeTargetButton, c.target) << c.name;
        EXPECT_EQ(Var::upgradeForAdNotificationCount, c.notified + (c.pending ? 1 : 0)) << c.name;
    }
}

TEST_F(MainMenuTest, StartShowsTheTutorialBarAndKeepsTheOfferHidden) {
    engine::GameObject* go = engine::GameObject::Create("MainScreen");
    // Kept inactive until tutorialBar is wired, so the menu can't start without it.
    go->SetActive(false);
    auto* menu = go->AddComponent<ui::MainMenu>();
    menu->tutorialBar = engine::GameObject::Create("TutorialBar", go);
    menu->tutorialBar->SetActive(false);
    go->SetActive(true);
    Step(2);
    EXPECT_TRUE(menu->tutorialBar->activeSelf());
    EXPECT_TRUE(menu->shouldAddFreeUpgrade);
    // The offer is pending for button 1, yet that button is disabled along with the others: two
    // frames, so two calls each.
    for (int n : upgrades_.disabled)
        EXPECT_EQ(n, 2) << "every button, every frame";
}

}  // namespace
