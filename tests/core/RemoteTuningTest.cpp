// The once-per-launch remote tuning sequence: how long it waits (game time), and which Var field
// each key sets, against a configuration served from 127.0.0.1.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <mutex>
#include <string>
#include <variant>
#include <vector>

#include "core/RemoteTuning.h"
#include "core/Var.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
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

// An empty component, there because StartSequence needs an owner to run the sequence on.
struct Owner : Component {};

// Pairs a configuration key with the static field it must set. Which pointer the variant holds
// also tells the tests whether to send a whole number or a fraction, and which upper bound to
// expect.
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

// Reads either kind of field as a double, which holds int and float values exactly, so a saved
// value can later be cast back without loss.
double Value(const Key& k) {
    return std::visit([](auto* p) { return static_cast<double>(*p); }, k.field);
}

// Runs the real path from end to end: Serve sets the reply, FetchNow downloads it into
// RemoteConfig, and StartTuning or Tune runs the sequence that copies the values into the fields.
// The fields are static and outlive a case, so SetUp records them and TearDown puts them back.
class RemoteTuningTest : public testing_support::EngineTest {
  protected:
    LocalHttpServer server;
    // Guards reply, which the test writes on its own thread while the HTTP handler reads it on a
    // server thread.
    std::mutex mutex;
    std::string reply;
    // Parallel to kKeys: saved[i] is the value kKeys[i].field had before the case began.
    std::vector<double> saved;
    // Each case its own folder: a late background write of one cannot land in the next.
    testing_support::ScratchDataFolder dataFolder{
        "rt-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name())};
    Owner* owner = nullptr;

    void SetUp() override {
        EngineTest::SetUp();
        for (const Key& k : kKeys)
            saved.push_back(Value(k));
        // The reset comes first because it drops the installed rules as well as the values; rules
        // installed before it would be lost.
        RemoteConfig::ResetForTests();
        RemoteTuning::InstallRules();
        server.server().Get("/config", [this](const httplib::Request&, httplib::Response& res) {
            std::lock_guard<std::mutex> lock(mutex);
            res.set_content(reply, "application/json");
        });
        ASSERT_TRUE(server.Start());
        owner = GameObject::Create("GameLogic")->AddComponent<Owner>();
    }
    void TearDown() override {
        // Later cases compare with literal defaults, such as 20 for gemsForAd, so a value left
        // behind here would make them fail.
        RestoreFields();
        server.Stop();
        RemoteConfig::ResetForTests();
        EngineTest::TearDown();
    }
    void Serve(std::string text) {
        std::lock_guard<std::mutex> lock(mutex);
        reply = std::move(text);
    }
    // The reply is in place before the request goes out, and frames are pumped until the fetch
    // ends. A failed ASSERT in here leaves only this helper, so the calling test carries on and
    // fails at its own checks.
    void FetchNow(std::string text) {
        Serve(std::move(text));
        RemoteConfig::Fetch(server.Url("/config"), 2.0f);
        ASSERT_TRUE(PumpFramesUntil([] { return !RemoteConfig::fetching(); }));
    }
    // The current game time is passed in as the start of the wait. With a configuration already
    // known, the sequence has finished by the time this returns.
    SequenceHandle StartTuning() { return StartSequence(owner, Var::GetRemoteSettings(Time::time())); }
    // Runs the sequence to its end (at most its 8 s of game time).
    void Tune() {
        SequenceHandle h = StartTuning();
        ASSERT_TRUE(PumpFramesUntil([&] { return !h.running(); }, 10.0));
    }
    // A later launch: values and rules of this one are gone, the data folder (and its cache) stays.
    static void NewLaunch() {
        RemoteConfig::ResetForTests();
        RemoteTuning::InstallRules();
    }
    // Also called in the middle of a test, to put the fields back to what a fresh process would
    // hold, so that a value seen afterwards must have been applied again. The double is cast to
    // the type the pointer refers to.
    void RestoreFields() {
        for (size_t i = 0; i < std::size(kKeys); ++i)
            std::visit(
                [v = saved[i]](auto* p) { *p = static_cast<std::remove_reference_t<decltype(*p)>>(v); },
                kKeys[i].field);
    }
};

// Counts warning lines while it lives.
struct Warnings {
    std::vector<std::string> lines;
    // The callback captures this and appends to lines, so lines is declared first and the
    // destructor has to unsubscribe. Levels above Warning are counted too.
    int id = Log::Subscribe([this](LogLevel l, const std::string& line) {
        if (l >= LogLevel::Warning) lines.push_back(line);
    });
    ~Warnings() { Log::Unsubscribe(id); }
    // Searches for the key with its quotes, because one key can begin another: a bare gems_for_ad
    // would also match a line about gems_for_ads_day_total.
    int Naming(const std::string& key) const {
        return static_cast<int>(std::count_if(lines.begin(), lines.end(), [&](const std::string& l) {
            return l.find("\"" + key + "\"") != std::string::npos;
        }));
    }
};

TEST_F(RemoteTuningTest, OnlyTheKeysPresentChangeTheirFields) {
    FetchNow(R"({"gems_for_ad": 30})");
    SequenceHandle h = StartTuning();
    EXPECT_FALSE(h.running()) << "a configuration known at the start applies at once";
    // Goes through the whole table, so a key that is absent from the reply but still writes a zero
    // or a default is caught.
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
        // Values differ by index, so two swapped fields of the same type show up. gems_for_ad at
        // index 7 gets 8, and gameover_offer_a_chance at index 19 gets 0.69. Floats stay between
        // 0.5 and 0.75, inside the 0 to 1 range of a chance, so clamping does not disturb the
        // comparison.
        config[kKeys[i].name] = isFloat ? 0.5 + 0.01 * static_cast<double>(i) : 1.0 + static_cast<double>(i);
    }
    FetchNow(config.dump());
    StartTuning();
    for (size_t i = 0; i < std::size(kKeys); ++i) {
        bool isFloat = std::holds_alternative<float*>(kKeys[i].field);
        EXPECT_FLOAT_EQ(static_cast<float>(Value(kKeys[i])),
                        isFloat ? 0.5f + 0.01f * static_cast<float>(i) : 1.0f + static_cast<float>(i))
            << kKeys[i].name;
    }
}

