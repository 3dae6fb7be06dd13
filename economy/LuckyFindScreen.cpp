/*
 * Picks the reward of a found box, shows it, and on collecting books it and counts it up before
 * the game-over flow goes on. Open calls SetReward, which leaves the result in rewardType_ and
 * reward_; Collect reads both, so the screen has to be opened first. Collect adds the reward to
 * the balance and saves, while the CoinFlyEffect sequence it starts only displays the gain, closes
 * the screen and calls continueGameOver. openingBox_ and collecting_ let the first tap through and
 * drop repeated ones.
 */
#include "economy/LuckyFindScreen.h"

#include <algorithm>
#include <cmath>

#include "audio/Audio.h"
#include "audio/Sound.h"
#include "core/GameLogic.h"
#include "core/The.h"
#include "core/Var.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/platform/Analytics.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/SpriteAtlas.h"
#include "text/Lang.h"
#include "ui/CurrencyParticle.h"
#include "ui/GuiControl.h"
#include "util/Math.h"

using engine::Ref;

namespace {

const std::string& Word(const char* key) { return Lang::Instance().getWord(key); }

const char* CurrencyName(RewardType t) { return t == RewardType::secondCurrency ? "gems" : "coins"; }

}  // namespace

LuckyFindScreen::LuckyFindScreen() = default;
LuckyFindScreen::~LuckyFindScreen() = default;

void LuckyFindScreen::Awake() {
    MenuScreen::Awake();
    The::luckyFindScreen = this;
    The::luckyFind.Register(*this);
    if (restCon) restCon->text = Word("COLLECT");
    if (tutTxt) tutTxt->text = Word("TAP TO OPEN");
}

void LuckyFindScreen::OnDestroy() {
    // Undoes the registration made in Awake.
    The::luckyFind.Unregister(*this);
}

void LuckyFindScreen::Open(bool useAnimation, bool setPreviousMenu) {
    // Also here: the scene fills the labels after the screen has woken.
    if (restCon) restCon->text = Word("COLLECT");
    if (tutTxt) tutTxt->text = Word("TAP TO OPEN");
    if (boxLayer) {
        boxLayer->alpha = 1.0f;
        boxLayer->gameObject()->SetActive(true);
    }
    MenuScreen::Open(useAnimation, setPreviousMenu);
    if (doubleBtn) doubleBtn->SetActive(false);
    GuiControl* gui = The::guiControl.get();
    if (gui) {
        gui->UnhideCurrency();
        gui->RefreshCurrency();
    }
    // Draws the reward anew on each Open, so both amount labels and the icons are set before the
    // box is tapped.
    SetReward();
    if (gui) {
        gui->HideProgressBar();
        gui->HideCurrency();
    }
}

// Brings back the progress bar that Open hid.
void LuckyFindScreen::Close(bool useAnimation) {
    MenuScreen::Close(useAnimation);
    if (GuiControl* gui = The::guiControl.get()) gui->UnhideProgressBar();
}

void LuckyFindScreen::SetReward() {
    const int n = Var::luckyFindCountTotal;
    // The count is 1-based: the first find takes index 0. A count of 0, or one past the end of the
    // list, goes to the random draw.
    if (n >= 1 && n <= static_cast<int>(startingRewards.size())) {
        const LuckyFindReward& fixed = startingRewards[static_cast<size_t>(n - 1)];
        rewardType_ = fixed.type;
        reward_ = fixed.amount;
    } else {
        const float R = static_cast<float>(Var::secondCurrencyRecievedDaily);
        const float MIN = Var::minSecondReward;
        const float MAX = static_cast<float>(Var::maxSecondReward);
        const float DAY = static_cast<float>(Var::maxDailySecondCurrency);
        // Gems need room under the daily limit and a coin toss. With MIN + R exactly equal to DAY,
        // or after a lost toss, neither gem branch applies and the find pays coins.
        if (MIN + R < DAY && engine::Random::value() > 0.5f) {
            rewardType_ = RewardType::secondCurrency;
            const float r = std::nearbyint(engine::Random::Range(MIN, MAX));
            // Rounds down to whole tens: a draw of 37 gives 3.7, then 3, then 30 gems.
            reward_ = 10 * static_cast<int>(std::floor(std::min(DAY - R, r / 10.0f)));
        } else if (MIN + R > DAY && engine::Random::value() * 100.0f < static_cast<float>(Var::luckyFindExtraGemsChance)) {
            rewardType_ = RewardType::secondCurrency;
            const int k = engine::Random::Range(5, 10);
            // Integer division steps the amount in fives, so a k from 5 to 9 pays 5 gems.
            reward_ = 5 * (k / 5);
        } else {
            rewardType_ = RewardType::coins;
            const float c = engine::Random::Range(minCoinReward, maxCoinReward);
            // The multiplier comes before the rounding, so the payout stays a multiple of ten: 137
            // coins at 1.5 make 205.5 and pay 200.
            reward_ = 10 * static_cast<int>(std::floor(c * Var::GetEarningsMultiplier(Var::earningLevel) / 10.0f));
        }
        engine::Analytics::CustomEvent("doubleUp_shown", {{"currency", CurrencyName(rewardType_)}});
    }
    if (rewardType_ == RewardType::secondCurrency) {
        SetIcons(false);
        // Counted when the reward is set, not when it is collected. Gems from the fixed list use
        // up the daily allowance too.
        Var::secondCurrencyRecievedDaily += reward_;
    } else {
        SetIcons(true);
    }
    using Brindle::Math::Math;
    if (valueText) valueText->text = Math::GetNumberWithSuffix(reward_, 1, false, Var::suffixSize, false);
    if (doubleValueText)
        doubleValueText->text = Word("GET") + " " + Math::GetNumberWithSuffix(2 * reward_, 1, false, Var::suffixSize, false);
}

