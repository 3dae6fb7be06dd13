// The once-per-launch remote tuning sequence: how long it waits (game time), and which Var field
// each key sets, against a configuration served from 127.0.0.1.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <mutex>
#include <variant>

#include "core/RemoteTuning.h"
#include "core/Var.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/RemoteConfig.h"
#include "engine/sequence/Sequence.h"
#include "tests/engine/platform/LocalHttpServer.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/ScratchDataFolder.h"

using namespace engine;
using testing_support::LocalHttpServer;
using testing_support::PumpFramesUntil;

namespace {

struct Owner : Component {};

struct Key {
    const char* name;
    std::variant<int*, float*> field;
};
// Written out here on purpose (not taken from the code under test), so a misspelt key fails.
const Key kKeys[] = {
    {"lucky_find_max_gems", &Var::maxSecondReward},
    {"lucky_find_daily_gems", &Var::maxDailySecondCurrency},
    {"free_upgrade_wait_time", &Var::maxUpgradeForAdNotifications},
    {"rate_us_level", &Var::rateUsLevel},
    {"lucky_find_extra_gems_chance", &Var::luckyFindExtraGemsChance},
    {"settings_version", &RemoteTuning::settingsVersion},
    {"mystery_box_chance", &Var::mysteryBoxChance},
    {"gems_for_ad", &Var::gemsForAd},
    {"gems_for_time", &Var::gemsForTime},
    {"gems_for_follow", &Var::gemsForFollow},
    {"gems_for_ads_day_total", &Var::gemsForAdsDayMax},
    {"interstitial_gain_0-20", &Var::interstitialGain0to20},
    {"interstitial_gain_20-40", &Var::intersitialGain20to40},
    {"interstitial_gain_40-60", &Var::interstitialGain40to60},
    {"interstitial_gain_60-80", &Var::interstitialGain60to80},
    {"interstitial_gain_80-100", &Var::interstitialGain80to100},
    {"interstitial_gain_100", &Var::interstitialGain100},
    {"interstitial_total", &Var::interstitialFrequency},
    {"interstitial_rewarded_subtraction", &Var::interstitialRewardedReduction},
    {"gameover_offer_a_chance", &Var::AdRule_adForGemsPercentage},
    {"gameover_offer_c_chance", &Var::AdRule_tryBoatPercentage},
    {"gameover_offer_d_chance", &Var::AdRule_gemsForSocialPercentage},
    {"gameover_offer_e_chance", &Var::AdRule_boatsForGemsPercentage},
    {"free_gems_wait_hours", &Var::freeGemsWaitTime},
    {"interstitial_short_run_android", &Var::interstitialSmallGain},
    {"interstitial_long_run_bonus_android", &Var::interstitialBigRaceBonus},
};

double Value(const Key& k) {
    return std::visit([](auto* p) { return static_cast<double>(*p); }, k.field);
}

class RemoteTuningTest : public testing_support::EngineTest {
  protected:
    LocalHttpServer server;
    std::mutex mutex;
    std::string reply;
    std::vector<double> saved;
    // Each case its own folder: a late background write of one cannot land in the next.
    testing_support::ScratchDataFolder dataFolder{
        "rt-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name())};
    Owner* owner = nullptr;

    void SetUp() override {
        EngineTest::SetUp();
        for (const Key& k : kKeys)
            saved.push_back(Value(k));
        RemoteConfig::ResetForTests();
        server.server().Get("/config", [this](const httplib::Request&, httplib::Response& res) {
            std::lock_guard<std::mutex> lock(mutex);
            res.set_content(reply, "application/json");
        });
        ASSERT_TRUE(server.Start());
        owner = GameObject::Create("GameLogic")->AddComponent<Owner>();
    }
    void TearDown() override {
        for (size_t i = 0; i < std::size(kKeys); ++i)
            std::visit(
                [v = saved[i]](auto* p) { *p = static_cast<std::remove_reference_t<decltype(*p)>>(v); },
                kKeys[i].field);
        server.Stop();
        RemoteConfig::ResetForTests();
        EngineTest::TearDown();
    }
    void Serve(std::string text) {
        std::lock_guard<std::mutex> lock(mutex);
        reply = std::move(text);
    }
    void FetchNow(std::string text) {
        Serve(std::move(text));
        RemoteConfig::Fetch(server.Url("/config"), 2.0f);
        ASSERT_TRUE(PumpFramesUntil([] { return !RemoteConfig::fetching(); }));
    }
    SequenceHandle StartTuning() { return StartSequence(owner, Var::GetRemoteSettings(Time::time())); }
};

TEST_F(RemoteTuningTest, OnlyTheKeysPresentChangeTheirFields) {
    FetchNow(R"({"gems_for_ad": 30})");
    SequenceHandle h = StartTuning();
    EXPECT_FALSE(h.running()) << "a configuration known at the start applies at once";
    for (size_t i = 0; i < std::size(kKeys); ++i) {
        if (std::string(kKeys[i].name) == "gems_for_ad")
            EXPECT_EQ(Var::gemsForAd, 30);
        else
            EXPECT_EQ(Value(kKeys[i]), saved[i]) << kKeys[i].name;
    }
}

TEST_F(RemoteTuningTest, EveryKeySetsItsOwnField) {
    nlohmann::json config = nlohmann::json::object();
    for (size_t i = 0; i < std::size(kKeys); ++i) {
        bool isFloat = std::holds_alternative<float*>(kKeys[i].field);
        config[kKeys[i].name] = isFloat ? 0.25 + static_cast<double>(i) : 100.0 + static_cast<double>(i);
    }
    FetchNow(config.dump());
    StartTuning();
    for (size_t i = 0; i < std::size(kKeys); ++i) {
        bool isFloat = std::holds_alternative<float*>(kKeys[i].field);
        EXPECT_DOUBLE_EQ(Value(kKeys[i]),
                         isFloat ? 0.25 + static_cast<double>(i) : 100.0 + static_cast<double>(i))
            << kKeys[i].name;
    }
}

TEST_F(RemoteTuningTest, ValuesThatDoNotFitLeaveTheirFields) {
    FetchNow(R"({"gems_for_ad": "30", "rate_us_level": 2.5, "mystery_box_chance": 1e12,
                 "free_gems_wait_hours": 1e39, "gameover_offer_a_chance": 0.9, "gems_for_time": true})");
    StartTuning();
    EXPECT_EQ(Var::gemsForAd, 20);
    EXPECT_EQ(Var::rateUsLevel, 1);
    EXPECT_EQ(Var::mysteryBoxChance, 50);
    EXPECT_FLOAT_EQ(Var::freeGemsWaitTime, 4.0f);
    EXPECT_EQ(Var::gemsForTime, 5);
    EXPECT_FLOAT_EQ(Var::AdRule_adForGemsPercentage, 0.9f);
}

TEST_F(RemoteTuningTest, WithoutAConfigurationItGivesUpAfterEightSecondsOfGameTime) {
    RemoteConfig::Fetch("");  // no service
    Time::setTimeScale(0.5f);
    SequenceHandle h = StartTuning();
    Simulate(15.5f);  // 7.75 s of game time
    EXPECT_TRUE(h.running()) << "the wait counts game time, not real time";
    Simulate(1.0f);
    EXPECT_FALSE(h.running());
    for (size_t i = 0; i < std::size(kKeys); ++i)
        EXPECT_EQ(Value(kKeys[i]), saved[i]) << kKeys[i].name;
}

TEST_F(RemoteTuningTest, AConfigurationArrivingDuringTheWaitIsApplied) {
    Serve(R"({"gems_for_follow": 12})");
    SequenceHandle h = StartTuning();
    Step(3);
    EXPECT_TRUE(h.running());
    RemoteConfig::Fetch(server.Url("/config"), 2.0f);
    ASSERT_TRUE(PumpFramesUntil([&] { return !h.running(); }));
    EXPECT_LT(Time::time(), 8.0f);
    EXPECT_EQ(Var::gemsForFollow, 12);
}

}  // namespace
