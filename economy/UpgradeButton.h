#pragma once
// One upgrade for sale in the main menu: shows the upgrade's strength as a percentage and the price
// of the next level, lights up when the player can afford it and raises the level when tapped.
// Levels live in Var and reach the progress file at the next save point.
//
// The buttons of a scene answer the interface together (ui::UpgradesListener): the first one to wake
// registers their shared list in The::upgrades, the last one to go clears it.

#include <vector>

#include "camera/GameEffect.h"
#include "economy/UpgradeType.h"
#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/ObjectTemplate.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "ui/EconomyListeners.h"

class UpgradeButton : public engine::Component {
  public:
    // The button whose free-upgrade offer was last taken.
    static inline engine::Ref<UpgradeButton> freeUpgBtn;

    UpgradeType type = UpgradeType::FlipBoost;
    engine::Ref<engine::Text> levelText;
    engine::Ref<engine::Text> priceText;
    engine::Ref<engine::CanvasGroup> contentsGroup;  // price and level; hidden under the free offer
    engine::TemplatePtr upgradeEffect;               // makes a GameEffect, spawned on a purchase
    engine::Ref<engine::Animator> iconAnimator;      // bool "Active"
    engine::Ref<engine::GameObject> normalGraphics;
    engine::Ref<engine::GameObject> freeAdGraphics;
    engine::Ref<engine::Button> button;  // taken from this object when created
    // Taken from this object when created: bool "Disabled", float "PulsingAmount", trigger and
    // state "Normal".
    engine::Ref<engine::Animator> anim;
    double price = 0;
    bool hasFreeUpgrade = false;
    bool hasUpgradeGraphic = false;

    // The level this button's type reads; 1 for a type it does not know.
    int GetLevel() const;
    // The strength shown, as a fraction of the first level's (1 = 100%).
    float ShownStrength() const;
    void Refresh();
    void BuyUpgrade();
    // `fromAd` changes nothing: a free upgrade raises the level like a bought one.
    void AddUpgrade(bool fromAd);
    void StartPulsing();
    void EnableFreeGraphics();
    void DisableFreeGraphics();

    // Every upgrade button awake in the scene, in the order they woke (hierarchy order).
    static const std::vector<UpgradeButton*>& All();
    static void RefreshAll();
    // Takes the interface's upgrades slot for the buttons to come, held by `owner` (the menu they
    // are built in): the buttons wake only when their menu first opens, and the slot must not read
    // as missing before then.
    static void ClaimSlot(engine::Object& owner);

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDestroy() override;

  private:
    bool started_ = false;
};
