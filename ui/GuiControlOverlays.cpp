// GuiControl: overlays, the flip-boost banner, the floating coin counter, the screen flash, the back
// key and the menu buttons.

#include <algorithm>
#include <cmath>
#include <sstream>

#include "ads/AdsManagerInfo.h"
#include "audio/Audio.h"
#include "audio/Sound.h"
#include "camera/CoinAddEffect.h"
#include "camera/WorldToCanvasRect.h"
#include "core/GameLogic.h"
#include "core/The.h"
#include "core/Var.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/platform/Haptics.h"
#include "engine/render/TextMesh.h"
#include "engine/ui/CanvasGroup.h"
#include "text/Lang.h"
#include "ui/GuiControl.h"
#include "ui/MainMenu.h"
#include "ui/MenuScreen.h"

using engine::GameObject;
using engine::Ref;
using ui::MenuScreen;

namespace {
// Marks that no delayed call is pending; it is compared before an id is cancelled.
constexpr engine::TweenId kNoCall = static_cast<engine::TweenId>(-1);

// A missing animator is tolerated. Callers change their visibility flag anyway, so the flag
// records the requested state even when nothing is animated.
void Trigger(const Ref<engine::Animator>& a, const char* name) {
    if (a) a->SetTrigger(name);
}
}  // namespace

// --- Dim layer, bars, blocker ---

void GuiControl::ShowBackgroundFade(bool force) {
    // Repeated requests are dropped so the animation does not restart on a layer that is already
    // visible. force sends the trigger regardless, for when the flag and the animator may
    // disagree.
    if (backgroundFadeVisible && !force) return;
    backgroundFadeVisible = true;
    Trigger(backgroundFadeAnimator, "Unhide");
}

void GuiControl::HideBackgroundFade(bool force) {
    if (!backgroundFadeVisible && !force) return;
    backgroundFadeVisible = false;
    Trigger(backgroundFadeAnimator, "Hide");
}

void GuiControl::ShowBackgroundFadeImmediately() {
    backgroundFadeVisible = true;
    // Jumps straight to the end state instead of sending a trigger. The flag is updated as well,
    // so a later HideBackgroundFade is not ignored.
    if (backgroundFadeAnimator) backgroundFadeAnimator->Play("Visible", -1, 0.0f);
}

void GuiControl::HideBackgroundFadeImmediately() {
    backgroundFadeVisible = false;
    if (backgroundFadeAnimator) backgroundFadeAnimator->Play("Hidden", -1, 0.0f);
}

void GuiControl::HideCurrency() {
    // The flag lets callers hide or show the counter without knowing its state; a second trigger
    // would otherwise replay or queue an animation. The progress bar below follows the same rule.
    if (!currencyVisible) return;
    currencyVisible = false;
    Trigger(currencyAnimator, "Hide");
}

void GuiControl::UnhideCurrency() {
    if (currencyVisible) return;
    currencyVisible = true;
    Trigger(currencyAnimator, "Unhide");
}

void GuiControl::HideProgressBar() {
    if (!progressBarVisible) return;
    progressBarVisible = false;
    Trigger(progressBarAnimator, "Hide");
}

void GuiControl::UnhideProgressBar() {
    if (progressBarVisible) return;
    progressBarVisible = true;
    Trigger(progressBarAnimator, "Unhide");
}

void GuiControl::EnableInteractivity() {
    // The blocker is an object that stops input while active, so enabling interaction means
    // switching it off.
    if (interactivityBlocker) interactivityBlocker->SetActive(false);
}

void GuiControl::DisableInteractivity() {
    if (interactivityBlocker) interactivityBlocker->SetActive(true);
}

void GuiControl::OpenForPlayer(MenuScreen* screen) {
    MenuScreen::Open(screen, true);
    EnableInteractivity();
}

void GuiControl::ShowBlocker(const std::string& text) {
    MenuScreen::Open("IntegrationLoading", true);
    EnableInteractivity();
    if (integrationBlockerText) integrationBlockerText->text = text;
    // A new message cancels the pending close and gets its full two seconds. With messages at 0
    // and 1.5 seconds, the screen closes at 3.5 and not at 2.
    if (blockerID_ != kNoCall) engine::Tween::Cancel(blockerID_);
    // Real time: the message must go away even while the game is paused or slowed.
    blockerID_ = engine::Tween::DelayedCall(gameObject(), 2.0f, [] {
                     if (MenuScreen::IsOpen("IntegrationLoading")) MenuScreen::Close("IntegrationLoading", false, true);
                 }).SetUseRealTime();
}

