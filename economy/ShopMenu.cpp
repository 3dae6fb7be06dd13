/*
 * Runs the boat collection: a looping strip of cards, a panel for the boat in the middle, and the
 * buttons that play, buy or try it. Refresh builds the cards from GameLogic's catalogue;
 * LateUpdate then follows the strip's closest element into currentSkin, and RefreshShipInfo
 * redraws the panel from it. Ownership is the list of names in Var::boughtShips, which purchases
 * extend through UnlockSkin. A try is remembered first and carried out by TryBoatSelected once the
 * video is over. Closing destroys the cards and clears currentSkin, so code that changes screens
 * must keep its own pointer.
 */
#include "economy/ShopMenu.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "ads/AdsManagerInfo.h"
#include "audio/Audio.h"
#include "audio/Sound.h"
#include "boats/PlayerControl.h"
#include "boats/ShipSkin.h"
#include "core/GameLogic.h"
#include "core/The.h"
#include "core/Var.h"
#include "economy/InfiniScrollRect.h"
#include "economy/UIShipSkin.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/platform/Analytics.h"
#include "engine/platform/Haptics.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/PushButton.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "text/Lang.h"
#include "ui/GuiControl.h"
#include "ui/MainMenu.h"
#include "util/Math.h"

using engine::GameObject;