TEST_F(RemoteTuningTest, ValuesOfTheWrongKindLeaveTheirFields) {
    // One entry each of text, a fraction for a whole-number field, a boolean and null, beside one
    // good value. The 0.9 must still arrive: a refused entry does not take the rest of the reply
    // with it.
    FetchNow(R"({"gems_for_ad": "30", "rate_us_level": 2.5, "gameover_offer_a_chance": 0.9,
                 "gems_for_time": true, "gems_for_follow": null})");
    StartTuning();
    EXPECT_EQ(Var::gemsForAd, 20);
    EXPECT_EQ(Var::rateUsLevel, 1);
    EXPECT_EQ(Var::gemsForTime, 5);
    EXPECT_EQ(Var::gemsForFollow, 10);
    EXPECT_FLOAT_EQ(Var::AdRule_adForGemsPercentage, 0.9f);
}

// Clamping happens while the reply is fetched, so the warnings belong to the fetch and not to the
// later runs of the sequence. The values sent include some too large for the field's type: 1e12
// does not fit an int and 1e39 does not fit a float, so the range has to be applied before
// narrowing.
TEST_F(RemoteTuningTest, OutOfRangeValuesAreClampedWithOneLineEachOncePerLaunch) {
    struct Case {
        const char* key;
        double sent, want;
    };
    const Case cases[] = {
        {"mystery_box_chance", -2147483648.0, 0},
        {"free_gems_wait_hours", 3.4e38, 168},
        {"gems_for_ad", 1e12, 1000},
        {"lucky_find_extra_gems_chance", 101, 100},
        {"gameover_offer_c_chance", -0.5, 0},
        {"gameover_offer_e_chance", 1e39, 1},
        {"rate_us_level", 7, 7},  // inside its range: taken as it is
    };
    nlohmann::json reply = nlohmann::json::object();
    // The values are doubles, so 7 travels as 7.0. A whole number written with a decimal point is
    // accepted for an int field, unlike the 2.5 in the case above.
    for (const Case& c : cases)
        reply[c.key] = c.sent;
    Warnings fetched;
    FetchNow(reply.dump());
    for (const Case& c : cases)
        EXPECT_EQ(fetched.Naming(c.key), c.sent == c.want ? 0 : 1) << c.key;
    // Six of the seven cases are clamped. Checking the total as well rules out a warning that
    // names no key from the table.
    EXPECT_EQ(fetched.lines.size(), std::size(cases) - 1) << "one line per clamped key";

    Warnings races;
    for (int race = 0; race < 3; ++race)  // the game reads its settings at every scene load
        Tune();
    // front() is evaluated only when the expectation fails, which is when lines has an entry.
    EXPECT_TRUE(races.lines.empty()) << races.lines.front();
    for (const Case& c : cases) {
        auto k = std::find_if(std::begin(kKeys), std::end(kKeys),
                              [&](const Key& key) { return std::string(key.name) == c.key; });
        ASSERT_NE(k, std::end(kKeys));
        EXPECT_FLOAT_EQ(static_cast<float>(Value(*k)), static_cast<float>(c.want)) << c.key;
    }
}