bool GuiControl::CheckInternetConnection() {
    // A desktop build has no reachability service; the remote services fall back on their own when
    // the network is down, so the interface treats the device as connected.
    return true;
}

void GuiControl::OnApplicationPause(bool paused) {
    // The pressed flag is moved to the opened flag on the first call after the button, whatever
    // the value of paused, and is cleared so that later calls do not report the page again.
    if (socialPagePressed) {
        socialPageOpened = true;
        socialPagePressed = false;
    }
    if (MenuScreen::IsOpen("IntegrationLoading")) MenuScreen::Close("IntegrationLoading", false, true);
}

// --- Banner, floating counter, flash, level-up ---

void GuiControl::ShowFollowPopup(FollowMessage message, int value) {
    // A multiplier is written from 2 upward: 1 gives no suffix, 3 gives " x3".
    const std::string m = value < 2 ? std::string() : " x" + std::to_string(value);
    // The text grows with the value between fixed limits: 0 and 1 give size 60, 2 gives 70, and 3
    // or more give 80.
    const std::string size = "<size=" + std::to_string(10 * std::clamp(value, 1, 3) + 50) + ">";
    // Flip counts go to the floating counter and leave the banner untouched, so they also work
    // when perfectText is not set.
    if (message == FollowMessage::FlipCount) {
        if (value >= 1) CreateCoinAddEffect(value);
        return;
    }
    if (message == FollowMessage::Landing && !Var::tutorialCompleted) return;
    if (!perfectText) return;
    GameObject* banner = perfectText->gameObject();
    banner->SetActive(true);
    // Both the pending close and the running fades have to end before the banner restarts.
    // Otherwise the old close would fade out the new message early, or two tweens would fight over
    // the alpha.
    if (closePerfectID != kNoCall) engine::Tween::Cancel(closePerfectID);
    Ref<engine::CanvasGroup> group(banner->GetComponent<engine::CanvasGroup>());
    auto setAlpha = [group](float a) {
        if (group) group->alpha = a;
    };
    // Fading in from the current alpha avoids a visible jump when the banner is still half shown.
    const float from = group ? group->alpha : 1.0f;
    engine::Tween::Cancel(banner);
    engine::Tween::Value(banner, from, 1.0f, 0.3f, setAlpha).SetEase(engine::Ease::OutQuad);
    const Lang& lang = Lang::Instance();
    if (message == FollowMessage::Landing)
        perfectText->text = size + lang.getWord("FLIP BOOST") + m + "</size>";
    else
        perfectText->text = size + lang.getWord("SUPER FLIP") + "\n" + lang.getWord("BOOST") + m + "</size>";
    // Starts the fade-out 0.8 seconds after the message and ends it at 1.0. The alpha is read when
    // the call fires, and the Refs cover a banner or group destroyed in the meantime.
    closePerfectID = engine::Tween::DelayedCall(banner, 0.8f, [group, banner = Ref<GameObject>(banner), setAlpha] {
        if (!banner) return;
        engine::Tween::Value(banner.get(), group ? group->alpha : 1.0f, 0.0f, 0.2f, setAlpha)
            .SetEase(engine::Ease::InQuad);
    });
}