namespace {

// Boat names match without regard to letter case, so differently cased spellings count as the same
// boat.
bool SameName(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

GameLogic* Logic() { return The::gameLogic.get(); }
GuiControl* Gui() { return The::guiControl.get(); }

// Takes a pointer to a member of Sound, so callers can name a clip without checking that Sound
// exists. A missing clip is silent.
void PlaySound(engine::AudioClipPtr Sound::*clip, float volume = 1.0f) {
    if (Sound* s = The::sound.get())
        if (s->*clip) Audio::PlayClip(s->*clip, volume);
}

void Show(const engine::Ref<GameObject>& go, bool on) {
    if (go) go->SetActive(on);
}

// What a locked boat asks of the player. Challenges will own these words once they are written;
// until then the collection words them here, in this one place.
std::string ChallengeDescription(ChallengeType type, double value) {
    // Rounds to the nearest whole number, so 99.6 reads as 100.
    const long long n = std::llround(value);
    const std::string v = std::to_string(n);
    switch (type) {
        case ChallengeType::Wins: return "WIN " + v + " RACES";
        case ChallengeType::TotalFlips: return "DO " + v + " FLIPS";
        case ChallengeType::CoinsTotal: return "EARN " + v + " COINS";
        case ChallengeType::CoinsOnTrack: return "COLLECT " + v + " COINS ON THE TRACK";
        case ChallengeType::CoinsFromFlips: return "EARN " + v + " COINS FROM FLIPS";
        case ChallengeType::DoubleFlips: return "DO " + v + " DOUBLE FLIPS";
        case ChallengeType::TripleFlips: return "DO " + v + " TRIPLE FLIPS";
        case ChallengeType::Jumps: return "JUMP " + v + " TIMES";
        case ChallengeType::WaveJumps: return "JUMP OFF " + v + " WAVES";
        case ChallengeType::RampJumps: return "JUMP OFF " + v + " RAMPS";
        case ChallengeType::OvertakeOpponents: return "OVERTAKE " + v + " OPPONENTS";
        case ChallengeType::BumpOpponents: return "BUMP " + v + " OPPONENTS";
        case ChallengeType::CollectXLuckyFinds: return "OPEN " + v + " LUCKY FINDS";
        case ChallengeType::PlayDaysInARow: return "PLAY " + v + " DAYS IN A ROW";
        case ChallengeType::GetCrownsXTimes: return "FINISH FIRST " + v + " TIMES";
        case ChallengeType::ReachFinishXTimes: return "REACH THE FINISH " + v + " TIMES";
        case ChallengeType::CrashOutXTimes: return "CRASH " + v + " TIMES";
        // Types without words here, the social ones among them, leave the description empty.
        default: return {};
    }
}

}  // namespace

// --- Rules ---

bool ShopMenu::IsOwned(const std::string& skinName) {
    return std::any_of(Var::boughtShips.begin(), Var::boughtShips.end(),
                       [&](const std::string& owned) { return SameName(owned, skinName); });
}

bool ShopMenu::IsSocial(ChallengeType type) {
    return type == ChallengeType::Instagram || type == ChallengeType::Facebook || type == ChallengeType::Twitter;
}

// A boat that has both a price and a challenge is for sale; one with a social challenge is not,
// whatever its price.
bool ShopMenu::SoldForGems(const ShipSkin& skin) {
    return skin.price > 0 && !IsSocial(skin.challengeType);
}

bool ShopMenu::CanBuyWithGems(const ShipSkin& skin) {
    // Having exactly the price is enough.
    return SoldForGems(skin) && !IsOwned(skin.ModelName()) && Var::secondCurrency >= skin.price;
}

// Nothing to pay and nothing to achieve: such boats are given to every player.
bool ShopMenu::OwnedFromStart(const ShipSkin& skin) {
    return skin.price <= 0 && skin.challengeType == ChallengeType::None;
}

// Returns true when the list changed, so callers save only then. The default boat is added by name
// and need not be in the catalogue.
bool ShopMenu::AddOwnedFromStart() {
    GameLogic* logic = Logic();
    if (!logic) return false;
    bool added = false;
    if (!IsOwned(Var::defaultAndroidShip)) {
        Var::boughtShips.push_back(Var::defaultAndroidShip);
        added = true;
    }
    for (const ShipSkinEntry& e : logic->shipSkins)
        if (e.skin && OwnedFromStart(*e.skin) && !IsOwned(e.name)) {
            Var::boughtShips.push_back(e.name);
            added = true;
        }
    return added;
}

bool ShopMenu::AnyBoatToBuy() {
    GameLogic* logic = Logic();
    if (!logic) return false;
    return std::any_of(logic->shipSkins.begin(), logic->shipSkins.end(),
                       [](const ShipSkinEntry& e) { return e.skin && CanBuyWithGems(*e.skin); });
}

bool ShopMenu::VideoAvailable() {
    AdsManagerInfo* ads = AdsManagerInfo::Instance.get();
    return ads && ads->isOpen;
}

// --- Lifecycle ---

void ShopMenu::Awake() {
    MenuScreen::Awake();
    The::shop.Register(*this);
    The::shopMenu = this;
    // Comes before any purchase or listing, so the starting boats already count as owned.
    if (AddOwnedFromStart()) Var::SaveShopData();
    if (playTxt) playTxt->text = Lang::Instance().getWord("PLAY");
    if (middleText) middleText->gameObject()->SetActive(false);
    if (button) button->onClick.AddListener([this] { PressBuyButton(); });
    if (playButton) playButton->onClick.AddListener([this] { PressTryButton(); });
}

void ShopMenu::OnDestroy() {
    The::shop.Unregister(*this);
}

void ShopMenu::Open(bool useAnimation, bool setPreviousMenu) {
    MenuScreen::Open(useAnimation, setPreviousMenu);
    hasNewShips = false;
    // The owned list is read again first, and the starting boats are added to what was loaded;
    // Refresh then builds the cards from the result.
    Var::LoadShopData();
    if (AddOwnedFromStart()) Var::SaveShopData();
    Refresh();
    if (GuiControl* gui = Gui()) gui->HideProgressBar();
    Show(exclamationMark, false);
    engine::Analytics::StoreOpened();
    // The mark was hidden just above; this turns it on again if the boat in view can be bought
    // now.
    RefreshShipInfo();
}

void ShopMenu::Close(bool useAnimation) {
    MenuScreen::Close(useAnimation);
    ClearSkins();
    Var::SaveShopData();
    if (GuiControl* gui = Gui()) {
        gui->UnhideProgressBar();
        // Checked again here because purchases made on this screen change both the gems and the
        // boats left to buy.
        if (ui::MainMenu* main = gui->mainScreen.get(); main && main->shopExclamationMark)
            main->shopExclamationMark->SetActive(AnyBoatToBuy());
    }
}

// --- The carousel ---

void ShopMenu::ClearSkins() {
    // The cards, the strip's elements and the current pointers go together. Clearing just some of
    // them would leave the strip or the panel pointing at destroyed cards.
    for (auto& entry : generatedSkins)
        if (entry) engine::Object::Destroy(entry->gameObject());
    generatedSkins.clear();
    if (InfiniScrollRect* strip = scrollRect.get()) strip->RemoveAllElements();
    currentSkin = nullptr;
    currentUISkin = nullptr;
    shipCount = 0;
}

// Makes one card under the given parent, for the strip or for other screens. Returns null when the
// boat, the template or the card component is missing, and destroys a half-made card.
UIShipSkin* ShopMenu::CreateShopObject(GameObject* parent, ShipSkin* ship, engine::CanvasGroup* CGroup) {
    if (!ship || !skinTemplate) return nullptr;
    GameObject* go = skinTemplate->Instantiate(parent);
    if (!go) return nullptr;
    // Position, rotation and scale are reset so the card does not depend on how the template was
    // placed.
    go->transform().setLocalPosition(engine::Vector3::zero());
    go->transform().setLocalRotation(engine::Quaternion::identity());
    go->transform().setLocalScale(engine::Vector3::one());
    if (auto* rt = go->GetComponent<engine::RectTransform>()) rt->anchoredPosition = {};
    go->SetActive(true);
    UIShipSkin* entry = go->GetComponent<UIShipSkin>();
    if (!entry) {
        engine::Log::Warning("ShopMenu: the entry template has no UIShipSkin");
        engine::Object::Destroy(go);
        return nullptr;
    }
    if (CGroup) entry->parentCanvas = CGroup;
    // Refresh finds the card to open on by this name, so it must stay the model name.
    go->name = ship->ModelName();
    entry->skinModelShader = skinModelShader;
    // Runs last, when the shader and the canvas group are already in place.
    entry->Setup(ship);
    return entry;
}

// Rebuilds the strip from nothing, chooses the boat to open on, and brings the panel and the cards
// into line. Without a catalogue or a strip it stops with everything cleared.
void ShopMenu::Refresh() {
    ClearSkins();
    GameLogic* logic = Logic();
    InfiniScrollRect* strip = scrollRect.get();
    if (!logic || !strip) return;

    PlayerControl* player = The::playerControl.get();
    // The boat the player is actually driving comes first; the saved choice serves when there is
    // none.
    const std::string playerBoat =
        player && player->currentSkin ? player->currentSkin->ModelName() : Var::selectedShipName;
    // While target equals playerBoat, no purchase has been chosen. The loop replaces it only in
    // that state, so the first affordable boat wins and later ones are ignored.
    std::string target = playerBoat;
    for (const ShipSkinEntry& e : logic->shipSkins) {
        if (!e.skin) continue;
        const bool owned = IsOwned(e.name);
        // Secret and social boats stay out of the strip, and out of the count, until they are
        // owned.
        if (!owned && (e.skin->isSecret || IsSocial(e.skin->challengeType))) continue;
        ++shipCount;
        // The screen opens on the first boat the player can buy now, or else on the boat in use.
        if (target == playerBoat && CanBuyWithGems(*e.skin)) target = e.name;
        if (UIShipSkin* entry = CreateShopObject(strip->gameObject(), e.skin.get(), shipCanvasGroup.get()))
            generatedSkins.emplace_back(entry);
    }

    // Needs all cards to be under the strip already, so it follows the loop.
    strip->BuildList();
    strip->scrollSpeed = 0;
    for (int i = 0; i < 4; ++i)
        strip->AdjustElements(false);
    for (const auto& element : strip->listElements)
        if (element->gameObject && SameName(element->gameObject->name, target)) {
            // If no card bears the name, the strip simply stays where it is.
            strip->JumpToElement(element);
            break;
        }
    strip->AdjustElements(false);
    // Read again after the jump, since the closest element is now another one. Setting the current
    // boat here means LateUpdate finds nothing changed on the next frame.
    strip->closestElement = strip->GetClosestElement();
    if (strip->closestElement)
        if (auto* entry = strip->closestElement->gameObject->GetComponent<UIShipSkin>()) {
            currentUISkin = entry;
            currentSkin = entry->skin;
        }

    RefreshShipInfo();
    for (auto& entry : generatedSkins)
        if (entry) entry->Refresh();
    CullEntries();
}

// Turns the card's place in the list into a place on the bar and sets it as the dot's target;
// LateUpdate does the sliding. A card that is not in the list changes nothing.
void ShopMenu::UpdatePositionBar(UIShipSkin* skin) {
    if (!skin || !positionBar || !positionDot) return;
    int i = 0;
    for (; i < static_cast<int>(generatedSkins.size()); ++i)
        if (generatedSkins[static_cast<size_t>(i)].get() == skin) break;
    if (i >= static_cast<int>(generatedSkins.size())) return;
    const float W = positionBar->size().x;
    const float w = positionDot->size().x;
    // The dot's centre runs from half its width to half its width before the end. With a bar of
    // 300, a dot of 20 and 15 boats, card 7 lands at 280 * 7 / 14 + 10 = 150, the middle. A single
    // boat takes the left end, which avoids dividing by zero.
    const float x = shipCount > 1 ? (W - w) * static_cast<float>(i) / static_cast<float>(shipCount - 1) + w * 0.5f
                                  : w * 0.5f;
    distanceDotTarget = {x, positionDot->anchoredPosition.y};
    // Across the seam the dot jumps to the far end instead of sliding over the whole bar.
    if (i == 0 && previousPosition == shipCount - 1)
        positionDot->anchoredPosition = {w * 0.5f, positionDot->anchoredPosition.y};
    else if (i == shipCount - 1 && previousPosition == 0 && shipCount > 1)
        positionDot->anchoredPosition = {W - w * 0.5f, positionDot->anchoredPosition.y};
    // Updated last, because the seam tests above need the position the dot came from.
    previousPosition = i;
}

// Puts the panel in one of three states for the current boat: owned, locked behind its challenge,
// or for sale. With no current boat, just the count is written.
void ShopMenu::RefreshShipInfo() {
    if (shipCountText)
        shipCountText->text = std::to_string(Var::boughtShips.size()) + "/" + std::to_string(shipCount);
    if (!currentSkin) return;
    UpdatePositionBar(currentUISkin.get());

    const bool owned = IsOwned(currentSkin->ModelName());
    if (description) {
        description->gameObject()->SetActive(false);
        description->text = owned ? Lang::Instance().getWord("SHIP UNLOCKED")
                                  : ChallengeDescription(currentSkin->challengeType, currentSkin->challengeValue);
    }
    // Everything is switched off first, so each state below turns on just what it needs and
    // nothing remains from the previous boat.
    for (auto* content : {&playButtonContent, &buyButtonContent, &socialButtonContent, &lockedButtonContent})
        Show(*content, false);
    if (middleText) middleText->gameObject()->SetActive(false);
    if (playButton) playButton->gameObject()->SetActive(false);
    if (button) button->gameObject()->SetActive(true);

    if (owned) {
        Show(playButtonContent, true);
        if (button) {
            button->interactable = true;
            button->SetOn(true);
        }
        Show(exclamationMark, false);
        return;
    }

    // A boat with powers can be tried for one run for a video; without an advertising layer the
    // try button shows but cannot act.
    if (playButton && currentSkin->HasPowers()) {
        playButton->gameObject()->SetActive(true);
        playButton->interactable = VideoAvailable();
        playButton->SetOn(VideoAvailable());
        currentSkin->tryShip = true;
    }

    if (!SoldForGems(*currentSkin)) {
        // Only its challenge unlocks it: the description says how, the button is locked.
        Show(lockedButtonContent, true);
        if (description) description->gameObject()->SetActive(true);
        if (button) {
            button->interactable = false;
            button->SetOn(false);
        }
        Show(exclamationMark, false);
        return;
    }

    const std::string price =
        Brindle::Math::Math::GetNumberWithSuffix(currentSkin->price, 1, false, Var::suffixSize, false);
    Show(buyButtonContent, true);
    if (priceText) priceText->text = price;
    // Owned boats and those not for sale have already returned, so this matches CanBuyWithGems:
    // the button is active exactly when a press would buy.
    const bool affordable = Var::secondCurrency >= currentSkin->price;
    if (coinIcon) coinIcon->SetSprite(affordable ? activeCoinSprite : inactiveCoinSprite);
    if (button) {
        button->interactable = affordable;
        button->SetOn(affordable);
    }
    Show(exclamationMark, affordable);
}

void ShopMenu::LateUpdate() {
    InfiniScrollRect* strip = scrollRect.get();
    if (strip && strip->closestElement && strip->closestElement->gameObject) {
        UIShipSkin* entry = strip->closestElement->gameObject->GetComponent<UIShipSkin>();
        // The panel is redrawn only when another boat reaches the middle, not every frame.
        if (entry && entry->skin != currentSkin) {
            currentUISkin = entry;
            currentSkin = entry->skin;
            RefreshShipInfo();
        }
    }
    if (positionDot) {
        // Covers a share of the remaining way each frame, about 12 percent at 60 frames a second.
        // The cap at 1 makes a long frame land on the target: half a second would otherwise give
        // 3.5 and overshoot.
        const float k = std::min(1.0f, engine::Time::unscaledDeltaTime() * 7.0f);
        const engine::Vector2 p = positionDot->anchoredPosition;
        positionDot->anchoredPosition = p + (distanceDotTarget - p) * k;
    }
    // Cards move with the strip, so their visibility is tested again every frame.
    CullEntries();
}

void ShopMenu::CullEntries() {
    // Thirteen live previews would each draw a texture every frame: only cards that overlap the
    // screen draw their boat.
    engine::RectTransform* view = GetComponent<engine::RectTransform>();
    if (!view) return;
    const engine::Rect screen = view->canvasRect();
    for (auto& entry : generatedSkins) {
        UIShipSkin* e = entry.get();
        if (!e) continue;
        auto* rt = e->GetComponent<engine::RectTransform>();
        const engine::Rect r = rt ? rt->canvasRect() : engine::Rect{};
        // The edges must truly overlap: a card that merely touches the screen's border counts as
        // off, as does one without a RectTransform.
        const bool on = rt && r.xMax() > screen.xMin() && r.xMin() < screen.xMax() && r.yMax() > screen.yMin() &&
                        r.yMin() < screen.yMax();
        e->SetOnScreen(on);
    }
}

// --- The action buttons ---

void ShopMenu::PressBuyButton() {
    // One button serves both playing and buying. The rules are tested again at the press instead
    // of trusting the look of the button.
    PlaySound(&Sound::click);
    if (!currentSkin) return;
    if (IsOwned(currentSkin->ModelName())) {
        SelectBoatToPlay();
    } else if (IsSocial(currentSkin->challengeType)) {
        // Social-follow unlocks are not offered; such boats are not listed until owned.
    } else if (CanBuyWithGems(*currentSkin)) {
        if (currentUISkin) currentUISkin->Unlock();
        BuySkin(currentSkin, true);
    }
    // Choosing a boat may have closed the screen and cleared currentSkin; RefreshShipInfo copes
    // with that.
    RefreshShipInfo();
}

void ShopMenu::PressTryButton() {
    PlaySound(&Sound::click);
    // VideoAvailable also guarantees that AdsManagerInfo::Instance exists, which the call below
    // relies on.
    if (!currentSkin || IsOwned(currentSkin->ModelName()) || !VideoAvailable()) return;
    // Remembers the boat before the video starts, so TryBoatSelected can still find it by name
    // afterwards.
    TryBoat();
    if (GuiControl* gui = Gui()) gui->DisableInteractivity();
    AdsManagerInfo::Instance->PlayAdsVideo([shop = engine::Ref<ShopMenu>(this)] {
        // The screen may be gone by the time the video ends, so the reference is tested before
        // use.
        if (ShopMenu* s = shop.get()) {
            if (GuiControl* gui = Gui()) gui->EnableInteractivity();
            s->TryBoatSelected();
        }
    });
}

// Does not check the balance: a caller passing true for boughtForGems must have tested
// CanBuyWithGems. With false the boat is given without charge, as the overload by name does.
void ShopMenu::BuySkin(ShipSkin* targetSkin, bool boughtForGems) {
    if (!targetSkin) return;
    PlaySound(&Sound::perfectSound, 1.0f);
    GuiControl* gui = Gui();
    if (boughtForGems) {
        // Taken off before UnlockSkin, so the price is already paid when the boat joins the list
        // and the shop data is saved.
        Var::secondCurrency -= targetSkin->price;
        if (gui) gui->RefreshCurrency();
    }
    engine::Haptics::Notification(engine::HapticNotification::Success);
    if (gui) gui->Refresh();
    UnlockSkin(targetSkin);
}

void ShopMenu::UnlockSkin(ShipSkin* targetSkin) {
    // An owned boat is neither listed twice nor reported again, though the data is still saved.
    if (targetSkin && !IsOwned(targetSkin->ModelName())) {
        Var::boughtShips.push_back(targetSkin->ModelName());
        engine::Analytics::ItemAcquired(engine::AnalyticsCurrency::Soft, targetSkin->shipTitle, 1,
                                        targetSkin->ModelName());
    }
    Var::SaveShopData();
    // The cards exist while the screen is open; Close has destroyed them otherwise.
    if (isOpen())
        for (auto& entry : generatedSkins)
            if (entry) entry->Refresh();
    if (GuiControl* gui = Gui()) gui->UpdateOfflineCoinsPerH();
}

void ShopMenu::BuySkinAfterSocial(ShipSkin* skin) {
    PlaySound(&Sound::socialUnlock);
    UnlockSkin(skin);
    if (currentUISkin) currentUISkin->Unlock();
    RefreshShipInfo();
}

void ShopMenu::ShowUnlockEffect() {
    if (currentUISkin) currentUISkin->Unlock();
}

// --- Choosing the boat to race ---

void ShopMenu::SelectBoatToPlay() {
    // Opening the main menu closes this screen, which clears currentSkin: keep the boat first.
    ShipSkin* skin = currentSkin;
    if (!skin) return;
    // Dresses the player before the menu opens, so the new boat is already there when the menu
    // appears.
    SwitchSkin(skin);
    if (GuiControl* gui = Gui()) ui::MenuScreen::Open(gui->mainScreen.get(), true);
    engine::Haptics::Impact(engine::HapticImpact::Medium);
    const std::string name = skin->ModelName();
    if (IsOwned(name)) {
        Var::selectedShipName = name;
        // An owned boat chosen after a try is what the player races: the try is over.
        Var::tempSelectedShip.clear();
    } else {
        // A boat on trial is kept apart from selectedShipName, so the player's own choice survives
        // the try.
        Var::tempSelectedShip = name;
    }
    Var::SaveData();
}

// Puts the boat on the player at once. Saving the choice is left to the caller.
void ShopMenu::SwitchSkin(ShipSkin* newSkin) {
    PlayerControl* player = The::playerControl.get();
    if (!player || !newSkin) return;
    player->SetSkin(newSkin);
    if (newSkin->HasSpecificPower(BoatPower::Type::LuckyFind)) {
        // The chance is a percentage: at 25, a draw of 0.20 gives 20 and wins, while 0.60 gives 60
        // and does not. It is drawn on each switch to a boat with this power.
        Var::mysteryBoxRun = static_cast<float>(Var::mysteryBoxPowerChance) >= engine::Random::Range(0.0f, 1.0f) * 100.0f;
        engine::Log::Info("Mystery box run: ", Var::mysteryBoxRun ? "True" : "False");
    }
    engine::Vector3 pos = player->transform().position();
    pos.y = 2.0f;
    player->transform().setPosition(pos);
    // Read after SetSkin, so the trigger goes to the boat the player now wears.
    if (ShipSkin* worn = player->currentSkin.get())
        if (engine::Animator* a = worn->animator) a->SetTrigger("Appear");
}

void ShopMenu::TryBoat() {
    if (!currentSkin) return;
    // The name is kept besides the pointer, because the game-over path looks the boat up again by
    // name.
    tryBoat = currentSkin->ModelName();
    trySkin = currentSkin;
}

// Carries out the try once the video has been watched. In the main menu the boat in view becomes
// the one to race; after a run the remembered boat is looked up and the game is reset with it. In
// other game states nothing happens.
void ShopMenu::TryBoatSelected() {
    GameLogic* logic = Logic();
    if (!logic) return;
    GuiControl* gui = Gui();
    if (logic->gameState == GameState::MainMenu) {
        trySkin = currentSkin;
        if (!trySkin) return;
        Var::tempSelectedShip = trySkin->ModelName();
        if (currentUISkin) currentUISkin->Unlock();
        trySkin->tryShip = true;
        // SelectBoatToPlay below works from currentSkin, so the try pointer can be let go first.
        trySkin = nullptr;
        RefreshShipInfo();
        SelectBoatToPlay();
        if (gui && gui->storeMenu && gui->storeMenu->isOpen()) {
            ui::MenuScreen::Open(gui->mainScreen.get(), true);
            gui->EnableInteractivity();
        }
    } else if ((logic->gameState == GameState::GameOver || logic->gameState == GameState::GameOverCoinsCollected) &&
               !tryBoat.empty()) {
        trySkin = logic->GetSkinByName(tryBoat);
        if (!trySkin) {
            engine::Log::Warning("ShopMenu: no boat named \"", tryBoat, "\" to try");
            tryBoat.clear();
            return;
        }
        Var::tempSelectedShip = trySkin->ModelName();
        trySkin->tryShip = true;
        // The finished run's score is banked and then zeroed before ResetGame, so it is neither
        // lost nor added twice.
        Var::totalScore += Var::score;
        Var::score = 0;
        // Forgets the boat, so a later call after a run does not repeat the try.
        tryBoat.clear();
        if (gui) {
            gui->ShowBlocker("Connecting..");
            gui->ResetGame();
        }
    }
}

std::string ShopMenu::GetBtnText(ChallengeType type) const {
    switch (type) {
        case ChallengeType::Instagram: return Lang::Instance().getWord("FOLLOW");
        case ChallengeType::Facebook: return Lang::Instance().getWord("LIKE");
        case ChallengeType::Twitter: return Lang::Instance().getWord("FOLLOW");
        default:
            // Other types show the price of the boat in view, and nothing when there is none.
            return currentSkin ? Brindle::Math::Math::GetNumberWithSuffix(currentSkin->price, 1, false, Var::suffixSize,
                                                                           false)
                               : std::string();
    }
}

const char* ShopMenu::GetIcon(ChallengeType type) const {
    return IsSocial(type) ? "icon_like" : activeCoinSprite;
}

const char* ShopMenu::GetPowerIcon(BoatPower::Type type) const {
    // The first entry for the power wins; null means it has no icon.
    for (const PowerIcon& p : powerIcons)
        if (p.powerType == type) return p.icon;
    return nullptr;
}

// --- ui::ShopListener ---

void ShopMenu::CreateShopObject(const std::string& skinName, GameObject* parent, engine::CanvasGroup* group) {
    // The listener methods take a boat's name and pass its catalogue record to the methods above.
    // An unknown name makes no card.
    GameLogic* logic = Logic();
    ShipSkin* skin = logic ? logic->GetSkinByName(skinName) : nullptr;
    if (skin) CreateShopObject(parent, skin, group);
}

bool ShopMenu::BuySkin(const std::string& skinName) {
    GameLogic* logic = Logic();
    ShipSkin* skin = logic ? logic->GetSkinByName(skinName) : nullptr;
    if (!skin) return false;
    // The offer has been paid for elsewhere, so no gems are taken here. True means the boat was
    // found, even if it was already owned.
    BuySkin(skin, false);
    return true;
}

void ShopMenu::SetupShipCard(const std::string& skinName, GameObject* card) {
    GameLogic* logic = Logic();
    ShipSkin* skin = logic ? logic->GetSkinByName(skinName) : nullptr;
    UIShipSkin* entry = card ? card->GetComponent<UIShipSkin>() : nullptr;
    // Fills a card that already exists instead of making one; a missing boat or component leaves
    // it as it is.
    if (skin && entry) entry->Setup(skin);
}

void ShopMenu::TryBoat(const std::string& skinName) {
    GameLogic* logic = Logic();
    ShipSkin* skin = logic ? logic->GetSkinByName(skinName) : nullptr;
    if (!skin) return;
    // Just remembers the boat; the run with it starts when TryBoatSelected is called.
    tryBoat = skin->ModelName();
    trySkin = skin;
}
