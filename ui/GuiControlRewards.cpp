// GuiControl: rewards beside the run's coins. Doubling the reward, the store's timed gems, gems for a
// video, and the revive popup.
//
// A reward that waits on the advertising layer raises the interaction blocker, and every outcome
// lowers it again: the reward, a refusal or error the host reports, or no answer within
// `rewardedVideoTimeout`. Where there is no advertising layer (the desktop) the offers show as
// unavailable and a press only lowers the blocker.

#include <algorithm>
#include <cmath>

#include "ads/AdsManagerInfo.h"
#include "core/GameLogic.h"
#include "core/The.h"
#include "core/Var.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/platform/Analytics.h"
#include "engine/ui/CanvasGroup.h"
#include "ui/Cheats.h"
#include "ui/EconomyListeners.h"
#include "ui/GuiControl.h"
#include "ui/MenuScreen.h"
#include "util/Math.h"

using engine::GameObject;
using engine::Ref;
using ui::MenuScreen;

namespace {

std::string Amount(double value) {
    return Brindle::Math::Math::GetNumberWithSuffix(value, 2, false, Var::suffixSize, false);
}

}  // namespace

// --- The advertising layer's answer ---

bool GuiControl::RewardedVideoAvailable() {
    const AdsManagerInfo* ads = AdsManagerInfo::Instance.get();
    return ads && ads->isOpen && ads->jo != nullptr;
}

// Each request has its own token, and the video's callback, the fail handler and the timeout all
// report through EndRewardRequest with it. The first to arrive settles the request; the others
// then carry an outdated token and change nothing.
void GuiControl::RequestRewardedVideo(std::function<void()> reward) {
    // A new request takes the place of one still waiting, as the bridge holds one pending reward.
    if (rewardToken_ != 0) EndRewardRequest(rewardToken_, false);
    AdsManagerInfo* ads = AdsManagerInfo::Instance.get();
    if (!ads || !RewardedVideoAvailable()) {
        engine::Log::Info("No advertising layer here: the video offer is not available");
        // No token is taken on this path, so EndRewardRequest will not run for it. The blocker the
        // caller raised is lowered here, and the reward is dropped uncalled.
        EnableInteractivity();
        return;
    }
    // If request 1 is replaced by request 2, the video of 1 can still call back with token 1; it
    // finds 2 in rewardToken_ and pays nothing.
    const uint64_t token = ++lastRewardToken_;
    rewardToken_ = token;
    pendingReward_ = std::move(reward);
    Ref<GuiControl> self(this);
    failHandler_ = ads->onRewardedFail.Add([self, token] {
        if (self) self->EndRewardRequest(token, false);
    });
    engine::StartSequence(this, RewardTimeout(token));
    // Started last, so that the token, reward, fail handler and timeout are in place even if the
    // answer comes during this call.
    ads->PlayAdsVideo([self, token] {
        if (self) self->EndRewardRequest(token, true);
    });
}

void GuiControl::EndRewardRequest(uint64_t token, bool rewarded) {
    if (token != rewardToken_) {
        if (rewarded) engine::Log::Info("A video answered after its offer had given up; nothing is paid");
        return;
    }
    // The request's state is cleared before the reward runs: a second answer for this token finds
    // 0 and stops, and a reward that itself requests a video does not get its new request wiped.
    rewardToken_ = 0;
    std::function<void()> reward = std::move(pendingReward_);
    pendingReward_ = nullptr;
    if (failHandler_ != 0)
        if (AdsManagerInfo* ads = AdsManagerInfo::Instance.get()) ads->onRewardedFail.Remove(failHandler_);
    failHandler_ = 0;
    EnableInteractivity();
    if (rewarded && reward) reward();
}