void GuiControl::CreateCoinAddEffect(double value) {
    // The previous amount is told to leave before the new one appears, so the two do not stay on
    // top of each other. This happens even if no new copy can be made.
    if (currentCoinAddEffect)
        if (auto* a = currentCoinAddEffect->GetComponentInChildren<engine::Animator>(true)) a->SetTrigger("Disappear");
    if (!coinAddEffect) return;
    GameObject* parent = coinAddEffectParent ? coinAddEffectParent.get() : gameObject();
    GameObject* copy = coinAddEffect->Instantiate(parent);
    if (!copy) return;
    copy->transform().setLocalPosition({0, 0, 0});
    copy->transform().setLocalRotation(engine::Quaternion::identity());
    currentCoinAddEffect = copy;
    auto* effect = copy->GetComponent<CoinAddEffect>();
    std::ostringstream os;
    // The amount is shown as a whole number with a plus sign: 2.6 becomes "+3".
    os << "+" << std::nearbyint(value);
    if (effect && effect->text) effect->text->text = os.str();
    // On the interface canvas the amount is a label rather than a text mesh.
    if (auto* label = copy->GetComponentInChildren<engine::Text>(true)) label->text = os.str();
    // Both updates are run once by hand while the copy is being prepared, so that what they set is
    // in place before it is switched on and drawn.
    if (effect) effect->FixedUpdate();
    if (effect && effect->worldToCanvasRect) effect->worldToCanvasRect->LateUpdate();
    copy->SetActive(true);
}

void GuiControl::ShowPerfectLanding() {
    if (!screenFlash) return;
    screenFlash->gameObject()->SetActive(true);
    engine::StartSequence(this, ScreenFlash());
}

engine::Sequence GuiControl::ScreenFlash() {
    float t = 0.0f;
    while (t < 1.0f) {
        // Two per second makes the flash last half a second of game time, so slow motion stretches
        // it and a pause holds it.
        t += 2.0f * engine::Time::deltaTime();
        // Checked again in every pass because the image may be destroyed while the sequence waits
        // for the next frame.
        if (!screenFlash) co_return;
        const float k = screenFlashCurve.Evaluate(std::min(t, 1.0f));
        screenFlash->color = engine::Color::Lerp(engine::Color::black(), engine::Color::white(), k);
        co_await engine::NextFrame();
    }
    if (screenFlash) screenFlash->gameObject()->SetActive(false);
}

void GuiControl::LevelUpEffects() {
    if (!levelUpEffect) return;
    GameObject* parent = levelUpEffectParent ? levelUpEffectParent.get() : gameObject();
    if (GameObject* fx = levelUpEffect->Instantiate(parent)) fx->SetActive(true);
}

void GuiControl::RefreshBestDistance() {
    if (Var::bestTravelDistance <= 0 || !bestPositionRect || !distanceFillArea) return;
    bestPositionRect->gameObject()->SetActive(true);
    const float w = distanceFillArea->size().x;
    const double span = Var::levelCompleteDistance > 0 ? Var::levelCompleteDistance : 1.0;
    // Share of the level reached by the best run, held between 0 and 1 so the marker stays on the
    // bar. With a start of 100, a length of 1000 and a best of 350 it is 0.25.
    const float p = static_cast<float>(std::clamp((Var::bestTravelDistance - Var::levelDistanceStart) / span, 0.0, 1.0));
    engine::Vector2 pos = bestPositionRect->anchoredPosition;
    // The bar is measured from its middle, so positions run from -w/2 to w/2: a width of 400 and a
    // share of 0.25 give -100.
    pos.x = -w / 2 + w * p;
    bestPositionRect->anchoredPosition = pos;
}

void GuiControl::ClickFeedback() {
    if (Sound* s = The::sound.get()) Audio::PlayClip(s->click, 1.0f);
    engine::Haptics::Impact(engine::HapticImpact::Light);
}

// --- Back key and buttons ---

void GuiControl::BackButton() {
    // The back key does nothing while input is blocked, a lucky find is open or a message is
    // showing, since leaving then would break into a running step.
    const bool blocked = !canCollectCoins || (interactivityBlocker && interactivityBlocker->activeSelf()) ||
                         (luckyFindScreen && luckyFindScreen->isOpen()) || MenuScreen::IsOpen("IntegrationLoading");
    if (blocked) return;
    GameLogic* logic = The::gameLogic.get();
    MenuScreen* active = MenuScreen::activeScreen.get();
    // Decides between stepping back and offering to quit. The mission screen counts only in the
    // main menu; at the end of a run it is part of the fixed order of steps.
    const bool goBack = (active && !active->autoOrder) || (shopMenu && shopMenu->isOpen()) ||
                        (storeMenu && storeMenu->isOpen()) ||
                        (missionScreen && missionScreen->isOpen() && logic && logic->gameState == GameState::MainMenu);
    if (!(specialBoatPopup && specialBoatPopup->isOpen()) && goBack) {
        if (active) active->Back();
        return;
    }
    // The exit popup is made the active screen only if it really opened, so activeScreen is not
    // overwritten with null.
    if (MenuScreen* exit = MenuScreen::Open("ExitPopup", true)) MenuScreen::activeScreen = exit;
}

