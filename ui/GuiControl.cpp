/*
 * Brings the interface up, chooses what the player sees first and then follows the game state
 * frame by frame. Awake words the texts, registers this object and looks up the screens; Start
 * relies on those lookups, picks the opening screen and puts the game into MainMenu; Update then
 * waits for the input that leads to StartGame or keeps the in-run display current. Wallet, owned
 * boats and one-shot popup flags are held in Var, while calls to the economy screens go through
 * slots of The that may be empty. The loading screen runs alongside as a sequence, and its flag
 * holds back the start of a race.
 */
#include "ui/GuiControl.h"

#include <algorithm>
#include <sstream>
#include <cmath>
#include <vector>

#include "boats/PlayerControl.h"
#include "boats/ShipSkin.h"
#include "core/GameLogic.h"
#include "core/The.h"
#include "core/Var.h"
#include "engine/audio/AudioListener.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/platform/Analytics.h"
#include "engine/ui/CanvasGroup.h"
#include "text/Lang.h"
#include "track/MysteryBox.h"
#include "ui/DuckyPopup.h"
#include "ui/EconomyListeners.h"
#include "ui/MainMenu.h"
#include "ui/MenuScreen.h"
#include "ui/debug/Console.h"
#include "util/Math.h"

using engine::Ref;
using ui::MenuScreen;

std::string GuiControl::debugText;

GuiControl::GuiControl() = default;
GuiControl::~GuiControl() = default;

namespace {

// A text that the scene leaves unset is skipped, so Awake can word the whole list without checking
// each one.
void Word(const Ref<engine::Text>& text, const char* key) {
    if (text) text->text = Lang::Instance().getWord(key);
}

// May be null, so callers test the result before using it.
PlayerControl* Player() { return The::playerControl.get(); }

GameLogic* Logic() { return The::gameLogic.get(); }

// Gives an empty Ref both when no screen has that name and when the screen is of another type, so
// one null check covers both cases.
template <class T>
Ref<T> ScreenAs(const char* name) {
    return Ref<T>(dynamic_cast<T*>(MenuScreen::GetByName(name)));
}

}  // namespace

void GuiControl::Awake() {
    Word(TutorialHeading, "PRACTICE RACE");
    Word(tutorialTextAir, "HOLD TO FLIP");
    Word(tutorialTextAirTxt, "RELEASE NOW");
    Word(TutorialText, "HOLD FOR SPEED");
    Word(crashed, "WHOOPS");
    Word(crashDesc, "DRAG TO CONTROL BOAT IN AIR");
    Word(totalEarnings, "REWARD");
    Word(resetTxt, "COLLECT");
    Word(Earnings, "COIN VALUE");
    Word(Boost, "FLIP BOOST");
    Word(TutDesc, "PRACTICE COMPLETE");
    Word(posiTxt, "POSITION");
    Word(GameOverFirstPlaceDesc, "NEW TRACK UNLOCKED");
    // The text is static and outlives the scene, so the heading goes in just when it is empty;
    // otherwise each reload would wipe what was logged before.
    if (debugText.empty()) debugText = Lang::Instance().getWord("DEBUG CONSOLE");

    engine::Time::setTargetFrameRate(120);
    The::guiControl = this;
    The::runListener.Register(*this);
    The::playerListener.Register(*this);

    // Has to come before the lookups below, which search the registry this call fills.
    MenuScreen::SetupMenuScreens(transform());
    mainScreen = ScreenAs<ui::MainMenu>("MainScreen");
    inGameScreen = MenuScreen::GetByName("InGame");
    gameOverMenu = MenuScreen::GetByName("GameOver");
    storeMenu = MenuScreen::GetByName("Store");
    shopMenu = MenuScreen::GetByName("Shop");
    missionScreen = MenuScreen::GetByName("MissionScreen");
    optionsMenu = MenuScreen::GetByName("Options");
    luckyFindScreen = MenuScreen::GetByName("LuckyFind");
    chellangeCompletePopup = MenuScreen::GetByName("ChallengeCompletePopup");
    specialBoatPopup = MenuScreen::GetByName("SpecialBoatPopup");

    // The owned boats: the saved collection, or a fresh one holding the default boat.
    if (Var::recievedUpdate2) {
        Var::LoadShopData();
    } else {
        // Replaces the whole collection and zeroes the flip records, so it must not run twice for
        // one player: raising recievedUpdate2 here sends later scene loads to LoadShopData
        // instead.
        Var::boughtShips = {Var::defaultAndroidShip};
        Var::selectedShipName = Var::defaultAndroidShip;
        Var::recievedUpdate2 = true;
        Var::flipCount = 0;
        Var::perfectLandingStreak = 0;
        Var::bestFlipsInRun = 0;
        Var::bestEndOfRunScore = 0;
        Var::SaveShopData();
    }
    // Does nothing unless the missions screen has already registered itself by the time this Awake
    // runs.
    if (The::missions) The::missions->GenerateMissions();
    EnableInteractivity();
}

