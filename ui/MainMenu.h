#pragma once
// The main menu: the screen a run starts from. It carries the upgrade buttons (through
// The::upgrades, as they belong to the economy) and marks that tell the player something in the
// shop or the store waits for them.

#include "engine/core/GameObject.h"
#include "ui/MenuScreen.h"

namespace ui {

class MainMenu : public MenuScreen {
  public:
    engine::Ref<engine::GameObject> shopExclamationMark;
    engine::Ref<engine::GameObject> storeExclamationMark;
    engine::Ref<engine::GameObject> tutorialBar;  // shown when the menu starts
    // A free upgrade was picked for one of the buttons; the offer itself is never shown, so while
    // this is set every button keeps its normal look.
    bool shouldAddFreeUpgrade = false;
    int freeUpgradeTargetButton = -1;  // index among the upgrade buttons; -1 none

    void Start() override;
    void Update() override;
    void CheckFreeUpgrade();
};

}  // namespace ui
