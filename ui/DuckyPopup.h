#pragma once
// The special boat popup ("SpecialBoatPopup"): offers the boat the player has just tried, for gems,
// at the start of the next scene load when the player can afford it.

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Vector3.h"
#include "engine/ui/Text.h"
#include "ui/MenuScreen.h"

class ShipSkin;

namespace ui {

class DuckyPopup : public MenuScreen {
  public:
    engine::Ref<engine::GameObject> shipSkin;  // the boat card (the shop's card component lives on it)
    engine::Ref<engine::Text> buyButtonText;
    engine::Ref<engine::GameObject> buyEffect;
    engine::Ref<engine::GameObject> graphicsHolder;
    engine::Ref<engine::GameObject> gemIcon;
    engine::Ref<engine::GameObject> gradient;

    // The boat on offer, by name; set before the popup opens.
    void SetBoat(const std::string& skinName) { boatName_ = skinName; }
    const std::string& boatName() const { return boatName_; }

    void Awake() override;
    void Open(bool useAnimation, bool setPreviousMenu) override;

    // Buttons.
    void BuyButton();
    void CloseButton();

  private:
    ShipSkin* Boat() const;
    engine::Vector3 startingScale_{1, 1, 1};
    std::string boatName_;
    bool bought_ = false;   // one purchase per opening, however often the button is pressed
    bool closing_ = false;
};

}  // namespace ui
