/*
 * Sells upgrade levels through buttons that share one registry, which also answers the interface
 * through The::upgrades. A paid click takes the price from the score and calls AddUpgrade, which
 * raises the level and refreshes all buttons, because the smaller score may make others too dear.
 * A click on a free upgrade just records the button in freeUpgBtn and adds no level itself. While
 * the free look is on, Refresh leaves the button alone, so the price cannot disable it.
 */
#include "economy/UpgradeButton.h"

#include <algorithm>

#include "audio/Audio.h"
#include "audio/Sound.h"
#include "core/The.h"
#include "core/Var.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/platform/Haptics.h"
#include "ui/GuiControl.h"
#include "util/Math.h"

namespace {

using Brindle::Math::Math;

// The buttons of the scene, as the interface and the main menu see them.
class UpgradeButtons : public ui::UpgradesListener {
  public:
    // Plain pointers in the order the buttons woke: Awake adds and OnDestroy removes them, which
    // keeps the list free of dead buttons. The index methods below use at(), so a bad index
    // throws.
    std::vector<UpgradeButton*> buttons;

    void RefreshUpgradeButtons() override { UpgradeButton::RefreshAll(); }
    int UpgradeButtonCount() const override { return static_cast<int>(buttons.size()); }
    double NextUpgradePrice(int i) const override { return Var::GetUpgradePrice(buttons.at(i)->GetLevel()); }
    void DisableFreeGraphics(int i) override { buttons.at(i)->DisableFreeGraphics(); }
};

// Built on first use, so it exists whenever the first button or menu asks for it.
UpgradeButtons& Registry() {
    static UpgradeButtons registry;
    return registry;
}

}  // namespace

const std::vector<UpgradeButton*>& UpgradeButton::All() {
    return Registry().buttons;
}

void UpgradeButton::RefreshAll() {
    // A refresh may not add or remove buttons, but copy anyway: a listener must never see the
    // list change under it.
    const std::vector<UpgradeButton*> buttons = Registry().buttons;
    for (UpgradeButton* b : buttons)
        b->Refresh();
}

void UpgradeButton::Awake() {
    if (!button) button = GetComponent<engine::Button>();
    if (!anim) anim = GetComponent<engine::Animator>();
    if (button) {
        // The listener holds a Ref instead of this, so a click that comes after the button is gone
        // does nothing.
        engine::Ref<UpgradeButton> self(this);
        button->onClick.AddListener([self] {
            if (self) self->BuyUpgrade();
        });
    }
    Registry().buttons.push_back(this);
    // The slot lives as long as the button that registered it; a later scene's buttons re-register.
    if (!The::upgrades) The::upgrades.Register(*this, Registry());
}

// Takes the slot only while it is empty, so an earlier owner keeps it. This lets a menu offer the
// registry before any button has woken.
void UpgradeButton::ClaimSlot(engine::Object& owner) {
    if (!The::upgrades) The::upgrades.Register(owner, Registry());
}

void UpgradeButton::OnEnable() {
    Refresh();
}

void UpgradeButton::Start() {
    started_ = true;
    const bool interactable = button && button->interactable;
    // After a lost race the pulse points at an upgrade the player can afford; a free upgrade
    // pulses in any case.
    if ((interactable && Var::lastRaceWasLost) || hasFreeUpgrade) StartPulsing();
}

void UpgradeButton::OnDestroy() {
    auto& list = Registry().buttons;
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
    // The last button gone leaves the slot to whoever holds it (its menu, or nobody).
    if (!list.empty()) The::upgrades.Register(*list.front(), Registry());
    // Drops the pending free upgrade's pointer, which would otherwise lead to a destroyed button.
    if (freeUpgBtn.get() == this) freeUpgBtn = nullptr;
}

// FlipBoost and FuelCapacity read the same level and therefore show the same price.
int UpgradeButton::GetLevel() const {
    switch (type) {
        case UpgradeType::FlipBoost:
        case UpgradeType::FuelCapacity:
            return Var::boostLevel;
        case UpgradeType::Earnings:
            return Var::earningLevel;
        case UpgradeType::OfflineEarnings:
            return Var::offlinePointLevel;
    }
    return 1;
}

// A factor where 1 means the first level's strength: level 1 gives 1.0 and level 5 gives 1.4,
// which Refresh shows as a percentage. For offline earnings the zero check avoids a division by
// zero.
float UpgradeButton::ShownStrength() const {
    switch (type) {
        case UpgradeType::FlipBoost:
        case UpgradeType::Earnings:
            return static_cast<float>(GetLevel()) * 0.1f + 0.9f;
        case UpgradeType::OfflineEarnings:
            // The hourly rate grows by the first level's rate with every level, so the button shows
            // what the next hours away will pay against what the first level paid.
            return Var::OfflineCoinRate(1) > 0 ? Var::OfflineCoinRate(GetLevel()) / Var::OfflineCoinRate(1)
                                               : 1.0f;
        default:
            return 1.0f;
    }
}