void LuckyFindScreen::SetIcons(bool isCoins) {
    GuiControl* gui = The::guiControl.get();
    const engine::Sprite* sprite = gui ? (isCoins ? gui->activeCoinSprite : gui->activeGemSprite) : nullptr;
    // Fallback for when there is no interface, or it has no sprite for this currency.
    if (!sprite) sprite = engine::SpriteAtlas::Get().Find(isCoins ? "coin" : "gem");
    for (auto& icon : currencyIcons)
        if (icon) icon->sprite = sprite;
}

void LuckyFindScreen::OpenBox() {
    if (openingBox_) return;
    openingBox_ = true;
    if (anim) anim->SetTrigger("OpenBox");
    // Without a rewarded video to earn it, the double offer shows greyed out once the reward is seen.
    if (doubleBtn) {
        doubleBtn->SetActive(true);
        if (auto* button = doubleBtn->GetComponent<engine::Selectable>()) button->interactable = false;
    }
    // The interface goes in as a parameter, not a capture: a parameter is copied into the
    // coroutine and outlives the wait, while captures would die with the temporary lambda.
    Ref<GuiControl> gui = The::guiControl;
    engine::StartSequence(this, [](Ref<GuiControl> gui) -> engine::Sequence {
        co_await engine::WaitForSecondsRealtime(1.5f);
        if (gui) gui->UnhideCurrency();
    }(gui));
}

void LuckyFindScreen::Collect() {
    // Set at the first call, so a second tap during the count-up cannot book the reward twice.
    if (collecting_) return;
    collecting_ = true;
    GuiControl* gui = The::guiControl.get();
    const engine::Vector3 origin = currencyHolder ? currencyHolder->transform().position() : transform().position();
    if (rewardType_ == RewardType::secondCurrency) {
        Ref<engine::Text> text = gui ? gui->secondaryCurrencyText : Ref<engine::Text>();
        Ref<engine::GameObject> target(gui && gui->SecondaryCurrencyImage ? gui->SecondaryCurrencyImage->gameObject() : nullptr);
        // Started before the balance changes, because the sequence takes the old balance by value
        // as the start of its count. With 100 gems and a reward of 20 it counts from 100 to 120.
        engine::StartSequence(this, CoinFlyEffect(origin, Var::secondCurrency, reward_, text, target, CurrencyType::Secondary));
        Var::secondCurrency += reward_;
    } else {
        Ref<engine::Text> text = gui ? gui->primaryCurrencyText : Ref<engine::Text>();
        Ref<engine::GameObject> target(gui && gui->primaryCurencyImage ? gui->primaryCurencyImage->gameObject() : nullptr);
        // The coin count starts from the total without the run's score, in whole coins: 530.6 less
        // 30.2 starts at 500.
        engine::StartSequence(this, CoinFlyEffect(origin, std::floor(Var::totalScore - Var::score), reward_, text, target,
                                                  CurrencyType::Primary));
        Var::totalScore += reward_;
    }
    // The reward is booked now; the count-up is only a display. Saved so that leaving the app
    // before the results does not lose it.
    Var::SaveData();
}

void LuckyFindScreen::CollectDoubleConfirmed() {
    if (collecting_) return;
    // Doubled behind the guard and before Collect, which books and shows whatever reward_ holds.
    // The result matches the doubled amount SetReward put on the label.
    reward_ *= 2;
    engine::Analytics::CustomEvent("doubleUp_complete", {{"currency", CurrencyName(rewardType_)}});
    Collect();
}

engine::Sequence LuckyFindScreen::CoinFlyEffect(engine::Vector3 origin, double current, int toAdd,
                                                Ref<engine::Text> currencyText, Ref<engine::GameObject> target,
                                                CurrencyType type) {
    if (Sound* s = The::sound.get()) Audio::PlayClip(s->coinExplosion, 1.0f);
    // One icon per unit up to 20; larger rewards still throw 20.
    if (GuiControl* gui = The::guiControl.get()) gui->ThrowCurrencyParticles(origin, target.get(), type, std::min(toAdd, 20));
    co_await engine::WaitForSecondsRealtime(1.0f);
    float t = 0.0f;
    while (t < 1.0f) {
        // t gains 2 per second, so the count-up lasts about half a second.
        t += 2.0f * engine::Time::deltaTime();
        // t may overshoot on the last frame. Capping it at 1 makes the count end exactly on
        // current + toAdd.
        const double shown = std::nearbyint(current + toAdd * static_cast<double>(std::min(t, 1.0f)));
        if (currencyText)
            currencyText->text = Brindle::Math::Math::GetNumberWithSuffix(shown, 2, false, Var::suffixSize, false);
        co_await engine::NextFrame();
    }
    co_await engine::WaitForSecondsRealtime(0.25f);
    // The screen closes before the game-over flow goes on. An unset callback ends the sequence
    // here.
    Close(false);
    if (continueGameOver) continueGameOver();
}
