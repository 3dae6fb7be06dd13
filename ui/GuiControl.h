#pragma once
// The single controller of the interface, on the root of the interface canvas: it builds the screen
// registry, picks the first screen of a scene load, starts a run on the first touch in the main
// menu, keeps the in-run display current, owns the overlays (loading screen, dim layer, interaction
// blocker, blocking message) and handles the back key. It lives for one scene load; what outlives
// a run is in Var and in the static `debugText`.
//
// Run flow, creation, start-up and the per-frame update are in GuiControl.cpp; the overlays, banner
// and buttons in GuiControlOverlays.cpp; the flying currency in GuiControlCurrency.cpp; the end of a
// run (results, rewards, revive, reload) in GuiControlGameOver.cpp and GuiControlRewards.cpp.

#include <cstdint>
#include <functional>
#include <string>

#include "core/GameOverType.h"
#include "core/RunListener.h"
#include "engine/anim/Animator.h"
#include "engine/core/AnimationCurve.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/ObjectTemplate.h"
#include "engine/core/Object.h"
#include "engine/render/Camera.h"
#include "engine/sequence/Sequence.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SpriteAtlas.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "boats/PlayerListener.h"
#include "core/GameOverType.h"
#include "core/RunListener.h"
#include "ui/ColorGradient.h"
#include "ui/CurrencyType.h"

namespace ui {
class CurrencyParticle;
class MainMenu;
class MenuScreen;
}  // namespace ui

class GuiControl : public engine::Component, public RunListener, public PlayerListener {
  public:
    GuiControl();
    ~GuiControl() override;

    // --- Overlays and canvas (scene) ---
    engine::Ref<engine::Canvas> mainCanvas;
    engine::Ref<engine::Animator> backgroundFadeAnimator;  // "Unhide"/"Hide"; states "Visible"/"Hidden"
    engine::Ref<engine::Camera> UICamera;
    engine::Ref<engine::GameObject> interactivityBlocker;   // swallows every touch while active
    bool backgroundFadeVisible = false;
    engine::Ref<engine::GameObject> loadingScreen;          // has a canvas group
    engine::Ref<engine::RectTransform> loadingBar;          // its parent gives the full width
    bool loadingScreenEnabled = false;
    engine::Ref<engine::Animator> fadeAnimator;             // "FadeToBlack", "FadeToGame"
    engine::Ref<engine::Image> fadeImage;
    engine::Ref<engine::Image> screenFlash;
    engine::AnimationCurve screenFlashCurve;
    engine::Ref<engine::Text> integrationBlockerText;

    // --- Currency display (scene) ---
    const engine::Sprite* activeCoinSprite = nullptr;
    const engine::Sprite* inactiveCoinSprite = nullptr;
    const engine::Sprite* activeGemSprite = nullptr;
    const engine::Sprite* inactiveGemSprite = nullptr;
    engine::Ref<engine::Animator> currencyAnimator;
    engine::Ref<engine::Animator> primaryCurrencyAnimator;    // "Flash"
    engine::Ref<engine::Animator> secondaryCurrencyAnimator;  // "Flash"
    engine::Ref<engine::Text> primaryCurrencyText;
    engine::Ref<engine::Text> secondaryCurrencyText;
    engine::TemplatePtr currencyParticle;  // makes a ui::CurrencyParticle
    engine::Ref<engine::Image> primaryCurencyImage;
    engine::Ref<engine::Image> SecondaryCurrencyImage;
    bool currencyVisible = true;
    bool progressBarVisible = true;
    engine::Ref<engine::Text> offlineCoinsPerH;
    double oldScore = 0;
    engine::TemplatePtr coinAddEffect;  // makes a CoinAddEffect
    engine::Ref<engine::GameObject> coinAddEffectParent;
    engine::Ref<engine::GameObject> currentCoinAddEffect;
    bool fading = false;  // the scene fade runs: flying icons fade with it