void GuiControl::CloseGame() {
    // Saves are written as they happen; quitting through the loop lets every system close cleanly.
    Var::SaveData();
    engine::Application::Quit();
}

void GuiControl::CancelQuit() { MenuScreen::Close("ExitPopup", false, true); }

void GuiControl::OpenShopButton() {
    if (AdsManagerInfo* ads = AdsManagerInfo::Instance.get()) ads->AddInsertScreenAds([] {});
    ClickFeedback();
    OpenForPlayer(shopMenu.get());
}

void GuiControl::CloseShopButton() {
    ClickFeedback();
    // Brings the interface up to date before the main screen returns, as purchases may have
    // changed what it shows.
    Refresh();
    OpenForPlayer(mainScreen.get());
}

void GuiControl::OpenStoreButton() {
    ClickFeedback();
    OpenForPlayer(storeMenu.get());
    if (mainScreen && mainScreen->storeExclamationMark) mainScreen->storeExclamationMark->SetActive(false);
}

void GuiControl::OpenMissionButton() {
    if (AdsManagerInfo* ads = AdsManagerInfo::Instance.get()) ads->AddInsertScreenAds([] {});
    ClickFeedback();
    MenuScreen::Close(mainScreen.get(), false, true);
    missionNeedsBack = true;
    OpenForPlayer(missionScreen.get());
}

void GuiControl::CloseMissionButton() {
    ClickFeedback();
    MenuScreen::Close(missionScreen.get(), false, true);
    OpenForPlayer(mainScreen.get());
}

void GuiControl::OpenOptionsButton() {
    if (AdsManagerInfo* ads = AdsManagerInfo::Instance.get()) ads->AddInsertScreenAds([] {});
    ClickFeedback();
    if (mainScreen) mainScreen->Close(true);
    if (optionsMenu) optionsMenu->Open(true, true);
}

void GuiControl::CloseOptionsButton() {
    ClickFeedback();
    if (optionsMenu) optionsMenu->Close(true);
    if (mainScreen) mainScreen->Open(true, true);
}

void GuiControl::UnsinkablePopupButton() {
    MenuScreen::Open("PowerUpPopup", true);
    EnableInteractivity();
}

void GuiControl::CloseUnsinkablePopup() { MenuScreen::Close("PowerUpPopup", false, true); }

void GuiControl::ShowPrivacyInfo() { ClickFeedback(); }

void GuiControl::VideoAd() {
    AdsManagerInfo* ads = AdsManagerInfo::Instance.get();
    if (!ads) return;
    Ref<GuiControl> self(this);
    // The reward is paid in the callback, not when the video is requested. The currency is static
    // and is credited even if this control is gone by then; the Ref guards only the redraw.
    ads->PlayAdsVideo([self] {
        Var::secondCurrency += 150;
        if (self) self->Refresh();
    });
}

void GuiControl::ShowLeaderboard() {
    // The current level is submitted before the board is opened. The message shown afterwards
    // closes after two seconds, or earlier when OnApplicationPause runs.
    GameLogic::OnAddScoreToLeaderborad(Var::startingLevel);
    GameLogic::ShowLeaderboard();
    ShowBlocker("Opening leaderboard...");
    ClickFeedback();
}

void GuiControl::GoogleLogin() { GameLogic::SocialLogIn(false); }

void GuiControl::GoogleLeaderboards() { ShowLeaderboard(); }

void GuiControl::Fade(const char* trigger) { Trigger(fadeAnimator, trigger); }

// Only the shop, the options and the challenge popup count as blocking; an open store or mission
// screen does not make this true.
bool GuiControl::BlockingScreenOpen() const {
    return (shopMenu && shopMenu->isOpen()) || (optionsMenu && optionsMenu->isOpen()) ||
           (chellangeCompletePopup && chellangeCompletePopup->isOpen());
}