// Whatever a server sends, each field ends inside a range that play can live with.
TEST_F(RemoteTuningTest, NoKeyTakesAnExtremeValue) {
    // 1e300 and its negative overflow both field types, while the other two are the limits of int:
    // they convert without trouble and still have to be pulled into range.
    for (double extreme : {1e300, -1e300, 2147483647.0, -2147483648.0}) {
        nlohmann::json reply = nlohmann::json::object();
        for (const Key& k : kKeys)
            reply[k.name] = extreme;
        NewLaunch();
        FetchNow(reply.dump());
        Tune();
        for (const Key& k : kKeys) {
            EXPECT_GE(Value(k), 0.0) << k.name << " from " << extreme;
            // 1e9 lies below the largest int, so merely saturating at the type's limit would not
            // pass. 168 is the ceiling free_gems_wait_hours is clamped to.
            EXPECT_LE(Value(k), std::holds_alternative<int*>(k.field) ? 1e9 : 168.0)
                << k.name << " from " << extreme;
        }
    }
}

TEST_F(RemoteTuningTest, AnEmptyOrWhollyRefusedReplyKeepsTheGoodCache) {
    const std::string offline =
        "http://127.0.0.1:" + std::to_string(LocalHttpServer::RefusingPort()) + "/config";
    // Fills the cache with a good configuration, which the unusable replies below must not
    // replace.
    FetchNow(R"({"gems_for_ad": 30, "mystery_box_chance": 70})");
    // The second reply parses as JSON but has nothing to apply: text, a fraction, an unknown key
    // and null. It has to count as no configuration, just like the empty object.
    const char* unusable[] = {
        "{}",
        R"({"gems_for_ad": "40", "rate_us_level": 2.5, "no_such_key": 4, "gems_for_time": null})",
    };
    for (const char* reply : unusable) {
        // Puts gemsForAd back to its starting value, so the 30 expected below must come from the
        // cache and not from the previous round.
        RestoreFields();
        NewLaunch();
        FetchNow(reply);
        EXPECT_GT(RemoteConfig::GetSettingsCount(), 0) << reply << ": the cached settings are known";
        Tune();
        EXPECT_EQ(Var::gemsForAd, 30) << reply;
        EXPECT_EQ(Var::mysteryBoxChance, 70) << reply;

        // The next launch without a connection still has them: the cache was not overwritten.
        RestoreFields();
        NewLaunch();
        RemoteConfig::Fetch(offline, 2.0f);
        ASSERT_TRUE(PumpFramesUntil([] { return !RemoteConfig::fetching(); }));
        Tune();
        EXPECT_EQ(Var::gemsForAd, 30) << "offline after " << reply;
        EXPECT_EQ(Var::mysteryBoxChance, 70) << "offline after " << reply;
    }
}

TEST_F(RemoteTuningTest, WithoutAConfigurationItGivesUpAfterEightSecondsOfGameTime) {
    RemoteConfig::Fetch("");  // no service
    Time::setTimeScale(0.5f);
    SequenceHandle h = StartTuning();
    Simulate(15.5f);  // 7.75 s of game time
    EXPECT_TRUE(h.running()) << "the wait counts game time, not real time";
    // Brings the total to 16.5 s at half speed, which is 8.25 s of game time and just past the
    // limit of 8.
    Simulate(1.0f);
    EXPECT_FALSE(h.running());
    for (size_t i = 0; i < std::size(kKeys); ++i)
        EXPECT_EQ(Value(kKeys[i]), saved[i]) << kKeys[i].name;
}

TEST_F(RemoteTuningTest, AConfigurationArrivingDuringTheWaitIsApplied) {
    // Only prepares the reply. Nothing is fetched yet, so the sequence starts without a
    // configuration and has to wait.
    Serve(R"({"gems_for_follow": 12})");
    SequenceHandle h = StartTuning();
    Step(3);
    EXPECT_TRUE(h.running());
    RemoteConfig::Fetch(server.Url("/config"), 2.0f);
    ASSERT_TRUE(PumpFramesUntil([&] { return !h.running(); }));
    // Still short of the 8 s limit, so the sequence ended because the configuration arrived and
    // not because it gave up.
    EXPECT_LT(Time::time(), 8.0f);
    EXPECT_EQ(Var::gemsForFollow, 12);
}

}  // namespace