    // --- In-run display (scene) ---
    engine::Ref<engine::Animator> progressBarAnimator;
    engine::Ref<engine::Text> perfectText;  // the flip-boost banner, with a canvas group
    engine::Ref<engine::Text> stageText;
    engine::Ref<engine::Text> nextStageText;  // the level the finish line leads to
    engine::Ref<engine::Text> racePositionText;  // animator with "Flash"
    engine::Ref<engine::RectTransform> distanceFillArea;
    engine::Ref<engine::RectTransform> distanceSlider;
    engine::Ref<engine::RectTransform> bestPositionRect;
    engine::TweenId closePerfectID = -1;
    engine::TemplatePtr levelUpEffect;  // makes a GameEffect
    engine::Ref<engine::GameObject> levelUpEffectParent;
    int prevPlayerPosition = 0;
    engine::Ref<engine::GameObject> followPopup;
    engine::Ref<engine::Image> challangeCompleteBG;

    // --- Tutorial and result texts (scene; worded at creation) ---
    engine::Ref<engine::Text> TutorialHeading, tutorialTextAir, tutorialTextAirTxt, TutorialText, crashed,
        crashDesc, totalEarnings, resetTxt, Earnings, Boost, TutDesc, posiTxt, GameOverFirstPlaceDesc;
    engine::Ref<engine::GameObject> tutorialUI;

    // --- Screens, found by name at creation ---
    engine::Ref<ui::MenuScreen> shopMenu, storeMenu, missionScreen, luckyFindScreen, optionsMenu,
        chellangeCompletePopup, specialBoatPopup, inGameScreen, gameOverMenu;
    engine::Ref<ui::MainMenu> mainScreen;

    // --- Game over (the rest of the run's end) ---
    bool canCollectCoins = true;
    engine::TweenId reviveID = -1;
    engine::TweenId popupID = -1;
    float tutorialGameOverOffset = -270;
    double scoreGained = 10;  // the reward being collected

    // Carried across scene reloads for the debug console.
    static std::string debugText;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnApplicationPause(bool paused) override;

    // --- Run flow ---
    void StartGame();
    void Refresh() override;
    void RefreshCurrency();
    void RefreshLevel();
    void UpdatePositionText();
    void UpdateOfflineCoinsPerH();
    void AddDistance(float distance) override {}
    void ShowLoadingScreen(float loadingTime);

    // --- Overlays ---
    void ShowBackgroundFade(bool force);
    void HideBackgroundFade(bool force);
    void ShowBackgroundFadeImmediately();
    void HideBackgroundFadeImmediately();
    void HideCurrency();
    void UnhideCurrency();
    void HideProgressBar();
    void UnhideProgressBar();
    void EnableInteractivity();
    void DisableInteractivity();
    void ShowBlocker(const std::string& text);
    static bool CheckInternetConnection();

    // --- In-run messages and effects ---
    void ShowFollowPopup(FollowMessage message, int value) override;
    void CreateCoinAddEffect(double value) override;
    void ShowPerfectLanding();
    void LevelUpEffects();
    void RefreshBestDistance();
    void ClickFeedback();

    // --- Back key and buttons ---
    void BackButton();
    void OpenShopButton();
    void CloseShopButton();
    void OpenStoreButton();
    void OpenMissionButton();
    void CloseMissionButton();
    void OpenOptionsButton();
    void CloseOptionsButton();
    void UnsinkablePopupButton();
    void CloseUnsinkablePopup();
    void CloseGame();
    void CancelQuit();
    void ShowPrivacyInfo();
    void VideoAd();
    void ShowLeaderboard();
    void GoogleLogin();
    void GoogleLeaderboards();

    // --- Flying currency ---
    // `count` icons out of `pos` towards `target`, each off in a random direction at a whole speed
    // from minSpeed up to (not including) maxSpeed, flattened towards the screen and tossed up a
    // little: the burst every payout starts with.
    void ThrowCurrencyParticles(engine::Vector3 pos, engine::GameObject* target, CurrencyType type, int count,
                                int minSpeed = 7, int maxSpeed = 14);
    ui::CurrencyParticle* CreateCurrencyParticle(engine::Vector3 pos, engine::GameObject* target, CurrencyType type);
    // A burst of icons into `target`, the counter's count-up, then ResetGame when `reset`. Start it on
    // this object: StartSequence(gui, gui->CoinFlyEffect(...)).
    engine::Sequence CoinFlyEffect(engine::Vector3 pos, engine::Ref<engine::GameObject> target, bool reset,
                                   int coinsToShow, CurrencyType type);