void GuiControl::Start() {
    if (The::missions) The::missions->CheckNewMissions();
    // Once StartGame has cleared the session flag, later scene loads come up without the loading
    // screen.
    if (Var::firstRunInSession) ShowLoadingScreen(2.0f);

    if (Var::tutorialCompleted)
        MysteryBox::RollRun(Player() ? Player()->currentSkin.get() : nullptr);
    Var::mysteryBoxSpawned = false;

    // Seeds the remembered position so that the first gameplay frame in Update doesn't take the
    // starting place for a change and flash the text again.
    if (PlayerControl* p = Player()) prevPlayerPosition = p->racePosition;
    UpdatePositionText();

    // Made transparent before it is activated, so switching it on shows nothing yet.
    if (challangeCompleteBG) {
        engine::Color c = challangeCompleteBG->color;
        c.a = 0.0f;
        challangeCompleteBG->color = c;
        challangeCompleteBG->gameObject()->SetActive(true);
    }
    if (followPopup) followPopup->SetActive(false);
    if (perfectText) perfectText->gameObject()->SetActive(false);
    if (bestPositionRect) bestPositionRect->gameObject()->SetActive(false);
    RestoreDebugText();

    Refresh();
    if (GameLogic* logic = Logic()) logic->gameState = GameState::MainMenu;
    if (racePositionText) racePositionText->gameObject()->SetActive(Var::tutorialCompleted);
    // The practice race's opening title belongs to the practice race only.
    if (tutorialUI && Var::tutorialCompleted) tutorialUI->SetActive(false);

    if (Var::tutorialCompleted) {
        GameLogic* logic = Logic();
        ShipSkin* skin = logic ? logic->GetSkinByName(Var::triedShipName) : nullptr;
        // Missions are the first thing a returning player sees; their content decides when all are done.
        const bool missionsOpen = missionScreen && The::missions && !The::missions->AllMissionsComplete();
        // The branches are in order of priority and one of them runs per load. When missions win,
        // the rating and boat flags stay raised and are looked at again on a later load.
        if (Var::firstRunInSession && missionsOpen) {
            MenuScreen::Open(missionScreen.get(), true);
            EnableInteractivity();
            ShowBackgroundFade(true);
        } else if (Var::needsRateUsPopup) {
            Var::needsRateUsPopup = false;
            Var::rateUsPopUpShown = true;
            MenuScreen::Close(mainScreen.get(), false, true);
            MenuScreen::Open("RateUs", true);
            EnableInteractivity();
            ShowBackgroundFadeImmediately();
            // The rating popup uses up this load's turn, and the pending boat offer is dropped
            // with it, not postponed.
            Var::needsSpecialBoatPopup = false;
        } else if (!Var::needsSpecialBoatPopup || !skin || Var::secondCurrency < skin->price) {
            MenuScreen::Open(mainScreen.get(), true);
            EnableInteractivity();
            HideBackgroundFade(true);
        } else {
            ShowBackgroundFadeImmediately();
            Var::needsSpecialBoatPopup = false;
            // The boat's name must be in place before the popup opens. SetBoat keeps its own copy,
            // so clearing triedShipName afterwards doesn't empty the popup.
            if (auto* ducky = dynamic_cast<ui::DuckyPopup*>(specialBoatPopup.get())) ducky->SetBoat(Var::triedShipName);
            if (The::specialBoat) The::specialBoat->SetSpecialBoat(Var::triedShipName);
            MenuScreen::Open(specialBoatPopup.get(), true);
            EnableInteractivity();
            Var::triedShipName.clear();
        }
    } else {
        // The practice race opens no menu: the view is cleared and the first press goes straight
        // to the race.
        HideBackgroundFade(true);
    }

    if (Var::firstRunEver) {
        Var::firstRunEver = false;
        Var::SaveData();
    }
    UpdateOfflineCoinsPerH();
}

