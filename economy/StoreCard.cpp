/*
 * Draws one offer of the store and carries out what the player does with it: claim free gems,
 * watch a video for a reward, or buy a boat for gems. Refresh rebuilds the whole look from the
 * card's data, design and button type, while LateUpdate puts the ready or waiting state of a timed
 * offer on top of it. Taps end up in Click, which checks the conditions again before anything is
 * paid, then refreshes the card or hands the boat to the shop menu. Gems, owned boats and the
 * selected boat live in Var, so the card keeps no balance of its own.
 */
#include "economy/StoreCard.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "ads/AdsManagerInfo.h"
#include "audio/Audio.h"
#include "audio/Sound.h"
#include "boats/PlayerControl.h"
#include "boats/ShipSkin.h"
#include "core/GameLogic.h"
#include "core/The.h"
#include "core/Var.h"
#include "economy/ShopMenu.h"
#include "economy/StoreScreen.h"
#include "economy/UIShipSkin.h"
#include "engine/core/Log.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/ui/Image.h"
#include "engine/ui/ModelView.h"
#include "engine/ui/PushButton.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "text/Lang.h"
#include "ui/GuiControl.h"

using engine::Vector2;

namespace {

void Show(const engine::Ref<engine::GameObject>& go, bool on) {
    if (go) go->SetActive(on);
}

// Hides or shows the whole button object, unlike Interactable, which leaves it visible and changes
// whether it reacts.
void ShowButton(const engine::Ref<engine::PushButton>& b, bool on) {
    if (b) b->gameObject()->SetActive(on);
}

void Interactable(const engine::Ref<engine::PushButton>& b, bool on) {
    if (!b) return;
    b->interactable = on;
    b->SetOn(on);
}

// Works byte by byte. The cast to unsigned char matters because toupper must not be given a
// negative value, which a plain char above 127 can be.
std::string Upper(std::string s) {
    for (char& c : s)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// Can be null when there is no shop menu, so the callers test it. It is looked up at each use
// rather than stored in the card.
ShopMenu* Shop() { return The::shopMenu.get(); }

}  // namespace

// The visible buttons and the invisible one share Click, which branches on buttonType and not on
// the button pressed. Only the try button has its own path.
void StoreCard::Awake() {
    if (freeButton) freeButton->onClick.AddListener([this] { Click(); });
    if (watchAdButton) watchAdButton->onClick.AddListener([this] { Click(); });
    if (buyWithGemsButton) buyWithGemsButton->onClick.AddListener([this] { Click(); });
    if (invisibleBuyButton) invisibleBuyButton->onClick.AddListener([this] { Click(); });
    if (tryNowButton) tryNowButton->onClick.AddListener([this] { TryNow(); });
}

// Negative input counts as zero. Hours are not wrapped into days: 3661 seconds gives "01:01:01"
// and 90000 gives "25:00:00".
std::string StoreCard::CountdownText(int64_t seconds) {
    seconds = std::max<int64_t>(seconds, 0);
    char buf[32];
    std::snprintf(buf, sizeof buf, "%02lld:%02lld:%02lld", static_cast<long long>(seconds / 3600),
                  static_cast<long long>(seconds / 60 % 60), static_cast<long long>(seconds % 60));
    return buf;
}

// Makes the target a sibling of the source with the same rectangle. The parent changes first
// because anchors and offsets are relative to it; copied under another parent, the same numbers
// would give another place.
void StoreCard::SetRectHolder(engine::RectTransform* sourceRect, engine::RectTransform* targetRect) {
    if (!sourceRect || !targetRect) return;
    targetRect->transform().SetParent(sourceRect->transform().parent(), false);
    targetRect->anchorMin = sourceRect->anchorMin;
    targetRect->anchorMax = sourceRect->anchorMax;
    targetRect->pivot = sourceRect->pivot;
    targetRect->sizeDelta = sourceRect->sizeDelta;
    targetRect->anchoredPosition = sourceRect->anchoredPosition;
}

std::string StoreCard::GetPriceText() const {
    ShipSkin* boat = data.Skin();
    return boat ? std::to_string(boat->price) : "???";
}

// Starts by hiding the optional parts, then shows those the current data calls for, so a card can
// be given another offer without keeping leftovers. It also destroys and rebuilds the boat model,
// so it suits changes of state and not a call per frame. For a timed offer the timer and mark
// hidden here come back with the next TimedState.
void StoreCard::Refresh() {
    if (!hasData) return;
    for (auto* go : {&gemsRewardHolder, &coinsRewardHolder, &rewardSeperator, &rewardBoatSeperator, &exclamationCircle,
                     &timerHolder, &gemsAndCoinsPile})
        Show(*go, false);
    if (boatNameText) boatNameText->gameObject()->SetActive(false);
    for (auto& p : coinPiles)
        Show(p, false);
    for (auto& p : gemPiles)
        Show(p, false);

    // Rewards.
    const std::string prefix = buttonType == ButtonType::Free || buttonType == ButtonType::WatchAd ? "+" : "";
    if (data.coins > 0) {
        Show(coinsRewardHolder, true);
        if (coinsRewardText) coinsRewardText->text = prefix + std::to_string(data.coins);
    }
    if (data.gems > 0) {
        Show(gemsRewardHolder, true);
        if (gemsRewardText) gemsRewardText->text = prefix + std::to_string(data.gems);
    }
    ShipSkin* boat = data.Skin();
    if (boat) {
        if (boatNameText) {
            boatNameText->text = Upper(boat->shipTitle);
            boatNameText->gameObject()->SetActive(true);
        }
        if (data.coins > 0 || data.gems > 0) Show(rewardBoatSeperator, true);
    }
    // The level is clamped to the list: with three piles, level 5 shows index 2 and level -1 shows
    // index 0. An empty list shows nothing.
    auto pile = [this](std::vector<engine::Ref<engine::GameObject>>& piles) {
        if (piles.empty()) return;
        Show(piles[static_cast<size_t>(std::clamp(level, 0, static_cast<int>(piles.size()) - 1))], true);
    };
    // True when exactly one currency is given, which picks a pile of that kind. With both, the
    // branch below shows the separator and the mixed pile; with neither, no pile appears.
    if ((data.coins > 0) != (data.gems > 0)) {
        pile(data.coins > 0 ? coinPiles : gemPiles);
    } else if (data.coins > 0) {
        Show(rewardSeperator, true);
        Show(gemsAndCoinsPile, true);
    }

    // Colour.
    if (const auto* bg = store ? store->BackgroundFor(colorType) : nullptr) {
        if (backgroundImage) {
            backgroundImage->SetSprite(bg->backgroundSprite);
            backgroundImage->color = bg->backgroundColor;
        }
        if (borderImage) {
            borderImage->SetSprite(bg->borderSprite);
            borderImage->color = bg->borderColor;
        }
    }

    // Design.
    Show(popularGraphics, false);
    Show(bigPopularGraphics, false);
    auto reward = [this](Vector2 min, Vector2 max) {
        if (!rewardRect) return;
        rewardRect->setOffsetMin(min);
        rewardRect->setOffsetMax(max);
    };
    auto contents = [this](Vector2 pos, float scale) {
        if (!boatContents) return;
        boatContents->anchoredPosition = pos;
        boatContents->transform().setLocalScale({scale, scale, 1});
    };
    switch (design) {
        case Design::Small:
            if (rect) rect->sizeDelta = {226, 303};
            reward({0, 0}, {0, -46});
            contents({0, 0}, 1);
            SetRectHolder(underButtonRect.get(), buttonHolder.get());
            Show(popularGraphics, isPopular);
            break;
        case Design::Medium:
            if (rect) rect->sizeDelta = {474, 303};
            reward({0, 0}, {0, -68});
            contents({0, -15}, 0.8f);
            SetRectHolder(underButtonRect.get(), buttonHolder.get());
            Show(bigPopularGraphics, isPopular);
            break;
        case Design::Wide:
            if (rect) rect->sizeDelta = {722, 321};
            reward({34, 0}, {-261, -26});
            contents({0, 0}, 1);
            SetRectHolder(insideButtonRect.get(), buttonHolder.get());
            Show(bigPopularGraphics, isPopular);
            break;
    }

    // Buttons: only the card's own.
    for (auto* b : {&freeButton, &watchAdButton, &buyWithGemsButton})
        ShowButton(*b, false);
    // Off by default, so a tap beside the button does nothing unless a case below, or TimedState
    // for a timed offer, turns it on.
    Interactable(invisibleBuyButton, false);
    switch (buttonType) {
        case ButtonType::Free:
            ShowButton(freeButton, true);
            break;
        case ButtonType::WatchAd: {
            // Without an advertising layer the video cannot be had: the card says so and waits.
            const bool video = ShopMenu::VideoAvailable();
            ShowButton(watchAdButton, true);
            Interactable(watchAdButton, video);
            Interactable(invisibleBuyButton, video);
            if (watchAdText) watchAdText->text = Lang::Instance().getWord(video ? "WATCH" : "NO VIDEO");
            break;
        }
        case ButtonType::BuyWithGems: {
            ShowButton(buyWithGemsButton, true);
            if (gemsPriceText) gemsPriceText->text = GetPriceText();
            // Having exactly the price is enough: 50 gems buy a boat of price 50. A card without a
            // boat is never affordable.
            const bool enough = boat && Var::secondCurrency >= boat->price;
            Interactable(buyWithGemsButton, enough);
            Interactable(invisibleBuyButton, enough);
            if (GuiControl* gui = The::guiControl.get(); gui && gemIconImage)
                gemIconImage->sprite = enough ? gui->activeGemSprite : gui->inactiveGemSprite;
            if (gemIconImage) gemIconImage->color = enough ? engine::Color::white() : engine::Color(0.6f, 0.65f, 0.7f, 1);
            break;
        }
        default:
            break;
    }

    // Boat.
    if (engine::GameObject* old = boat_.get()) engine::Object::Destroy(old);
    boat_ = nullptr;
    if (boatHolder)
        if (engine::Transform* parent = boatHolder->transform().parent()) parent->gameObject()->SetActive(boat != nullptr);
    if (tryNowButton) {
        PlayerControl* player = The::playerControl.get();
        // Compared by model name, not by pointer, since the skin in the race may be a different
        // object from the catalogue's.
        const bool current = boat && player && player->currentSkin && player->currentSkin->ModelName() == boat->ModelName();
        tryNowButton->gameObject()->SetActive(boat && !current && boat->HasPowers());
        Interactable(tryNowButton, ShopMenu::VideoAvailable());
    }
    if (powerDescription) powerDescription->gameObject()->SetActive(false);
    if (boat) {
        Show(boatGraphics, true);
        // The card shows a copy, so preparing its materials for the interface does not touch the
        // catalogue's boat.
        if (boatHolder)
            if (ShipSkin* copy = boat->Instantiate(nullptr)) {
                engine::GameObject* model = copy->gameObject();
                ShopMenu* shop = Shop();
                UIShipSkin::PrepareModel(model, shop ? shop->skinModelShader : "Wakeflip/Lit", "Wakeflip/Unlit");
                engine::ModelView* view = boatHolder->GetComponent<engine::ModelView>();
                // An existing view is reused, so repeated refreshes don't add a second one to the
                // holder.
                if (!view) view = boatHolder->AddComponent<engine::ModelView>();
                view->SetModel(model);
                // Kept so that the next Refresh can destroy this copy.
                boat_ = model;
            }
        // Just the first power is described, even when the boat has several.
        if (!boat->powers.empty() && boat->powers.front().type != BoatPower::Type::None && powerDescription) {
            powerDescription->text = boat->powers.front().GetDescription();
            powerDescription->gameObject()->SetActive(true);
        }
    }
}

// Runs each frame, so the offer opens by itself when its wait is over, without a tap or a reopened
// store.
void StoreCard::LateUpdate() {
    if (hasData && data.timedOffer) TimedState();
}

// The offer is ready once the time waited exceeds offerWaitTimeHours; Click refuses on the exact
// opposite test, so the two must change together. While waiting, a countdown is started only if
// none is running, which keeps this per-frame call from stacking them.
void StoreCard::TimedState() {
    if (StoreScreen::TimedGemsWaitTime() > data.offerWaitTimeHours) {
        Show(exclamationCircle, true);
        Show(timerHolder, false);
        Interactable(freeButton, true);
        Interactable(invisibleBuyButton, true);
    } else {
        Show(timerHolder, true);
        Interactable(freeButton, false);
        Interactable(invisibleBuyButton, false);
        if (!countdown_.running()) countdown_ = engine::StartSequence(this, Countdown());
    }
}

// The ready time is read once, at the start, so a new claim needs a new countdown. Each step
// subtracts the current clock from it instead of counting down a number, so late wake-ups don't
// add up to an error.
engine::Sequence StoreCard::Countdown() {
    const std::time_t ready = StoreScreen::GemsReadyTime(data.offerWaitTimeHours);
    while (true) {
        const std::time_t now = GameLogic::clock();
        if (now >= ready) {
            engine::KeyValueStore::Shared().SetString(StoreScreen::kLastGemsTimeKey, "0");
            Refresh();
            co_return;
        }
        if (timerText) timerText->text = CountdownText(static_cast<int64_t>(ready - now));
        co_await engine::WaitForSecondsRealtime(1.0f);
    }
}

// Each case tests its conditions again, because the state may have changed since the buttons were
// last refreshed.
void StoreCard::Click() {
    switch (buttonType) {
        case ButtonType::Free: {
            if (StoreScreen::TimedGemsWaitTime() <= data.offerWaitTimeHours) return;  // not ready yet
            currentOffer = buttonHolder;
            StoreScreen::PayTimedGems();
            StoreScreen::SetGemTime();
            // Refresh resets the card first; the lines after it then set the waiting look at once,
            // without waiting for the next TimedState.
            Refresh();
            Interactable(freeButton, false);
            Interactable(invisibleBuyButton, false);
            Show(timerHolder, true);
            Show(exclamationCircle, false);
            // A countdown still running would hold the old ready time. Once stopped, the next
            // TimedState starts one from the claim time just stored.
            countdown_.Stop();
            if (StoreScreen* s = store.get()) s->Refresh(false);
            break;
        }
        case ButtonType::WatchAd:
            WatchAd();
            break;
        case ButtonType::BuyWithGems: {
            ShipSkin* boat = data.Skin();
            ShopMenu* shop = Shop();
            // The ownership test keeps a second tap from charging again and from listing the boat
            // twice.
            if (!boat || Var::secondCurrency < boat->price || ShopMenu::IsOwned(boat->ModelName())) return;
            if (shop) {
                shop->BuySkin(boat, true);
                // SelectBoatToPlay takes no argument, so the boat is made current before the call.
                shop->currentSkin = boat;
                shop->SelectBoatToPlay();
            } else {
                // Without a shop menu the purchase is done here: pay, record the boat, save the
                // shop data, then select it and save that as well.
                Var::secondCurrency -= boat->price;
                Var::boughtShips.push_back(boat->ModelName());
                Var::SaveShopData();
                Var::selectedShipName = boat->ModelName();
                Var::SaveData();
            }
            break;
        }
        default:
            break;
    }
}

// A card with no boat pays gems for the video, up to the daily maximum; a card with a boat goes on
// to TryNow. A missing connection is reported to the player, while a missing advertising layer or
// a used-up day just returns.
void StoreCard::WatchAd() {
    if (!GuiControl::CheckInternetConnection()) {
        if (GuiControl* gui = The::guiControl.get()) gui->ShowBlocker("Could not connect");
        return;
    }
    if (!ShopMenu::VideoAvailable()) return;
    ShipSkin* boat = data.Skin();
    if (!boat) {
        if (Var::gemsForAdsToday >= Var::gemsForAdsDayMax) return;
        currentOffer = buttonHolder;
        // The reward comes only if the video reports back; nothing waits on it meanwhile.
        AdsManagerInfo::Instance->PlayAdsVideo([card = engine::Ref<StoreCard>(this)] {
            // The gems are paid before the card is looked at, so the reward doesn't depend on the
            // card still existing when the video reports back. The card and the open store are
            // redrawn only if they are still there.
            StoreScreen::PayVideoGems();
            if (StoreCard* c = card.get()) {
                c->Refresh();
                if (StoreScreen* s = c->store.get(); s && s->isOpen()) s->Refresh(false);
            }
        });
        Refresh();
        return;
    }
    TryNow();
}

// Gives the boat for a try in two steps: TryBoat runs before the video, and TryBoatSelected
// follows when the video reports back.
void StoreCard::TryNow() {
    ShipSkin* boat = data.Skin();
    ShopMenu* shop = Shop();
    if (!boat || !shop || !ShopMenu::VideoAvailable()) return;
    // Set before TryBoat, which is called without naming a boat.
    shop->currentSkin = boat;
    shop->TryBoat();
    AdsManagerInfo::Instance->PlayAdsVideo([] {
        // The shop is looked up again here, as it may have gone while the video played.
        if (ShopMenu* s = Shop()) s->TryBoatSelected();
    });
}