    // --- What the run and the boat tell the interface ---
    void Fade(const char* trigger) override;
    bool BlockingScreenOpen() const override;
    bool ConsoleEnabled() const override;  // ui/debug/GuiControlDebug.cpp
    bool AlwaysPerfect() const override;  // ui/debug/GuiControlDebug.cpp
    // Leaves the game-over state and reloads the scene (or first shows a boat a challenge unlocked).
    void ResetGame();

    // The last press opened a social page (the follow rewards); the return to the app marks it.
    bool socialPageOpened = false;
    bool socialPagePressed = false;
    // The missions screen was opened from the main menu and goes back there when closed.
    bool missionNeedsBack = false;

    // ======================== Game over: results, rewards, revive, reload ========================
    // From the end of a run until the scene reloads. GameOver is called up to three times per run
    // (the run's end, then after the lucky find and after the missions screen); the flags below make
    // booking and each of those steps happen once.

    // --- Results display (scene) ---
    engine::Ref<engine::RectTransform> gameOverContents;  // the result panel
    engine::Ref<engine::Animator> gameOverCupAnimator;    // trophy cup: "Pour", "StopPouring"
    engine::Ref<engine::GameObject> GameOverCupCenter;    // where poured coins start
    engine::Ref<engine::Text> GameOverSimplePlaceDesc;    // hint after a lost race
    engine::Ref<engine::Text> gameOverCrashDesc;          // hint after a crash
    engine::Ref<engine::Text> GameOverDistance;           // final race position, "3rd"
    engine::Ref<engine::Text> GameOverTotalScore;         // the reward amount
    engine::Ref<engine::Button> GameOverPointsButton;     // COLLECT
    engine::Ref<engine::GameObject> gameOverCoinStart, gameOverDoubleCoinStart;  // collected coins fly from
    engine::Ref<engine::GameObject> challangeCompleteShipPos;  // holds the boat in the boat-unlocked popup
    engine::Ref<engine::GameObject> gameOverCrashedHolder, gameOverPlaceHolder, gameOverFirstPlaceHolder,
        gameOverTutorialHolder;  // the four result blocks: crash, lost, won, practice race
    engine::Ref<engine::GameObject> gameOverSmallButtonHolder;  // hidden after the practice race
    engine::Ref<engine::Button> gameOverSocialButton;           // rating or social button
    engine::Ref<engine::Image> gameOverSocialButtonIcon;
    engine::Ref<engine::GameObject> gameOverBuyBoatButton, gameOverTryBoatButton, gameOverGemsForAdsButton,
        gameOverGemsForFollowButton;  // offers; hidden whenever the results open
    engine::Ref<engine::GameObject> gameOverGemsForAdsGem;  // gems for a video fly from here
    // The double-the-reward offer; shown as unavailable where no rewarded video can be had.
    engine::Ref<engine::Button> gameOverDoubleButton;
    engine::Ref<engine::Image> reviveBar;  // countdown of the revive popup
    ui::ColorGradient fuelGradient;        // colour of that bar by its fill
    // Icons of the social button (rating, and the two networks).
    const engine::Sprite* rateIcon = nullptr;
    const engine::Sprite* facebookIcon = nullptr;
    const engine::Sprite* instagramIcon = nullptr;

    // --- Run-end state (reset with the scene) ---
    bool coinsCollected = false;  // later collects, doublings and social presses do nothing
    bool reviveShown = false;
    bool challangesShow = false;  // the missions step has run
    bool luckyFindShown = false;  // the lucky find step has run
    bool scoreAdded = false;      // the run's coins are in the wallet
    std::string currentlyUnlockedSkin;  // name of the boat in the boat-unlocked popup
    bool usedDouble = false;

    // Seconds (of the game running in front of the player) that an offer waits for the advertising
    // layer's answer before it gives up; the time a video covers the game does not count.
    static inline float rewardedVideoTimeout = 20.0f;