void GuiControl::ShowLoadingScreen(float loadingTime) {
    // Raised before the sequence starts, so Update already refuses to begin a race in the same
    // frame.
    loadingScreenEnabled = true;
    if (loadingScreen) loadingScreen->SetActive(true);
    engine::StartSequence(this, LoadingScreen(loadingTime));
}

// Works in two stages, each driving t from 0 to 1: the bar fills over loadingTime with the sound
// muted, then the screen fades out over 0.2 seconds while the volume rises.
engine::Sequence GuiControl::LoadingScreen(float loadingTime) {
    engine::CanvasGroup* group = loadingScreen ? loadingScreen->GetComponent<engine::CanvasGroup>() : nullptr;
    Ref<engine::CanvasGroup> canvas(group);
    engine::AudioListener::setVolume(0.0f);
    if (canvas) canvas->alpha = 1.0f;
    float t = 0.0f;
    while (t < 1.0f) {
        // The lower bound keeps a loading time of zero from dividing by zero; the bar then fills
        // almost at once.
        t += engine::Time::deltaTime() / std::max(loadingTime, 1e-3f);
        if (loadingBar) {
            float width = 0.0f;
            if (auto* parent = loadingBar->parentRectTransform()) width = parent->size().x;
            engine::Vector2 off = loadingBar->offsetMax();
            // The offset runs from minus the full width (empty) to 0 (full). With a width of 400
            // and t at 0.25 it is -300, a quarter filled. The last frame usually carries t past 1,
            // so it is capped to keep the bar inside its parent.
            off.x = -width + (0.0f + width) * std::min(t, 1.0f);
            loadingBar->setOffsetMax(off);
        }
        co_await engine::NextFrame();
    }
    t = 0.0f;
    while (t < 1.0f) {
        t += engine::Time::deltaTime() / 0.2f;
        const float k = std::min(t, 1.0f);
        if (canvas) canvas->alpha = 1.0f - k;
        engine::AudioListener::setVolume(k);
        co_await engine::NextFrame();
    }
    if (loadingScreen) loadingScreen->SetActive(false);
    // Lowered after the fade has finished, so a press during the fade doesn't start a race either.
    loadingScreenEnabled = false;
    if (Var::firstRunInSession && The::streak) The::streak->SetDaysInARow();
}