engine::Sequence GuiControl::RewardTimeout(uint64_t token) {
    // Counted only while the game runs in front of the player: a video covering the app pauses it,
    // and one long frame on the way back counts as no more than a short one.
    float waited = 0.0f;
    while (waited < rewardedVideoTimeout) {
        co_await engine::NextFrame();
        // Checked right after each wake-up, so a request settled or replaced in the meantime ends
        // this wait without the warning below.
        if (token != rewardToken_) co_return;
        if (!engine::Application::isPaused()) waited += std::min(engine::Time::unscaledDeltaTime(), 0.1f);
    }
    engine::Log::Warning("The advertising layer did not answer the video request; the offer gives up");
    EndRewardRequest(token, false);
}

// --- Doubling the reward ---

float GuiControl::GetDoubleScoreAmount() const {
    // The earnings-scaled base is the least a doubling gives. With a multiplier of 1, a score of
    // 20 gives max(50, 40) = 50 and a score of 30 gives 60. Rounding comes before doubling, so
    // 30.4 also gives 60, not 60.8.
    const float base = 50.0f * Var::GetEarningsMultiplier(Var::earningLevel);
    const float doubled = 2.0f * std::nearbyint(static_cast<float>(Var::score));
    return std::max(base, doubled);
}

void GuiControl::DoDoublePoints() {
    Var::totalScore += Var::score;
    Var::score = GetDoubleScoreAmount();
    engine::Analytics::CustomEvent("doubleUp_complete", {{"currency", "coins"}});
    CollectPoints(true);
    usedDouble = true;
}

void GuiControl::DoublePoints() {
    if (coinsCollected || !canCollectCoins) return;
    canCollectCoins = false;
    engine::Tween::DelayedCall(gameObject(), 1.0f, [this] { canCollectCoins = true; }).SetUseRealTime();
    if (Cheats::noAds) {
        DoDoublePoints();
        DisableInteractivity();
        return;
    }
    DisableInteractivity();
    RequestRewardedVideo([this] {
        // Checked again because the coins may have been collected while the video was pending;
        // doubling then would collect them a second time.
        if (!coinsCollected) DoDoublePoints();
    });
}

// --- Gems ---

void GuiControl::CountGemsUp(int gained) {
    // Starts after the flying gems have mostly arrived.
    engine::Tween::DelayedCall(gameObject(), 0.8f, [this, gained] {
        if (!secondaryCurrencyText) return;
        // Read when the delay ends, not when it was set, so gems added since are included. With a
        // total of 120 and 20 gained, the counter runs from 100 to 120.
        const float to = static_cast<float>(Var::secondCurrency);
        engine::Tween::Value(secondaryCurrencyText->gameObject(), to - static_cast<float>(gained), to, 1.2f,
                             [text = secondaryCurrencyText](float v) {
                                 if (text) text->text = Amount(v);
                             })
            .SetEase(engine::Ease::OutQuad)
            .SetUseRealTime();
    }).SetUseRealTime();
}

void GuiControl::GemsForTimeComplete() {
    ui::StoreListener* store = The::store.get();
    // The position has to be read before ClearCurrentOffer below. Without a store or a current
    // offer only the flying gems are skipped; the gems are still added and saved.
    const std::optional<engine::Vector3> offer = store ? store->CurrentOfferPosition() : std::nullopt;
    Ref<GameObject> gemCounter(SecondaryCurrencyImage ? SecondaryCurrencyImage->gameObject() : nullptr);
    if (offer) engine::StartSequence(this, CoinFlyEffect(*offer, gemCounter, false, 15, CurrencyType::Secondary));
    if (store) store->ClearCurrentOffer();
    Var::secondCurrency += Var::gemsForTime;
    CountGemsUp(Var::gemsForTime);
    if (store && storeMenu && storeMenu->isOpen()) store->RefreshStore();
    Var::SaveData();
}

void GuiControl::GemsForAds() {
    DisableInteractivity();
    if (Cheats::noAds) {
        GemsForAdsCallback();
        return;
    }
    RequestRewardedVideo([this] { GemsForAdsCallback(); });
}