    void GameOver(GameOverType type, float uiDelayTime);
    // The run's spine reports the end of the run here (registered as The::runListener).
    void OnGameOver(GameOverType type, float delay) override { GameOver(type, delay); }
    void CloseScreenIfOpen(const std::string& screenName) override;
    void ShowGameOver(GameOverType type, bool showInt);
    void SetTotalScoreText(double value);
    void CollectPoints(bool isDouble);
    void DoublePoints();
    void DoDoublePoints();
    float GetDoubleScoreAmount() const;
    void ShowUnlockedBoat();
    void CloseBoatPopup(bool equipBoat);
    void CloseChallengeCompletePopup(bool equipBoat);
    void ShowRevive();
    void DoRevive();
    void CancelRevive();
    void GemsForTimeComplete();
    void GemsForAds();
    void GemsForAdsCallback();
    void RandomChooseSocialButton();
    void RateButton();
    void InstagramButton();

    // The gain the interstitial count takes at a game over, by the run's progress (player z over the
    // level's length) and how the run ended.
    static int InterstitialGain(double progress, GameOverType type);
    // A rewarded video can be asked for: there is an advertising layer to show one.
    static bool RewardedVideoAvailable();
    // An offer is waiting for the advertising layer's answer (the blocker is up meanwhile).
    bool rewardPending() const { return rewardToken_ != 0; }

  private:
    engine::Sequence CoinCount(GameOverType type);
    engine::Sequence CoinPouring();
    engine::Sequence RewardTimeout(uint64_t token);
    // Asks for a rewarded video; `reward` runs on success. Every outcome releases the blocker.
    void RequestRewardedVideo(std::function<void()> reward);
    void EndRewardRequest(uint64_t token, bool rewarded);
    void CountGemsUp(int gained);
    bool AllMissionsDone() const;
    engine::SequenceHandle coinCount_;
    uint64_t rewardToken_ = 0;
    uint64_t lastRewardToken_ = 0;
    std::function<void()> pendingReward_;
    int failHandler_ = 0;  // what this controller left in the bridge's failure slot
    int socialListener_ = 0;
    bool lostRaceCounted_ = false;
    bool reloading_ = false;
    // ==================================== end of game over ====================================

    // ===================== debug menu, debug text and cheats (ui/debug/GuiControlDebug.cpp) ==============
  public:
    // Reachable in development builds and with --dev only (ui::DevTools::enabled()).
    engine::Ref<engine::GameObject> debugConsole;  // the on-screen debug text's panel
    engine::Ref<engine::GameObject> debugMenu;
    engine::Ref<engine::Text> debugConsloeText;
    engine::Ref<engine::Text> debugSensitivityText, debugMaxAngleText, debugAirSensitivityText, debugDragText,
        debugSpeedMultiplierText, debugminSpeedText, debugAccelerationText, debugBoostText,
        debugTutorialSlowdownText, debugJumpMultiplierText;
    engine::Ref<engine::Slider> debugSensitivitySlider, debugMaxAngleSlider, debugAirSensitivitySlider,
        debugDragSlider, debugSpeedMultiplierSlider, debugMinSpeedSlider, debugAccelerationSlider, debugBoostSlider,
        debugTutorialSlowdownSlider, debugJumpMultiplierSlider;
    engine::Ref<engine::Toggle> disableAdsToggle;
    engine::Ref<engine::Image> gdprState;

    void SetupDebugMenu();
    void SetSensitivity(float value);
    void SetAirSensitivity(float value);
    void SetDrag(float value);
    void SetSpeedMultiplier(float value);
    void SetMinSpeed(float value);
    void SetAcceleration(float value);
    void SetBoost(float value);
    void SetSlowdown(float value);
    void SetJumpBoost(float value);
    void SetMaxAngle(float value);
    void ToggleDebugConsole();
    void ClearDebugConsole();
    void PrintDebugConsole(const std::string& text);
    void AddCoinsCheat();
    void AddSecondCurrencyCheat();
    void AddAllShips();
    void DebugSkipLevel();
    void TogglePerfectCheat(bool on);
    void ToggleGodmodeCheat(bool on);
    void ToggleAds(bool on);
    void CheckGdprState();
    void ResetProgress();
    // Start-up: the debug text as the last scene left it.
    void RestoreDebugText();
    // ===================== end of the debug block =====================

  private:
    engine::Sequence LoadingScreen(float loadingTime);
    engine::Sequence ScreenFlash();
    void OpenForPlayer(ui::MenuScreen* screen);
    void UpdateRunProgress();
    engine::TweenId blockerID_ = -1;
    bool started_ = false;
};
