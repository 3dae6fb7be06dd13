#include "core/RemoteTuning.h"

#include "core/Var.h"
#include "engine/core/Time.h"
#include "engine/platform/RemoteConfig.h"

namespace {

void Read(const char* key, int& field) {
    field = engine::RemoteConfig::GetInt(key, field);
}
void Read(const char* key, float& field) {
    field = engine::RemoteConfig::GetFloat(key, field);
}

}  // namespace

engine::Sequence Var::GetRemoteSettings(float startTime) {
    while (engine::RemoteConfig::GetSettingsCount() == 0 && engine::Time::time() - startTime < Timeout)
        co_await engine::NextFrame();

    // The order of the table the designers keep; each read defaults to the field's current value.
    Read("lucky_find_max_gems", maxSecondReward);
    Read("lucky_find_daily_gems", maxDailySecondCurrency);
    Read("free_upgrade_wait_time", maxUpgradeForAdNotifications);
    Read("rate_us_level", rateUsLevel);
    Read("lucky_find_extra_gems_chance", luckyFindExtraGemsChance);
    Read("settings_version", RemoteTuning::settingsVersion);
    Read("mystery_box_chance", mysteryBoxChance);
    Read("gems_for_ad", gemsForAd);
    Read("gems_for_time", gemsForTime);
    Read("gems_for_follow", gemsForFollow);
    Read("gems_for_ads_day_total", gemsForAdsDayMax);
    Read("interstitial_gain_0-20", interstitialGain0to20);
    Read("interstitial_gain_20-40", intersitialGain20to40);
    Read("interstitial_gain_40-60", interstitialGain40to60);
    Read("interstitial_gain_60-80", interstitialGain60to80);
    Read("interstitial_gain_80-100", interstitialGain80to100);
    Read("interstitial_gain_100", interstitialGain100);
    Read("interstitial_total", interstitialFrequency);
    Read("interstitial_rewarded_subtraction", interstitialRewardedReduction);
    Read("gameover_offer_a_chance", AdRule_adForGemsPercentage);
    Read("gameover_offer_c_chance", AdRule_tryBoatPercentage);
    Read("gameover_offer_d_chance", AdRule_gemsForSocialPercentage);
    Read("gameover_offer_e_chance", AdRule_boatsForGemsPercentage);
    Read("free_gems_wait_hours", freeGemsWaitTime);
    Read("interstitial_short_run_android", interstitialSmallGain);
    Read("interstitial_long_run_bonus_android", interstitialBigRaceBonus);
}
