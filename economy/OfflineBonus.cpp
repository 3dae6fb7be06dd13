/*
 * Pays coins for the time the player was away and keeps the count of days played in a row.
 * RecordSessionEnd stores the moment of leaving on pause or quit; on the first run of a session
 * AddOfflinePoints turns the gap since then into coins and opens the popup. ClosePopup, directly
 * or through the double button, starts CloseSequence, which moves the coins into Var::totalScore.
 * The flag `used` ties these together, so one popup pays once.
 */
#include "economy/OfflineBonus.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

#include "ads/AdsManagerInfo.h"
#include "core/GameLogic.h"
#include "core/The.h"
#include "core/Var.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/platform/KeyValueStore.h"
#include "ui/GuiControl.h"
#include "ui/MenuScreen.h"
#include "util/Math.h"

namespace {

using Brindle::Math::Math;

constexpr int64_t kTicksPerSecond = 10'000'000;
constexpr int64_t kUnixEpochInFileTimeSeconds = 11'644'473'600;  // 1601-01-01 to 1970-01-01

bool IsLeapYear(int y) {
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

std::string Amount(float coins) {
    return Math::GetNumberWithSuffix(coins, 1, false, Var::suffixSize, false);
}

}  // namespace

void OfflineBonus::Awake() {
    The::offlineBonus = this;
    The::streak.Register(*this);
}

void OfflineBonus::OnDestroy() {
    The::streak.Unregister(*this);
}

void OfflineBonus::Start() {
    // Once per launch, before anything can overwrite the moment the player left.
    if (Var::firstRunInSession) engine::StartSequence(this, OfferWhenLoaded());
}

engine::Sequence OfflineBonus::OfferWhenLoaded() {
    // The popup goes over whatever the start-up opened, once the loading screen is gone.
    co_await engine::NextFrame();
    while (The::guiControl && The::guiControl->loadingScreenEnabled)
        co_await engine::NextFrame();
    // The practice run has nothing to spend coins on yet; the moment stays for a later start.
    if (Var::tutorialCompleted) AddOfflinePoints();
}

// --- Daily streak ---

void OfflineBonus::SetDaysInARow() {
    const std::time_t now = GameLogic::clock();
    std::tm local{};
    if (!localtime_r(&now, &local)) {
        engine::Log::Warning("OfflineBonus: local clock unreadable; streak not updated");
        return;
    }
    // The start-up's day check has already moved lastDay to today; the streak compares with the
    // day of the previous start.
    if (GameLogic::lastDayBeforeStart >= 0) Var::lastDay = GameLogic::lastDayBeforeStart;
    const int d = local.tm_yday + 1;
    // The day is already counted, so neither the streak nor the save is touched.
    if (d == Var::lastDay) return;
    const int y = local.tm_year + 1900;
    engine::Log::Info("current year: ", Var::currentYear);
    if (y == Var::currentYear) {
        // From day 41, day 42 adds one and day 44 resets to 1. An earlier day, as after a clock
        // set back, leaves the streak alone but still becomes lastDay.
        if (d == Var::lastDay + 1)
            AddDayInARow();
        else if (d > Var::lastDay + 1)
            ResetDaysInARow();
    } else {
        // The streak crosses New Year only from the last day of one year to day 1 of the next: 365
        // in 2023 or 366 in 2024.
        const int lastOfYear = IsLeapYear(Var::currentYear) ? 366 : 365;
        if (d == 1 && Var::lastDay == lastOfYear && y == Var::currentYear + 1)
            AddDayInARow();
        else
            ResetDaysInARow();
    }
    Var::currentYear = y;
    Var::lastDay = d;
    // Today is counted: the same day must not count again if this runs twice.
    GameLogic::lastDayBeforeStart = d;
    // Called once the streak is up to date, since the callback decides by it which boats are
    // earned.
    if (checkPlaysDaysCompleteChallenges) checkPlaysDaysCompleteChallenges();
    engine::Log::Info("Current: ", d, "Days in a row: ", Var::daysInARow);
    Var::SaveData();
}

void OfflineBonus::AddDayInARow() {
    Var::daysInARow += 1;
}

void OfflineBonus::ResetDaysInARow() {
    Var::daysInARow = 1;
}

// --- Offline coins ---

int64_t OfflineBonus::FileTime(std::time_t t) {
    // Unix time 0 becomes 116444736000000000.
    return (static_cast<int64_t>(t) + kUnixEpochInFileTimeSeconds) * kTicksPerSecond;
}

std::optional<int64_t> OfflineBonus::StoredSessionTime() {
    const std::string text = engine::KeyValueStore::Shared().GetString(kLastSessionKey, "-1");
    int64_t ticks = 0;
    const char* end = text.data() + text.size();
    auto r = std::from_chars(text.data(), end, ticks);
    // The whole text must be a number: "12a" parses as 12 but stops before the end, so it is
    // rejected.
    if (r.ec != std::errc() || r.ptr != end) {
        engine::Log::Warning("OfflineBonus: \"", kLastSessionKey, "\" holds \"", text,
                             "\", which is no time stamp; no offline coins");
        return std::nullopt;
    }
    if (ticks == -1) return std::nullopt;
    return ticks;
}

void OfflineBonus::RecordSessionEnd() {
    engine::KeyValueStore& store = engine::KeyValueStore::Shared();
    store.SetString(kLastSessionKey, std::to_string(FileTime(GameLogic::clock())));
    store.Flush();
    Var::SaveData();
}

void OfflineBonus::AddOfflinePoints() {
    const std::optional<int64_t> stored = StoredSessionTime();
    if (!stored) return;
    const int64_t now = FileTime(GameLogic::clock());
    const int64_t secondsAway = (now - *stored) / kTicksPerSecond;
    // At 50 coins an hour, 3 hours away give 150 and 30 hours are capped at 24 and give 1200. A
    // stored moment in the future gives a negative amount, which opens no popup.
    const float hours = std::min(24.0f, static_cast<float>(secondsAway) / 3600.0f);
    const float coins = std::nearbyint(hours * Var::GetOfflineCoinAmount());
    pointsToGain_ = coins;
    if (coins > 0) {
        if (pointsGained) pointsGained->text = Amount(coins);
        if (doublePointsText) doublePointsText->text = Amount(2 * coins);
        // Arms the popup again; ClosePopup and the double button do nothing while this is true.
        used = false;
        ui::MenuScreen::Open(kScreenName, true);
        if (GuiControl* gui = The::guiControl.get()) gui->EnableInteractivity();
        // Moved only when coins are offered: the same absence is never paid twice, and a clock set
        // back keeps the true moment for when it is right again.
        engine::KeyValueStore& store = engine::KeyValueStore::Shared();
        store.SetString(kLastSessionKey, std::to_string(now));
        store.Flush();
    }
    // Doubling needs a rewarded video; without the host's advertising layer there is none to show.
    AdsManagerInfo* ads = AdsManagerInfo::Instance.get();
    if (doublePointsButton) doublePointsButton->interactable = coins > 0 && ads && ads->jo;
}

void OfflineBonus::ClosePopup() {
    if (used) return;
    GuiControl* gui = The::guiControl.get();
    if (gui) gui->ClickFeedback();
    // Set before the pay-out starts, so a second tap cannot start another one.
    used = true;
    if (doublePointsButton) doublePointsButton->interactable = false;
    if (gui) gui->Refresh();
    engine::StartSequence(this, CloseSequence());
}

engine::Sequence OfflineBonus::CloseSequence() {
    engine::Ref<GuiControl> gui = The::guiControl;
    if (gui) {
        engine::Vector3 from = coinPosition ? coinPosition->transform().position() : transform().position();
        engine::Ref<engine::GameObject> target;
        if (gui->primaryCurencyImage) target = gui->primaryCurencyImage->gameObject();
        // The shower is capped at 30 coins; the amount paid is not.
        const int shown = static_cast<int>(std::min(30.0f, pointsToGain_));
        engine::StartSequence(gui.get(),
                              gui->CoinFlyEffect(from, target, false, shown, CurrencyType::Primary));
    }
    const double start = Var::totalScore;
    const double goal = start + std::trunc(pointsToGain_);
    co_await engine::WaitForSecondsRealtime(1.0f);
    float t = 0.0f;
    while (t < 1.0f) {
        t = std::min(1.0f, t + engine::Time::unscaledDeltaTime() / 0.925f);
        // Computed from start and goal each frame instead of added up, so truncation does not
        // accumulate. With 1000 coins and a gain of 200, halfway gives 1100 while the popup still
        // shows 100.
        Var::totalScore = std::trunc(start + (goal - start) * t);
        if (pointsGained) pointsGained->text = Amount(std::trunc(pointsToGain_ * (1.0f - t)));
        if (gui) gui->Refresh();
        // The last step does not wait, so the exact goal is set in the same frame.
        if (t < 1.0f) co_await engine::NextFrame();
    }
    Var::totalScore = goal;
    ui::MenuScreen::Close(kScreenName, false, true);
}

void OfflineBonus::DoublePointsButton() {
    engine::Log::Info("Double: Started");
    if (used) return;
    AdsManagerInfo* ads = AdsManagerInfo::Instance.get();
    if (!ads || !ads->jo) return;
    engine::Ref<OfflineBonus> self(this);
    ads->PlayAdsVideo([self] {
        // Checked again because the popup may have been closed, or the component destroyed, while
        // the video played.
        if (self && !self->used) self->AddDoublePoints();
    });
}

void OfflineBonus::AddDoublePoints() {
    // Has to happen before ClosePopup, whose sequence takes its goal from this value: 150 becomes
    // 300.
    pointsToGain_ += std::trunc(pointsToGain_);
    ClosePopup();
}

// --- Background ---

void OfflineBonus::OnApplicationPause(bool paused) {
    if (paused) RecordSessionEnd();
}

void OfflineBonus::OnApplicationQuit() {
    // Only the first quit call records the time.
    if (recordedQuit_) return;
    recordedQuit_ = true;
    RecordSessionEnd();
}
