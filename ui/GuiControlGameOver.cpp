// GuiControl: the end of a run. Booking the run's coins, the order lucky find -> missions -> results,
// the results screen with its trophy cup count-up, the collect, the boats a challenge unlocked, and
// the reset that fades out and reloads the scene.

#include <algorithm>
#include <cmath>

#include "audio/Audio.h"
#include "audio/Sound.h"
#include "boats/PlayerControl.h"
#include "boats/ShipSkin.h"
#include "camera/GameCamera.h"
#include "core/GameLogic.h"
#include "core/The.h"
#include "core/Var.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/platform/Analytics.h"
#include "engine/platform/Haptics.h"
#include "engine/render/Renderer.h"
#include "engine/ui/CanvasGroup.h"
#include "text/Lang.h"
#include "ui/Cheats.h"
#include "ui/CurrencyParticle.h"
#include "ui/EconomyListeners.h"
#include "ui/GuiControl.h"
#include "ui/MainMenu.h"
#include "ui/MenuScreen.h"
#include "util/Math.h"

using engine::GameObject;
using engine::Ref;
using ui::MenuScreen;

namespace {

// The layer the results draw the player's boat on, over the dimmed scene.
constexpr int kResultsBoatLayer = 9;

PlayerControl* Player() { return The::playerControl.get(); }
GameLogic* Logic() { return The::gameLogic.get(); }

// Crash and None both count as not finished, which keeps place bonuses and win counters away from
// them.
bool Finished(GameOverType type) { return type == GameOverType::LoseRace || type == GameOverType::WinRace; }

void Show(const Ref<GameObject>& go, bool on) {
    // A reference that is not set is skipped, so callers can pass optional interface parts without
    // checking them first.
    if (go) go->SetActive(on);
}

void Word(const Ref<engine::Text>& text, const char* key) {
    if (text) text->text = Lang::Instance().getWord(key);
}

std::string Amount(double value) {
    return Brindle::Math::Math::GetNumberWithSuffix(value, 2, false, Var::suffixSize, false);
}

// Compares without regard to letter case. The length check comes first because std::equal takes no
// end for b and would read past a shorter one. The casts are needed because std::tolower is
// undefined for negative char values.
bool SameName(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

}  // namespace

// --- The run's end and the order of its steps ---

void GuiControl::GameOver(GameOverType type, float uiDelayTime) {
    // The run's end is reported once, then each step calls again: a lost race counts once.
    Var::lastRaceWasLost = false;
    if (type == GameOverType::LoseRace) {
        if (!lostRaceCounted_) ++Var::lostRaceCount;
        lostRaceCounted_ = true;
        Var::lastRaceWasLost = true;
    }

    PlayerControl* player = Player();
    if (player)
        for (engine::Renderer* r : player->gameObject()->GetComponentsInChildren<engine::Renderer>(true))
            r->gameObject()->layer = kResultsBoatLayer;

    GameLogic* logic = Logic();
    if (logic) {
        // The type is stored because later steps read it back: the delayed calls below and
        // CloseChallengeCompletePopup, which uses it to call GameOver again.
        logic->gameState = GameState::GameOver;
        logic->gameOverType = type;
    }
    // Runs before the results, where a win sets this record back to 0 for the next level.
    if (player && player->transform().position().z > Var::bestTravelDistance)
        Var::bestTravelDistance = player->transform().position().z;

    // GameOver is entered again after a step such as the mission screen, so this flag keeps the
    // bonus and the total from being added twice. CoinFlyEffect later counts from totalScore minus
    // score up to totalScore, which holds only if the score has been added exactly once.
    if (!scoreAdded) {
        if (Finished(type) && logic && !logic->placeBonuses.empty()) {
            const int place = std::max(player ? player->racePosition : 1, 1);
            // Turns a 1-based place into an index and gives places beyond the list the last bonus.
            // With three bonuses, place 1 reads index 0 and place 5 reads index 2. The list is
            // known to be non-empty here, so the subtraction cannot wrap.
            const size_t index = std::min<size_t>(static_cast<size_t>(place), logic->placeBonuses.size()) - 1;
            // The bonus joins the run's score before the total is raised, so both the results
            // count-up and the collect include it. A bonus of 50 with a multiplier of 2 adds 100.
            Var::score += logic->placeBonuses[index] * Var::GetEarningsMultiplier(Var::earningLevel);
        }
        Var::totalScore += Var::score;
        scoreAdded = true;

        // Settles a trial run, in which the boat being steered is the one named in
        // tempSelectedShip. The names are compared without case.
        if (player && player->currentSkin && !Var::tempSelectedShip.empty() &&
            SameName(Var::tempSelectedShip, player->currentSkin->ModelName())) {
            ShipSkin* record = logic ? logic->GetSkinByName(Var::tempSelectedShip) : nullptr;
            // Has to be read before the tryShip flags are cleared below. Either the player's skin
            // or the listed record may carry the mark, and the record is preferred for the powers
            // and the name when it exists.
            const bool tried = player->currentSkin->tryShip || (record && record->tryShip);
            const bool powers = record ? record->HasPowers() : player->currentSkin->HasPowers();
            if (powers && tried) {
                Var::needsSpecialBoatPopup = true;
                Var::triedShipName = record ? record->ModelName() : player->currentSkin->ModelName();
            }
            // Ends the trial: with the name empty and the marks removed from the current skin and
            // the whole list, a later run does not pass as a trial of this boat.
            Var::tempSelectedShip.clear();
            player->currentSkin->tryShip = false;
            if (logic)
                for (ShipSkinEntry& entry : logic->shipSkins)
                    if (entry.skin) entry.skin->tryShip = false;
        }
        Var::SaveData();
    }

    // Delayed steps belong to this object: a reload ends them with it.
    auto later = [this](float delay, std::function<void()> step) {
        engine::Tween::DelayedCall(gameObject(), delay, std::move(step));
    };

    const bool luckyFindReady = luckyFindScreen && The::luckyFind && The::luckyFind->LuckyFindReady();
    // First step of the chain. The flag is set before the delayed call, so the next GameOver call
    // passes this step and goes on to the missions. During the tutorial both this step and the
    // next are skipped and the results follow directly.
    if (Var::mysteryBoxCollected && !luckyFindShown && Var::tutorialCompleted && luckyFindReady) {
        luckyFindShown = true;
        later(uiDelayTime, [this] {
            MenuScreen::Open(luckyFindScreen.get(), true);
            EnableInteractivity();
        });
        return;
    }
    // Second step, taken once per flag. The run's counters are booked here rather than with the
    // results, so a repeated GameOver call does not book them again.
    if (!challangesShow && Var::tutorialCompleted) {
        challangesShow = true;
        if (Finished(type)) {
            // Compares the level just played, because ShowGameOver raises startingLevel only
            // later.
            if (!Var::rateUsPopUpShown && Var::startingLevel == Var::rateUsLevel) Var::needsRateUsPopup = true;
            ++Var::timesFinished;
            ++Var::timesFinishedTotal;
            // Only a finished race is won: a boat that crashes while leading has not won.
            if (player && player->racePosition == 1) {
                ++Var::timesWon;
                ++Var::timesWonTotal;
            }
        }
        // The counters are ints; a run worth more than they hold counts as their largest value.
        const int whole = static_cast<int>(std::clamp(std::floor(Var::score), 0.0, 2147483647.0));
        Var::coinsEarned += whole;
        Var::coinsEarnedTotal += whole;
        // A ramp is counted at every touch, a take-off only once: more ramp touches than take-offs
        // must not take wave jumps away.
        const int waves = std::max(0, Var::jumps - Var::rampJumps);
        Var::waveJumps += waves;
        Var::waveJumpsTotal += waves;
        // Called after the counters above are raised, so that a check reading them sees this run
        // included.
        if (The::challengeListener) The::challengeListener->CheckGameOverChallanges();
        later(uiDelayTime, [this] {
            GameLogic* l = Logic();
            // The type is looked up when the delay ends rather than captured. Without game logic
            // it becomes None, for which ShowGameOver shows none of its outcome blocks.
            const GameOverType stored = l ? l->gameOverType : GameOverType::None;
            if (AllMissionsDone() || !missionScreen) {
                ShowGameOver(stored, true);
            } else {
                ShowBackgroundFade(false);
                // The results are not queued here. CloseChallengeCompletePopup calls GameOver
                // again while the state is still GameOver, and with challangesShow set that call
                // falls through to the results.
                MenuScreen::Open(missionScreen.get(), true);
                EnableInteractivity();
            }
        });
        return;
    }
    // Reached only on the pass that leads to the results, so the sound plays once, a quarter of a
    // second after the screen opens: with a delay of 1.0 the screen comes at 1.0 and the sound at
    // 1.25.
    if (type == GameOverType::Crash)
        later(uiDelayTime + 0.25f, [] {
            if (Sound* s = The::sound.get()) Audio::PlayClip(s->perfectSound, 1.0f);
        });
    later(uiDelayTime, [this] {
        GameLogic* l = Logic();
        ShowGameOver(l ? l->gameOverType : GameOverType::None, true);
    });
}

void GuiControl::CloseScreenIfOpen(const std::string& screenName) {
    if (MenuScreen::IsOpen(screenName)) MenuScreen::Close(screenName, false, true);
}

bool GuiControl::AllMissionsDone() const {
    // Without the missions' content there is nothing to show before the results.
    return !The::missions || The::missions->AllMissionsComplete();
}

// Picks the amount that a run adds to interstitialCount from the share of the level covered. The
// bands include their lower bound, so 0.2 belongs to the second one, and a negative share falls in
// the first. At 1.0 or more the outcome decides: finished runs take the full-distance value,
// others the lowest band's.
int GuiControl::InterstitialGain(double progress, GameOverType type) {
    if (progress < 0.2) return Var::interstitialGain0to20;
    if (progress < 0.4) return Var::intersitialGain20to40;
    if (progress < 0.6) return Var::interstitialGain40to60;
    if (progress < 0.8) return Var::interstitialGain60to80;
    if (progress < 1.0) return Var::interstitialGain80to100;
    return Finished(type) ? Var::interstitialGain100 : Var::interstitialGain0to20;
}

// --- The results screen ---

void GuiControl::ShowGameOver(GameOverType type, bool showInt) {
    PlayerControl* player = Player();
    GameLogic* logic = Logic();
    const int position = player ? player->racePosition : 1;

    if (showInt) {
        Show(tutorialUI, false);
        // tutorialCompleted is set further down in this method, so the tutorial run itself adds
        // nothing to the count.
        if (Var::tutorialCompleted) {
            const double z = player ? player->transform().position().z : 0.0;
            // A level length of zero or less gives 0 instead of a division by zero. At z 300 in a
            // level of 1000 the share is 0.3, which selects the 20 to 40 value.
            const double progress = Var::levelCompleteDistance > 0 ? z / Var::levelCompleteDistance : 0.0;
            Var::interstitialCount += InterstitialGain(progress, type);
        }
    }
    if (player && position == 1) player->DisableCrown();
    UnhideCurrency();
    if (type != GameOverType::Crash) engine::Haptics::Notification(engine::HapticNotification::Success);

    if (player) {
        Var::bestFlipsInRun = std::max(Var::bestFlipsInRun, player->totalFlipCount);
        Var::bestDistance = std::max(Var::bestDistance, player->distance);
        // A lower place is better, hence min. The win case below sets the record to 1000, so the
        // first place reached in the next level replaces it.
        Var::bestRacePosition = std::min(Var::bestRacePosition, position);
        // The tween runs for a second and may outlive the boat, so it holds a Ref and checks it
        // before writing the volume.
        Ref<PlayerControl> boat(player);
        engine::Tween::Value(player->gameObject(), player->engineVolume, 0.0f, 1.0f, [boat](float v) {
            if (boat) boat->engineVolume = v;
        }).SetEase(engine::Ease::InQuad);
    }
    Var::bestEndOfRunScore = std::max(Var::bestEndOfRunScore, Var::score);
    if (GameOverDistance)
        GameOverDistance->text = std::to_string(position) + Brindle::Math::Math::GetLastIntegerSuffix(position);

    MenuScreen::Open(gameOverMenu.get(), true);
    EnableInteractivity();
    if (gameOverMenu && gameOverMenu->anim) {
        // Set before the Open trigger, so the animation it starts can already depend on the
        // outcome.
        gameOverMenu->anim->SetBool("FirstPlace", type == GameOverType::WinRace);
        gameOverMenu->anim->SetTrigger("Open");
    }
    UnhideProgressBar();
    // Puts the final amount up at once. After a crash it stays; after a finished race CoinCount
    // later sets it to zero and counts up again.
    SetTotalScoreText(Var::score);

    if (Finished(type)) {
        // An earlier count is stopped first, otherwise two sequences would write different amounts
        // into the same label.
        coinCount_.Stop();
        coinCount_ = engine::StartSequence(this, CoinCount(type));
    }

    // All outcome blocks are hidden first, so the switch below only has to show the one it needs
    // and nothing remains from an earlier call.
    for (auto* block : {&gameOverCrashedHolder, &gameOverPlaceHolder, &gameOverFirstPlaceHolder,
                        &gameOverTutorialHolder})
        Show(*block, false);
    // A nonzero id marks a registered handler. Removing it before another is added keeps one click
    // from running several handlers.
    if (gameOverSocialButton && socialListener_) gameOverSocialButton->onClick.RemoveListener(socialListener_);
    socialListener_ = 0;
    switch (type) {
        case GameOverType::WinRace: {
            engine::Tween::DelayedCall(gameObject(), 0.5f, [] {
                if (GameCamera* cam = The::gameCamera.get()) cam->FinishlineEffects();
            });
            engine::Analytics::LevelUp(Var::startingLevel);
            engine::Analytics::LevelComplete(Var::startingLevel);
            // Raised after the two analytics calls, so they report the level that was won, while
            // the leaderboard call below sends the new one.
            ++Var::startingLevel;
            Var::bestRacePosition = 1000;
            Var::bestTravelDistance = 0;
            Var::timesUpgradedInLevel = 0;
            Show(gameOverFirstPlaceHolder, true);
            if (gameOverSocialButtonIcon) gameOverSocialButtonIcon->sprite = rateIcon;
            if (gameOverSocialButton)
                socialListener_ = gameOverSocialButton->onClick.AddListener([this] { RateButton(); });
            if (Var::hadSuccessfulLogin) GameLogic::OnAddScoreToLeaderborad(Var::startingLevel);
            break;
        }
        case GameOverType::LoseRace:
            RandomChooseSocialButton();
            Show(gameOverPlaceHolder, true);
            engine::Analytics::LevelComplete(Var::startingLevel);
            // The hint alternates with the number of lost races: the first loss shows the text
            // about winning, the second the one about flips. GameOver has already counted this
            // loss.
            Word(GameOverSimplePlaceDesc,
                 Var::lostRaceCount % 2 == 0 ? "MORE FLIPS GIVE HIGHER SPEED BOOST" : "WIN THE RACE TO ADVANCE");
            break;
        case GameOverType::Crash:
            RandomChooseSocialButton();
            Show(gameOverCrashedHolder, true);
            engine::Analytics::LevelFail(Var::startingLevel);
            if (logic) {
                switch (logic->initialCrashType) {
                    case PawnBase::SpecificCrashType::SolidCrash:
                        Word(gameOverCrashDesc, "DRAG TO CONTROL BOAT IN AIR");
                        break;
                    case PawnBase::SpecificCrashType::ObstacleCrash:
                    case PawnBase::SpecificCrashType::Sinking:
                        Word(gameOverCrashDesc, "RELEASE TO STOP FLIPPING");
                        break;
                    default:
                        break;
                }
            }
            break;
        default:
            break;
    }

    for (auto* offer : {&gameOverBuyBoatButton, &gameOverTryBoatButton, &gameOverGemsForAdsButton,
                        &gameOverGemsForFollowButton})
        Show(*offer, false);
    // Doubling needs a video (or the debug switch); elsewhere the offer shows as unavailable.
    if (gameOverDoubleButton) gameOverDoubleButton->interactable = Cheats::noAds || RewardedVideoAvailable();

    // Must follow the switch, because it replaces the place blocks shown there with the tutorial
    // block. Setting tutorialCompleted at the end makes this a one-time branch and opens the lucky
    // find and mission steps to later runs.
    if (!Var::tutorialCompleted) {
        Show(gameOverPlaceHolder, false);
        Show(gameOverFirstPlaceHolder, false);
        Show(gameOverTutorialHolder, true);
        engine::Analytics::TutorialComplete();
        Show(gameOverSmallButtonHolder, false);
        Show(gameOverBuyBoatButton, false);
        if (gameOverContents) gameOverContents->anchoredPosition = engine::Vector2(0.0f, tutorialGameOverOffset);
        Var::tutorialCompleted = true;
        if (The::challengeListener) The::challengeListener->ResetChallenges();
    }
    // Saves last, so the raised level, the reset records and the tutorial flag are stored
    // together.
    Var::SaveData();
}

void GuiControl::SetTotalScoreText(double value) {
    if (GameOverTotalScore) GameOverTotalScore->text = Amount(value);
}

// Counts the label from zero to the run's score. The waits add up to 0.65 seconds and the count
// takes about half a second, since t grows by 2 per second. It uses unscaled time, so slow motion
// does not stretch it.
engine::Sequence GuiControl::CoinCount(GameOverType type) {
    co_await engine::WaitForSecondsRealtime(0.25f);
    if (gameOverCupAnimator) gameOverCupAnimator->SetTrigger("Pour");
    SetTotalScoreText(0);
    co_await engine::WaitForSecondsRealtime(0.2f);
    if (type == GameOverType::WinRace && Var::startingLevel > 1) engine::StartSequence(this, CoinPouring());
    co_await engine::WaitForSecondsRealtime(0.2f);
    float t = 0.0f;
    while (t < 1.0f) {
        t += 2.0f * engine::Time::unscaledDeltaTime();
        const float target = static_cast<float>(Var::score);
        // The last frame usually carries t past 1, for example to 1.01; the min makes the count
        // end on the exact score.
        SetTotalScoreText(target * std::min(t, 1.0f));
        co_await engine::NextFrame();
    }
    if (gameOverCupAnimator) gameOverCupAnimator->SetTrigger("StopPouring");
}

// Sends icons from the cup to the score label for show only: no amount is changed here, and how
// many appear depends on frame time, not on the score.
engine::Sequence GuiControl::CoinPouring() {
    float t = 0.0f;
    while (t < 1.0f) {
        if (GameOverCupCenter && GameOverTotalScore) {
            const engine::Vector3 from = GameOverCupCenter->transform().position();
            if (ui::CurrencyParticle* p =
                    CreateCurrencyParticle(from, GameOverTotalScore->gameObject(), CurrencyType::Primary)) {
                // These fields are set after CreateCurrencyParticle has called Refresh, and they
                // apply to this icon alone; the icons of the collect burst keep their own values.
                p->pauseBeforeMovement = false;
                p->targetSpeed = 3.0f;
                p->velocity = engine::Vector3(static_cast<float>(engine::Random::Range(1, 6)), -3.0f, 0.0f);
            }
        }
        t += engine::Time::unscaledDeltaTime() / 0.1f;
        co_await engine::WaitForSecondsRealtime(0.05f);
    }
}

// --- The social button ---

void GuiControl::RandomChooseSocialButton() {
    const float v = engine::Random::value();
    // The handler from an earlier choice, or from the rate button of a win, is removed before a
    // new one can be added.
    if (gameOverSocialButton && socialListener_) gameOverSocialButton->onClick.RemoveListener(socialListener_);
    socialListener_ = 0;
    if (v > 0.5f) {
        if (gameOverSocialButtonIcon) gameOverSocialButtonIcon->sprite = facebookIcon;
    } else {
        if (gameOverSocialButtonIcon) gameOverSocialButtonIcon->sprite = instagramIcon;
        if (gameOverSocialButton)
            socialListener_ = gameOverSocialButton->onClick.AddListener([this] { InstagramButton(); });
    }
}

void GuiControl::InstagramButton() {
    // Clicks are ignored once the reward has been collected, because the screen is then on its way
    // out.
    if (coinsCollected) return;
    engine::Analytics::SocialShare("Instagram");
    ClickFeedback();
}

void GuiControl::RateButton() {
    if (coinsCollected) return;
    engine::Analytics::CustomEvent("rate_click");
    ClickFeedback();
}

// --- Collect and reset ---

void GuiControl::CollectPoints(bool isDouble) {
    if (coinsCollected) return;
    // Nothing to fly in: reset at once, and the burst below only shows the reward going.
    const bool nothingToFly = Var::score < 1;
    // ResetGame zeroes Var::score, so the code below then sees 0, throws no icons and counts down
    // from 0. nothingToFly is worked out beforehand and still holds the original answer.
    if (nothingToFly) ResetGame();
    ClickFeedback();
    // Closes the method to further clicks, which would otherwise start a second burst and a second
    // reset.
    coinsCollected = true;
    if (GameOverPointsButton) GameOverPointsButton->interactable = false;
    // The cup's count-up must not write over the reward counting down.
    coinCount_.Stop();
    if (GameOverTotalScore)
        engine::Tween::Value(GameOverTotalScore->gameObject(), static_cast<float>(Var::score), 0.0f, 1.2f,
                             [text = GameOverTotalScore](float v) {
                                 if (text) text->text = Amount(v);
                             })
            .SetEase(engine::Ease::OutQuad);
    // Keeps the amount, since ResetGame clears Var::score at the end of the flight.
    scoreGained = Var::score;
    // isDouble chooses only where the icons start; the amount is not changed in this method.
    const Ref<GameObject>& start = isDouble ? gameOverDoubleCoinStart : gameOverCoinStart;
    const engine::Vector3 from = start ? start->transform().position() : transform().position();
    Ref<GameObject> target(primaryCurencyImage ? primaryCurencyImage->gameObject() : nullptr);
    // One icon per whole coin, up to 30: a score of 12.7 throws 12 and a score of 250 throws 30.
    const int coins = static_cast<int>(std::floor(std::min(30.0, Var::score)));
    // The burst must not reset again when the reset was already made above. With several unlocked
    // boats waiting, a second call would move on to the next boat while the first is still shown.
    engine::StartSequence(this, CoinFlyEffect(from, target, !nothingToFly, std::max(coins, 0), CurrencyType::Primary));
    DisableInteractivity();
}

// Leaves the finished run, but first works through the boats that challenges unlocked. While any
// are waiting, it shows one and returns without reloading; closing that popup leads back here
// through CloseChallengeCompletePopup. With two boats, the first two calls show them and the third
// reloads.
void GuiControl::ResetGame() {
    if (reloading_) return;  // the fade is already running: a second reset would load twice
    fading = true;
    // Set before the unlocked boats are checked, because CloseChallengeCompletePopup uses this
    // state to return to ResetGame rather than to the results.
    if (GameLogic* logic = Logic()) logic->gameState = GameState::GameOverCoinsCollected;
    Var::score = 0;
    if (The::challengeListener && The::challengeListener->HasUnlockedShips()) {
        ShowUnlockedBoat();
        return;
    }
    // Set only on the path that really reloads. Set any earlier, it would block the calls that
    // follow the boat popups. The game count below is raised once per reload for the same reason.
    reloading_ = true;
    ++Var::gameCount;
    Var::SaveData();
    if (fadeAnimator) fadeAnimator->SetTrigger("FadeToBlack");
    // The debug console's text is carried in the static debugText as it is written.
    engine::Tween::DelayedCall(gameObject(), 0.2f, [] {
        // Tweens are cancelled before the load so that none of them goes on to act on objects of
        // the old scene.
        engine::Tween::CancelAll();
        engine::SceneManager::LoadScene(engine::SceneManager::activeSceneName());
    }).SetUseRealTime();
}

// --- Boats a challenge unlocked ---

void GuiControl::ShowUnlockedBoat() {
    ui::ChallengesListener* challenges = The::challengeListener.get();
    if (!challenges || !challenges->HasUnlockedShips()) return;
    if (Sound* s = The::sound.get()) Audio::PlayClip(s->challengeCompletedPopup, 1.0f);
    engine::Haptics::Notification(engine::HapticNotification::Success);

    MenuScreen* popup = chellangeCompletePopup.get();
    if (popup) {
        // Shut at once so the open below restarts its animation even when a boat is still showing.
        MenuScreen::Close(popup, true, false);
        popup->gameObject()->SetActive(false);
        MenuScreen::Open(popup, true);
    }
    EnableInteractivity();

    // The name is copied before the entry is removed at the end of the method. It has to outlive
    // the queue entry because CloseBoatPopup equips the boat by this name.
    currentlyUnlockedSkin = challenges->FrontUnlockedShip();
    if (GameObject* holder = challangeCompleteShipPos.get()) {
        // Starts from nothing so that the tween below can let the boat pop up to full size.
        holder->transform().setLocalScale(engine::Vector3::zero());
        engine::Tween::Scale(holder, engine::Vector3::one(), 0.4f)
            .SetDelay(0.1f)
            .SetEase(engine::Ease::OutBack)
            .SetUseRealTime();
        if (ui::ShopListener* shop = The::shop.get())
            shop->CreateShopObject(currentlyUnlockedSkin, holder, popup ? popup->canvasGroup().get() : nullptr);
    }
    // Removes just the boat now on show; the rest wait for the next ResetGame call.
    challenges->PopUnlockedShip();
}

void GuiControl::CloseBoatPopup(bool equipBoat) {
    if (equipBoat && !currentlyUnlockedSkin.empty()) {
        Var::selectedShipName = currentlyUnlockedSkin;
        GameLogic* logic = Logic();
        // The boat in the scene is changed at once only in the main menu. After a run just the
        // stored selection changes.
        if (logic && logic->gameState == GameState::MainMenu)
            if (PlayerControl* player = Player())
                if (ShipSkin* skin = logic->GetSkinByName(currentlyUnlockedSkin)) player->SetSkin(skin);
        Var::SaveData();
    }
    MenuScreen::Close("ChallengeCompletePopup", false, true);
}

// Continues wherever the popup or the mission screen interrupted the game, judged by the current
// state: back to the menu, on with the end of the run, or on with the reset.
void GuiControl::CloseChallengeCompletePopup(bool /*equipBoat*/) {
    MenuScreen::Close(missionScreen.get(), true, false);
    GameLogic* logic = Logic();
    if (!logic) return;
    switch (logic->gameState) {
        case GameState::MainMenu:
            MenuScreen::Open(mainScreen.get(), true);
            EnableInteractivity();
            break;
        case GameState::GameOver:
            // No delay this time, as the player has already waited. The step flags set earlier
            // make the call skip what has been shown and booked.
            GameOver(logic->gameOverType, 0.0f);
            break;
        case GameState::GameOverCoinsCollected:
            ResetGame();
            break;
        default:
            break;
    }
}