void GuiControl::Update() {
    // The first press of the practice race removes its title. It also switches off the dim layer's
    // object outright, without waiting for an animation.
    if (!Var::tutorialCompleted && engine::Input::GetMouseButtonDown(0)) {
        if (tutorialUI) tutorialUI->SetActive(false);
        if (backgroundFadeAnimator) backgroundFadeAnimator->gameObject()->SetActive(false);
    }

    GameLogic* logic = Logic();
    PlayerControl* player = Player();
    if (logic) {
        switch (logic->gameState) {
            case GameState::GameOver:
                // A finished race shows a full bar wherever the last progress update left it;
                // after a crash the bar keeps its last value.
                if ((logic->gameOverType == GameOverType::LoseRace || logic->gameOverType == GameOverType::WinRace) &&
                    distanceSlider) {
                    engine::Vector2 off = distanceSlider->offsetMax();
                    off.x = 0.0f;
                    distanceSlider->setOffsetMax(off);
                }
                break;
            case GameState::Gameplay:
                // Compared with last frame's position because UpdatePositionText also triggers the
                // flash, which would otherwise restart every frame.
                if (player && player->racePosition != prevPlayerPosition) UpdatePositionText();
                if (player) prevPlayerPosition = player->racePosition;
                // Puts the screens right whenever a run is going but the main menu is still up or
                // the in-run screen is closed, however the run was started.
                if ((mainScreen && mainScreen->isOpen()) || (inGameScreen && !inGameScreen->isOpen())) {
                    MenuScreen::CloseAll(false, true);
                    MenuScreen::Open(inGameScreen.get(), true);
                }
                UpdateRunProgress();
                break;
            case GameState::MainMenu:
                // Not through the loading screen: a race would start unseen behind it.
                if (!loadingScreenEnabled && player && player->ActionInput()) StartGame();
                break;
            default:
                break;
        }
    }

    // The dim layer is decided afresh each frame from what is open, so a screen that opens or
    // closes needs no fade call of its own for the layer to follow. The practice title counts as a
    // clear view.
    const bool clearView = (mainScreen && mainScreen->isOpen()) || (inGameScreen && inGameScreen->isOpen()) ||
                           (tutorialUI && tutorialUI->activeSelf());
    if (clearView)
        HideBackgroundFade(false);
    else
        ShowBackgroundFade(false);

    // While the developer console is open, Escape is its own.
    if (engine::Input::GetKeyDown(engine::KeyCode::Escape) && !ConsoleEnabled() && !Brindle::Console::EscapeTaken())
        BackButton();
}

// Every condition is checked before anything changes, so a refused call has no effect. Since the
// state leaves MainMenu below, a second call during the run returns early and the pawns aren't
// started twice.
void GuiControl::StartGame() {
    GameLogic* logic = Logic();
    PlayerControl* player = Player();
    if ((storeMenu && storeMenu->isOpen()) || (shopMenu && shopMenu->isOpen())) return;
    if (!logic || logic->gameState != GameState::MainMenu) return;
    if (player && player->inAir) return;

    if (Var::tutorialCompleted)
        engine::Analytics::LevelStart(Var::startingLevel);
    else
        engine::Analytics::TutorialStart();
    HideCurrency();
    if (optionsMenu) optionsMenu->Close(true);
    // Must be read before the session flag is cleared on the next line; the tween setup is then
    // done for the first run of the session and not repeated.
    if (Var::firstRunInSession) engine::Tween::Init(1500);
    Var::firstRunInSession = false;
    MenuScreen::Open(inGameScreen.get(), true);
    EnableInteractivity();
    logic->gameState = GameState::Gameplay;
    Var::SaveData();
    // The pawns are set moving last, when the in-run screen is open and the state is already
    // Gameplay.
    for (auto& pawn : logic->pawns)
        if (pawn) pawn->StartMoving();
}

