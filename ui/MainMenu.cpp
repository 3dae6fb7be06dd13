/*
 * On start the menu picks the first upgrade the player cannot yet afford as the target of a free
 * upgrade and counts the pick in Var. From then on every frame switches the free look off on all
 * upgrade buttons, so the pick stays invisible.
 */
#include "ui/MainMenu.h"

#include "core/The.h"
#include "core/Var.h"
#include "engine/platform/Analytics.h"
#include "ui/EconomyListeners.h"

namespace ui {

void MainMenu::Start() {
    MenuScreen::Start();
    if (tutorialBar) tutorialBar->SetActive(true);
    CheckFreeUpgrade();
}

void MainMenu::CheckFreeUpgrade() {
    const bool offersUsedUp =
        Var::upgradeForAdNotificationCount >= Var::maxUpgradeForAdNotifications || Var::upgradeForAdUsed;
    if (Var::gameCount < Var::gamesToFreeUpgrade && offersUsedUp) return;
    UpgradesListener* upgrades = The::upgrades.get();
    int first = -1;
    const int count = upgrades ? upgrades->UpgradeButtonCount() : 0;
    // With a totalScore of 250 and prices of 100, 300 and 400 this picks index 1. If everything is
    // affordable, first stays -1 and no target is set.
    for (int i = 0; i < count && first < 0; ++i)
        if (upgrades->NextUpgradePrice(i) > Var::totalScore) first = i;
    if (Var::upgradeForAdNotificationCount == 0) engine::Analytics::CustomEvent("upgradeAd_shown");
    if (first >= 0) {
        shouldAddFreeUpgrade = true;
        Var::upgradeForAdNotificationCount += 1;
        freeUpgradeTargetButton = first;
    }
}

void MainMenu::Update() {
    if (!shouldAddFreeUpgrade) return;
    UpgradesListener* upgrades = The::upgrades.get();
    if (!upgrades) return;
    for (int i = 0, n = upgrades->UpgradeButtonCount(); i < n; ++i)
        upgrades->DisableFreeGraphics(i);
}

}  // namespace ui
