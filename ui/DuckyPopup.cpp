/*
 * Sells one boat, looked up by boatName_ at each use, for the second currency. Open resets the
 * flags and fills in the card; BuyButton takes the price, records and selects the boat, then calls
 * CloseButton two seconds later. bought_ stops a second purchase until the next Open, and closing_
 * blocks both buying and a second close.
 */
#include "ui/DuckyPopup.h"

#include <algorithm>

#include "boats/ShipSkin.h"
#include "core/GameLogic.h"
#include "core/The.h"
#include "core/Var.h"
#include "engine/core/Log.h"
#include "engine/tween/Tween.h"
#include "ui/EconomyListeners.h"
#include "ui/GuiControl.h"
#include "ui/MainMenu.h"
#include "util/Math.h"

namespace ui {

ShipSkin* DuckyPopup::Boat() const {
    GameLogic* logic = The::gameLogic.get();
    return logic ? logic->GetSkinByName(boatName_) : nullptr;
}

void DuckyPopup::Awake() {
    // Kept because CloseButton shrinks the holder to zero; Open puts this scale back.
    if (graphicsHolder) startingScale_ = graphicsHolder->transform().localScale();
    MenuScreen::Awake();
}

void DuckyPopup::Open(bool useAnimation, bool setPreviousMenu) {
    MenuScreen::Open(useAnimation, setPreviousMenu);
    bought_ = closing_ = false;
    if (graphicsHolder) graphicsHolder->transform().setLocalScale(startingScale_);
    if (gradient) gradient->SetActive(false);
    ShipSkin* boat = Boat();
    if (boat) {
        // The card shows the boat as the one just tried.
        boat->tryShip = true;
        if (ShopListener* shop = The::shop.get()) shop->SetupShipCard(boatName_, shipSkin.get());
        boat->tryShip = false;
    }
    if (buyButtonText && boat)
        buyButtonText->text = Brindle::Math::Math::GetNumberWithSuffix(boat->price, 1, false, Var::suffixSize, false);
    if (gemIcon) gemIcon->SetActive(true);
}

void DuckyPopup::BuyButton() {
    ShipSkin* boat = Boat();
    if (!boat || bought_ || closing_) return;
    // A balance equal to the price is enough.
    if (Var::secondCurrency < boat->price) {
        engine::Log::Info("Special boat ", boatName_, ": not enough gems, nothing bought");
        return;
    }
    bought_ = true;
    const std::string name = boat->ModelName().empty() ? boatName_ : boat->ModelName();
    Var::secondCurrency -= boat->price;
    ShopListener* shop = The::shop.get();
    // A refusal from BuySkin ends up here too, and the search keeps the name from being listed
    // twice.
    if (!shop || !shop->BuySkin(name)) {
        // No shop to take the purchase: the collection records the boat itself.
        if (std::find(Var::boughtShips.begin(), Var::boughtShips.end(), name) == Var::boughtShips.end())
            Var::boughtShips.push_back(name);
        Var::SaveShopData();
    }
    Var::selectedShipName = name;
    Var::SaveData();
    if (buyEffect) buyEffect->SetActive(true);
    // Leaves the effect visible for a while; real time keeps the delay running when game time is
    // stopped.
    engine::Tween::DelayedCall(gameObject(), 2.0f, [this] { CloseButton(); }).SetUseRealTime();
}

void DuckyPopup::CloseButton() {
    if (closing_) return;
    closing_ = true;
    if (ShipSkin* boat = Boat()) boat->tryShip = false;
    if (graphicsHolder)
        engine::Tween::Scale(graphicsHolder.get(), engine::Vector3::zero(), 0.15f)
            .SetEase(engine::Ease::OutQuad)
            .SetUseRealTime();
    // Same 0.15 seconds as the shrink, so Close runs when the card has reached zero. The main
    // screen is opened only if the game is in its main menu state.
    engine::Tween::DelayedCall(gameObject(), 0.15f, [this] {
        Close(true);
        GameLogic* logic = The::gameLogic.get();
        GuiControl* gui = The::guiControl.get();
        if (logic && gui && logic->gameState == GameState::MainMenu) {
            MenuScreen::Open(gui->mainScreen.get(), true);
            gui->EnableInteractivity();
        }
    }).SetUseRealTime();
}

}  // namespace ui