// Redraws the wallet and level, then works out the main menu's two marks. The coin counter flashes
// for a gain alone: going from 100 to 150 flashes, 150 to 120 doesn't. oldScore starts at 0 in
// each scene, so the first call flashes for any positive balance.
void GuiControl::Refresh() {
    if (oldScore < Var::totalScore && primaryCurrencyAnimator) primaryCurrencyAnimator->SetTrigger("Flash");
    RefreshCurrency();
    if (The::upgrades) The::upgrades->RefreshUpgradeButtons();
    oldScore = Var::totalScore;
    RefreshLevel();

    GameLogic* logic = Logic();
    ui::ShopListener* shop = The::shop.get();
    if (logic && shop) {
        for (const ShipSkinEntry& entry : logic->shipSkins) {
            if (!entry.skin) continue;
            const bool owned = std::find(Var::boughtShips.begin(), Var::boughtShips.end(), entry.name) !=
                               Var::boughtShips.end();
            // A boat priced at nothing is earned through its challenge, never bought: it is no news
            // for the shop's mark (else the mark would show for good).
            if (!owned && entry.skin->price > 0 && entry.skin->price <= Var::secondCurrency) {
                shop->SetHasNewShips();
                // One affordable boat is enough to raise the mark, so the rest of the list isn't
                // searched.
                break;
            }
        }
    }
    if (mainScreen) {
        // Asked after the loop, so a mark raised just now shows at once. Without a shop the mark
        // is hidden.
        if (mainScreen->shopExclamationMark) mainScreen->shopExclamationMark->SetActive(shop && shop->HasNewShips());
        if (mainScreen->storeExclamationMark)
            mainScreen->storeExclamationMark->SetActive(
                The::store && The::store->TimedGemsWaitTimeHours() >= Var::freeGemsWaitTime);
    }
}

void GuiControl::RefreshCurrency() {
    GameLogic* logic = Logic();
    // During a run and its results the run's own coins are held back from the counter: a total of
    // 1000 with a score of 40 reads 960, and 1000 again in other states. Gems are shown in full
    // throughout.
    const bool inRun =
        logic && (logic->gameState == GameState::Gameplay || logic->gameState == GameState::GameOver);
    const double coins = inRun ? Var::totalScore - Var::score : Var::totalScore;
    if (primaryCurrencyText)
        primaryCurrencyText->text = Brindle::Math::Math::GetNumberWithSuffix(coins, 2, false, Var::suffixSize, false);
    if (secondaryCurrencyText)
        secondaryCurrencyText->text =
            Brindle::Math::Math::GetNumberWithSuffix(Var::secondCurrency, 2, false, Var::suffixSize, false);
}

void GuiControl::RefreshLevel() {
    if (stageText) stageText->text = std::to_string(Var::startingLevel);
    if (nextStageText) nextStageText->text = std::to_string(Var::startingLevel + 1);
}

// Writes the place with its ordinal ending, 3 as "3rd", and flashes it on every call, so call it
// when the position has changed.
void GuiControl::UpdatePositionText() {
    PlayerControl* p = Player();
    if (!racePositionText || !p) return;
    racePositionText->text =
        std::to_string(p->racePosition) + Brindle::Math::Math::GetLastIntegerSuffix(p->racePosition);
    if (auto* a = racePositionText->gameObject()->GetComponent<engine::Animator>()) a->SetTrigger("Flash");
}

void GuiControl::UpdateOfflineCoinsPerH() {
    if (!offlineCoinsPerH) return;
    std::ostringstream os;
    os << Var::GetOfflineCoinAmount();
    offlineCoinsPerH->text = "+" + os.str() + "/h";
}

void GuiControl::UpdateRunProgress() {
    // Left open by the run's rules; a player expects the bar to follow the boat down the level.
    PlayerControl* p = Player();
    // A level length of zero or less would make the division below meaningless, so the bar is left
    // as it is.
    if (!p || !distanceSlider || !distanceFillArea || Var::levelCompleteDistance <= 0) return;
    const double z = p->transform().position().z;
    // Clamped so that a boat behind the start line or past the finish can't push the bar outside
    // its area. With the start at 100, a length of 400 and the boat at 200, progress is 0.25.
    const float progress = static_cast<float>(
        std::clamp((z - Var::levelDistanceStart) / Var::levelCompleteDistance, 0.0, 1.0));
    engine::Vector2 off = distanceSlider->offsetMax();
    // The offset is the part still to go, as a negative distance: at 0.25 of an area 600 wide it
    // is -450, and at the finish it is 0, the value Update sets after a finished race.
    off.x = -distanceFillArea->size().x * (1.0f - progress);
    distanceSlider->setOffsetMax(off);
}