// Runs once a video is rewarded, or straight from GemsForAds when noAds is set, so a refused video
// does not count toward gemsForAdsToday.
void GuiControl::GemsForAdsCallback() {
    ++Var::gemsForAdsToday;
    ui::StoreListener* store = The::store.get();
    Ref<GameObject> gemCounter(SecondaryCurrencyImage ? SecondaryCurrencyImage->gameObject() : nullptr);
    GameLogic* logic = The::gameLogic.get();
    const bool atResults = logic && (logic->gameState == GameState::GameOver ||
                                      logic->gameState == GameState::GameOverCoinsCollected);
    // At the results the run's coins are collected first and the gems fly from that screen;
    // elsewhere they start at the store's current offer, which is then cleared.
    if (atResults) {
        CollectPoints(false);
        const engine::Vector3 from =
            gameOverGemsForAdsGem ? gameOverGemsForAdsGem->transform().position() : transform().position();
        engine::StartSequence(this, CoinFlyEffect(from, gemCounter, false, 20, CurrencyType::Secondary));
    } else if (store) {
        if (const std::optional<engine::Vector3> offer = store->CurrentOfferPosition())
            engine::StartSequence(this, CoinFlyEffect(*offer, gemCounter, false, 20, CurrencyType::Secondary));
        store->ClearCurrentOffer();
    }
    Var::secondCurrency += Var::gemsForAd;
    CountGemsUp(Var::gemsForAd);
    if (store && storeMenu && storeMenu->isOpen()) store->RefreshStore();
    Var::SaveData();
    // Needed for the noAds path, which raised the blocker without making a request; after a video,
    // EndRewardRequest has already lowered it.
    EnableInteractivity();
}

// --- Revive ---

void GuiControl::ShowRevive() {
    reviveShown = true;
    // reviveID first names this one-second delay and later the countdown, so cancelling it stops
    // whichever of the two is running.
    reviveID = engine::Tween::DelayedCall(gameObject(), 1.0f, [this] {
                   MenuScreen::Open("RevivePopup", true);
                   EnableInteractivity();
                   auto fill = [bar = reviveBar, gradient = fuelGradient](float v) {
                       if (!bar) return;
                       bar->fillAmount = v;
                       bar->color = gradient.Evaluate(v);
                   };
                   // The bar drops fast and then slows: halfway through the 5 seconds OutQuad has
                   // covered 0.75 of the way, leaving the fill at 0.25. Letting it run out counts
                   // as declining.
                   reviveID = engine::Tween::Value(gameObject(), 1.0f, 0.0f, 5.0f, fill)
                                  .SetEase(engine::Ease::OutQuad)
                                  .SetUseRealTime()
                                  .SetOnComplete([this] { CancelRevive(); });
               }).SetUseRealTime();
}

void GuiControl::DoRevive() {
    if (followPopup) {
        if (auto* group = followPopup->GetComponent<engine::CanvasGroup>()) group->alpha = 0.0f;
        if (auto* image = followPopup->GetComponent<engine::Image>()) image->color = engine::Color::white();
    }
    if (GameLogic* logic = The::gameLogic.get()) logic->gameState = GameState::Gameplay;
    MenuScreen::Close("RevivePopup", false, true);
    // Without this the countdown would run out during play, and CancelRevive would bring up the
    // game over.
    engine::Tween::Cancel(reviveID);
}

void GuiControl::CancelRevive() {
    MenuScreen::Close("RevivePopup", false, true);
    engine::Tween::Cancel(reviveID);
    // The wait leaves the popup time to finish closing, which takes 0.24 seconds by default.
    // gameOverType is read after the wait, not when the revive is declined.
    engine::Tween::DelayedCall(gameObject(), 0.5f, [this] {
        GameLogic* logic = The::gameLogic.get();
        ShowGameOver(logic ? logic->gameOverType : GameOverType::None, true);
    }).SetUseRealTime();
}