void UpgradeButton::Refresh() {
    if (hasUpgradeGraphic) return;
    // Stored for BuyUpgrade, which charges this value, so the player pays the price last shown. A
    // score equal to the price still counts as affordable.
    price = Var::GetUpgradePrice(GetLevel());
    if (levelText)
        levelText->text = Math::GetNumberWithSuffix(ShownStrength() * 100.0f, 1, false, -1.0f, false) + "%";
    if (priceText) priceText->text = Math::GetNumberWithSuffix(price, 2, false, Var::suffixSize, true);
    const bool affordable = price <= Var::totalScore;
    if (iconAnimator) iconAnimator->SetBool("Active", affordable);
    if (button) button->interactable = affordable;
    if (anim) anim->SetBool("Disabled", !affordable);
}

void UpgradeButton::StartPulsing() {
    if (!anim) return;
    anim->SetFloat("PulsingAmount", 1.0f);
    // Out of step with the others, so the row does not beat as one.
    if (type == UpgradeType::FlipBoost) anim->Play("Normal", 0, 0.5f);
}

void UpgradeButton::BuyUpgrade() {
    if (hasFreeUpgrade) {
        // Checked before the flag is cleared, so after a failed connection the free upgrade is
        // still there for another click.
        if (!GuiControl::CheckInternetConnection()) {
            if (GuiControl* gui = The::guiControl.get()) gui->ShowBlocker("Could not connect");
            return;
        }
        hasFreeUpgrade = false;
        freeUpgBtn = this;
        return;
    }
    // Checked again because the score may have changed since the last Refresh, and because the
    // free look makes the button clickable whatever the price.
    if (price > Var::totalScore) return;
    // The price goes off before AddUpgrade, whose refresh and counter text both read the new
    // score.
    Var::totalScore -= price;
    AddUpgrade(false);
}

// Adds the level without charging anything; a paid purchase has already been settled by
// BuyUpgrade. The argument has no effect.
void UpgradeButton::AddUpgrade(bool fromAd) {
    (void)fromAd;
    if (anim) anim->SetFloat("PulsingAmount", 0.0f);
    if (Sound* sound = The::sound.get(); sound && !sound->upgradeSounds.empty())
        Audio::PlayClip(sound->upgradeSounds.front(), 1.0f);
    switch (type) {
        case UpgradeType::FlipBoost:
            Var::boostLevel += 1;
            // Counts boost upgrades up to 5 and then stays there.
            Var::timesUpgradedInLevel = std::min(Var::timesUpgradedInLevel + 1, 5);
            break;
        case UpgradeType::Earnings:
            Var::earningLevel += 1;
            break;
        case UpgradeType::OfflineEarnings:
            Var::offlinePointLevel += 1;
            break;
        case UpgradeType::FuelCapacity:
            break;
    }
    engine::Haptics::Impact(engine::HapticImpact::Medium);
    // Must follow the level change, since each button works out its price and state from the
    // current levels and score.
    RefreshAll();

    GuiControl* gui = The::guiControl.get();
    if (gui && gui->primaryCurrencyText)
        gui->primaryCurrencyText->text =
            Math::GetNumberWithSuffix(Var::totalScore, 2, false, Var::suffixSize, false);
    if (gui && type == UpgradeType::OfflineEarnings) gui->UpdateOfflineCoinsPerH();

    if (upgradeEffect) {
        engine::GameObject* parent = gui ? gui->gameObject() : nullptr;
        // Placed at the level text first, then moved under the button with its world position
        // kept, and switched on last so that it starts in the right spot.
        if (engine::GameObject* fx = upgradeEffect->Instantiate(parent)) {
            if (levelText) fx->transform().setPosition(levelText->transform().position());
            fx->transform().SetParent(&transform(), true);
            fx->SetActive(true);
        }
    }
    // Does nothing for a button in its normal look; otherwise it restores that look and performs
    // the refresh that RefreshAll had to skip.
    DisableFreeGraphics();
}

// Sets two flags with separate lives: hasFreeUpgrade is used up by the click, while
// hasUpgradeGraphic holds the free look until DisableFreeGraphics. A repeated call changes
// nothing.
void UpgradeButton::EnableFreeGraphics() {
    if (hasUpgradeGraphic) return;
    hasUpgradeGraphic = true;
    hasFreeUpgrade = true;
    if (button) button->interactable = true;
    if (anim) {
        anim->SetTrigger("Normal");
        anim->SetBool("Disabled", false);
    }
    if (normalGraphics) normalGraphics->SetActive(false);
    if (freeAdGraphics) freeAdGraphics->SetActive(true);
    StartPulsing();
    if (contentsGroup) contentsGroup->gameObject()->SetActive(false);
}

void UpgradeButton::DisableFreeGraphics() {
    if (!hasUpgradeGraphic) return;
    // Cleared before the Refresh below, which would return at once while the flag is set and leave
    // the old price and state showing.
    hasUpgradeGraphic = false;
    if (normalGraphics) normalGraphics->SetActive(true);
    if (freeAdGraphics) freeAdGraphics->SetActive(false);
    if (contentsGroup) contentsGroup->gameObject()->SetActive(true);
    Refresh();
}
