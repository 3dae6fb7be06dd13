#include "core/RemoteTuning.h"

#include <algorithm>
#include <variant>
#include <vector>

#include "core/Var.h"
#include "engine/core/Time.h"
#include "engine/platform/RemoteConfig.h"

namespace {

// Every key the designers may tune, in the order of their sheet, with the field it sets and the
// range a value is brought into. A value outside its range is taken at the nearest end, so a typo
// on the server (a chance of -2147483648, a wait of 3.4e38 hours) cannot reach the economy.
struct Tunable {
    const char* key;
    std::variant<int*, float*> field;
    double min, max;
};
const Tunable kTunables[] = {
    {"lucky_find_max_gems", &Var::maxSecondReward, 0, 1000},
    {"lucky_find_daily_gems", &Var::maxDailySecondCurrency, 0, 10000},
    {"free_upgrade_wait_time", &Var::maxUpgradeForAdNotifications, 0, 1000},
    {"rate_us_level", &Var::rateUsLevel, 0, Var::kMaxLevel},
    {"lucky_find_extra_gems_chance", &Var::luckyFindExtraGemsChance, 0, 100},  // percent
    {"settings_version", &RemoteTuning::settingsVersion, 0, 1e9},
    {"mystery_box_chance", &Var::mysteryBoxChance, 0, 100},  // percent
    {"gems_for_ad", &Var::gemsForAd, 0, 1000},
    {"gems_for_time", &Var::gemsForTime, 0, 1000},
    {"gems_for_follow", &Var::gemsForFollow, 0, 1000},
    {"gems_for_ads_day_total", &Var::gemsForAdsDayMax, 0, 100},  // videos a day
    {"interstitial_gain_0-20", &Var::interstitialGain0to20, 0, 100},
    {"interstitial_gain_20-40", &Var::intersitialGain20to40, 0, 100},
    {"interstitial_gain_40-60", &Var::interstitialGain40to60, 0, 100},
    {"interstitial_gain_60-80", &Var::interstitialGain60to80, 0, 100},
    {"interstitial_gain_80-100", &Var::interstitialGain80to100, 0, 100},
    {"interstitial_gain_100", &Var::interstitialGain100, 0, 100},
    {"interstitial_total", &Var::interstitialFrequency, 0, 1000},
    {"interstitial_rewarded_subtraction", &Var::interstitialRewardedReduction, 0, 100},
    {"gameover_offer_a_chance", &Var::AdRule_adForGemsPercentage, 0, 1},  // fractions of 1
    {"gameover_offer_c_chance", &Var::AdRule_tryBoatPercentage, 0, 1},
    {"gameover_offer_d_chance", &Var::AdRule_gemsForSocialPercentage, 0, 1},
    {"gameover_offer_e_chance", &Var::AdRule_boatsForGemsPercentage, 0, 1},
    {"free_gems_wait_hours", &Var::freeGemsWaitTime, 0.25, 168},  // a quarter hour to a week
    {"interstitial_short_run_android", &Var::interstitialSmallGain, 0, 100},
    {"interstitial_long_run_bonus_android", &Var::interstitialBigRaceBonus, 0, 100},
    {"offline_coins_per_hour", &Var::offlineCoinsPerHour, 0, 1e6},  // per offline-earnings level
};

// The remote configuration already clamps with the rules; this keeps the fields in range even when
// it runs without them.
void Read(const Tunable& t, int& field) {
    int v = engine::RemoteConfig::GetInt(t.key, field);
    field = std::clamp(v, static_cast<int>(t.min), static_cast<int>(t.max));
}
void Read(const Tunable& t, float& field) {
    float v = engine::RemoteConfig::GetFloat(t.key, field);
    field = std::clamp(v, static_cast<float>(t.min), static_cast<float>(t.max));
}

}  // namespace

void RemoteTuning::InstallRules() {
    std::vector<engine::RemoteConfig::Rule> rules;
    for (const Tunable& t : kTunables)
        rules.push_back({t.key, std::holds_alternative<int*>(t.field), t.min, t.max});
    engine::RemoteConfig::SetRules(std::move(rules));
}

engine::Sequence Var::GetRemoteSettings(float startTime) {
    while (engine::RemoteConfig::GetSettingsCount() == 0 && engine::Time::time() - startTime < Timeout)
        co_await engine::NextFrame();

    // Each read defaults to the field's current value, so an absent key leaves it as it is.
    for (const Tunable& t : kTunables)
        std::visit([&](auto* field) { Read(t, *field); }, t.field);
}
