/*
 * Checks Var's upgrade formulas, its follow flags and launch values, and above all how loading
 * brings stored numbers back into range. The loading tests write a record with an extreme value,
 * reset Var, load, and then compare both the value in Var and the warnings logged on the way.
 * Single fields are checked against their own limits, and a sweep over the whole field list
 * catches one that has no limit. Older key-value settings, missions and the owned boats get the
 * same treatment.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "core/SaveFiles.h"
#include "core/Var.h"
#include "tests/core/SaveTestSupport.h"

namespace {

// Results are widened to double so that one table can hold int and float formulas alike. A
// tolerance of 0 asks for the exact number; curves that go through pow get a small margin.
TEST(VarFormulas, ReferenceValues) {
    struct Case {
        const char* name;
        double got;
        double want;
        double tolerance;
    };
    // The rows can be checked by hand. Price is 200 per level, with no floor at zero, so -2 gives
    // -400. Earnings fit 0.9 + 0.1 per level, so 11 gives 2.0. Boost below 50 is 10 times the
    // fifth root of the level: 32 is 2^5, so it gives 20.
    const Case cases[] = {
        {"price(0)", Var::GetUpgradePrice(0), 0.0, 0.0},
        {"price(1)", Var::GetUpgradePrice(1), 200.0, 0.0},
        {"price(3)", Var::GetUpgradePrice(3), 600.0, 0.0},
        {"price(-2)", Var::GetUpgradePrice(-2), -400.0, 0.0},
        {"price(1e6)", Var::GetUpgradePrice(1000000), 200000000.0, 0.0},
        {"earnings(1)", Var::GetEarningsMultiplier(1), 1.0, 1e-6},
        {"earnings(0)", Var::GetEarningsMultiplier(0), 0.9, 1e-6},
        {"earnings(-3)", Var::GetEarningsMultiplier(-3), 0.6, 1e-6},
        {"earnings(11)", Var::GetEarningsMultiplier(11), 2.0, 1e-6},
        {"boost(1)", Var::GetBoostVal(1), 10.0, 1e-5},
        {"boost(32)", Var::GetBoostVal(32), 20.0, 1e-4},
        {"boost(49)", Var::GetBoostVal(49), 21.779, 1e-3},
        {"boost(50)", Var::GetBoostVal(50), 21.782, 1e-3},
        {"speed(1)", Var::GetSpeedMultiplier(1), 1.0, 1e-6},
        {"speed(4)", Var::GetSpeedMultiplier(4), std::pow(4.0, 0.45) * 0.5 + 0.5, 1e-5},
        {"offline rate(1)", Var::OfflineCoinRate(1), 10.0, 0.0},
        {"offline rate(4)", Var::OfflineCoinRate(4), 40.0, 0.0},
        {"strength(1)", Var::GetStrength(1), 1.5, 1e-6},
        {"fuel(1)", Var::GetFuelSize(1), std::pow(10.0, 0.65) * 5 + 80, 1e-4},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(c.got, c.want, c.tolerance) << c.name;
}

TEST(VarFormulas, BoostCurvesMeetAtFiftyWithoutDrop) {
    // The second curve takes over at exactly 50; the step there is tiny and upward.
    const float below = Var::GetBoostVal(49);
    // On the first curve level 50 would give about 21.87, a step of nearly 0.09 from level 49. The
    // second curve gives about 21.782, which keeps the step below 0.01.
    const float at = Var::GetBoostVal(50);
    EXPECT_GT(at, below);
    EXPECT_LT(at - below, 0.01f);
    EXPECT_NE(Var::GetBoostVal(50), 10.0f * std::pow(50.0f, 0.2f)) << "level 50 must use the second curve";
    // Compares each level with the one before, across the change of curve too. Equal neighbours
    // pass; only a drop fails.
    for (int lvl = 2; lvl < 200; ++lvl)
        EXPECT_GE(Var::GetBoostVal(lvl), Var::GetBoostVal(lvl - 1)) << lvl;
}

TEST(VarFollow, AvailableUntilAllThreeFollowed) {
    struct Case {
        bool fb, insta, twitter, available;
    };
    // Follows none, one, two and all three: a single missing follow, whichever it is, keeps the
    // offer open.
    const Case cases[] = {
        {false, false, false, true}, {true, false, false, true}, {true, true, false, true},
        {false, true, true, true},   {true, true, true, false},
    };
    for (const Case& c : cases) {
        Var::harrowFbFollow = c.fb;
        Var::harrowInstagramFollow = c.insta;
        Var::harrowTwitterFollow = c.twitter;
        // Cleared in every round, so that the Harrow flags just set are the only ones that could
        // wrongly close the Brindle offer.
        Var::brindleFbFollow = Var::brindleInstagramFollow = Var::brindleTwitterFollow = false;
        EXPECT_EQ(Var::HarrowFollowAvailable(), c.available);
        EXPECT_TRUE(Var::BrindleFollowAvailable()) << "the two studios' follows are separate";
        Var::brindleFbFollow = c.fb;
        Var::brindleInstagramFollow = c.insta;
        Var::brindleTwitterFollow = c.twitter;
        EXPECT_EQ(Var::BrindleFollowAvailable(), c.available);
    }
}

// Reads Var without resetting it, so no test that runs earlier in this program may change these
// fields. The formula tests above only read, and the follow test writes nothing but follow flags.
TEST(VarInitial, FirstRunOfLaunchStartsWithFiveCoins) {
    // Each test program is its own process, so these are the launch values.
    EXPECT_EQ(Var::score, 5.0);
    EXPECT_EQ(Var::selectedShipName, "Jetski4");
    EXPECT_EQ(Var::selectedShipName, Var::defaultiOSShip);
    EXPECT_EQ(Var::bestRacePosition, 1000);
    EXPECT_EQ(Var::missionDate, 500);
    EXPECT_EQ(Var::currentYear, 2018);
    EXPECT_TRUE(Var::firstRunInSession);
    EXPECT_FLOAT_EQ(Var::suffixSize, 50.0f);
}

// --- Saved values are brought back into what play can reach ---

constexpr int kIntMax = std::numeric_limits<int>::max();
constexpr int kIntMin = std::numeric_limits<int>::min();
// NaN compares false with everything, itself included, so a clamp made only of "less than" and
// "greater than" tests would let it through.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// Takes a record through the real file and back into Var, and counts the warnings that name a
// field.
class LoadedValuesTest : public SaveTest {
  protected:
    // Writes a progress file holding `record` and loads it as a launch would.
    void Load(const ::SaveData& record) {
        // ASSERT leaves only this helper, not the test that called it, so after a failed write the
        // caller's own checks still run.
        ASSERT_TRUE(SaveFiles::WriteProgress(record));
        // Reset after writing, so a value found in Var later comes from the load. Warnings are
        // cleared for the same reason: only those of the load count.
        ResetVar();
        warnings.clear();
        Var::LoadData();
    }
    // The quotes are part of the search. Without them, a warning about a longer name such as
    // timesBumpedOppenentTotal would also count for timesBumpedOppenent.
    int WarningsNaming(const std::string& field) const {
        int n = 0;
        for (const auto& w : warnings)
            n += w.find("\"" + field + "\"") != std::string::npos;
        return n;
    }
};

TEST_F(LoadedValuesTest, EachStoredValueIsClampedToWhatPlayCanReachWithOneLine) {
    // One stored value and what must come of it. The member pointer picks the field in the record,
    // the plain pointer the Var variable it is loaded into.
    struct IntCase {
        const char* field;
        int ::SaveData::*stored;
        int* loaded;
        int value, want;
    };
    // Mixes values below, above and inside the range. Pairs at a limit pin it down: lastDay 367
    // comes back as 366, while 366 stays as it is. Minimums differ by field, with upgrade levels
    // starting at 1 and counters at 0.
    const IntCase ints[] = {
        {"speedLevel", &::SaveData::speedLevel, &Var::speedLevel, -1, 1},
        {"speedLevel", &::SaveData::speedLevel, &Var::speedLevel, kIntMax, Var::kMaxSpeedLevel},
        {"speedLevel", &::SaveData::speedLevel, &Var::speedLevel, 3, 3},
        {"boostLevel", &::SaveData::boostLevel, &Var::boostLevel, 0, 1},
        {"boostLevel", &::SaveData::boostLevel, &Var::boostLevel, kIntMax, Var::kMaxUpgradeLevel},
        {"earningLevel", &::SaveData::earningLevel, &Var::earningLevel, kIntMin, 1},
        {"earningLevel", &::SaveData::earningLevel, &Var::earningLevel, 42, 42},
        {"offlinePointLevel", &::SaveData::offlinePointLevel, &Var::offlinePointLevel, -7, 1},
        {"timesUpgradedInLevel", &::SaveData::timesUpgradedInLevel, &Var::timesUpgradedInLevel, kIntMin, 0},
        {"timesUpgradedInLevel", &::SaveData::timesUpgradedInLevel, &Var::timesUpgradedInLevel, 6, 5},
        {"startingLevel", &::SaveData::startingLevel, &Var::startingLevel, -1, 0},
        {"startingLevel", &::SaveData::startingLevel, &Var::startingLevel, kIntMax, Var::kMaxLevel},
        {"startingLevel", &::SaveData::startingLevel, &Var::startingLevel, 39, 39},
        {"secondCurrency", &::SaveData::secondCurrency, &Var::secondCurrency, -10, 0},
        {"secondCurrency", &::SaveData::secondCurrency, &Var::secondCurrency, kIntMax, Var::kMaxGems},
        {"lastDay", &::SaveData::lastDay, &Var::lastDay, 367, 366},
        {"lastDay", &::SaveData::lastDay, &Var::lastDay, 366, 366},
        {"missionDate", &::SaveData::missionDate, &Var::missionDate, 501, 500},
        {"missionDate", &::SaveData::missionDate, &Var::missionDate, 500, 500},
        {"currentYear", &::SaveData::currentYear, &Var::currentYear, -2018, 0},
        {"daysInARow", &::SaveData::daysInARow, &Var::daysInARow, kIntMax, Var::kMaxCounter},
        {"totalFlips", &::SaveData::totalFlips, &Var::totalFlips, kIntMax, Var::kMaxCounter},
        {"jumpsTotal", &::SaveData::jumpsTotal, &Var::jumpsTotal, kIntMax, Var::kMaxCounter},
        {"rampJumps", &::SaveData::rampJumps, &Var::rampJumps, kIntMax, Var::kMaxCounter},
        {"overtakesTotal", &::SaveData::overtakesTotal, &Var::overtakesTotal, kIntMax, Var::kMaxCounter},
        {"coinsFromFlipsTotal", &::SaveData::coinsFromFlipsTotal, &Var::coinsFromFlipsTotal, kIntMax,
         Var::kMaxCounter},
        {"timesBumpedOppenent", &::SaveData::timesBumpedOppenent, &Var::timesBumpedOppenent, -1, 0},
        {"gemsForAdsToday", &::SaveData::gemsForAdsToday, &Var::gemsForAdsToday, kIntMin, 0},
        {"gameCount", &::SaveData::gameCount, &Var::gameCount, Var::kMaxCounter, Var::kMaxCounter},
    };
    for (const IntCase& c : ints) {
        ::SaveData record;
        // The record is new in each round, so this is the only field that isn't at its default.
        record.*c.stored = c.value;
        Load(record);
        EXPECT_EQ(*c.loaded, c.want) << c.field << " stored as " << c.value;
        // A changed value must be logged once and an unchanged one not at all: speedLevel -1
        // becomes 1 with one warning, 3 stays 3 with none.
        EXPECT_EQ(WarningsNaming(c.field), c.value == c.want ? 0 : 1) << c.field << " stored as " << c.value;
        // The total also shows that the default values of the other fields load without a warning.
        EXPECT_EQ(warnings.size(), c.value == c.want ? 0u : 1u) << c.field << ": only that value is logged";
    }

    struct RealCase {
        const char* field;
        double ::SaveData::*stored;
        double* loaded;
        double value, want;
    };
    // Infinity is treated as a very large or very small number and goes to the nearer limit. NaN
    // has no nearer limit and becomes 0.
    const RealCase reals[] = {
        {"totalScore", &::SaveData::totalScore, &Var::totalScore, -5, 0},
        {"totalScore", &::SaveData::totalScore, &Var::totalScore, kNaN, 0},
        {"totalScore", &::SaveData::totalScore, &Var::totalScore, kInf, Var::kMaxCoins},
        {"totalScore", &::SaveData::totalScore, &Var::totalScore, 1234.5, 1234.5},
        {"bestEndOfRunScore", &::SaveData::bestEndOfRunScore, &Var::bestEndOfRunScore, 1e300, Var::kMaxCoins},
        {"totalDistance", &::SaveData::totalDistance, &Var::totalDistance, -kInf, 0},
        {"bestDistance", &::SaveData::bestDistance, &Var::bestDistance, kNaN, 0},
        {"bestTravelDistance", &::SaveData::bestTravelDistance, &Var::bestTravelDistance, -0.5, 0},
    };
    for (const RealCase& c : reals) {
        ::SaveData record;
        record.*c.stored = c.value;
        Load(record);
        EXPECT_EQ(*c.loaded, c.want) << c.field << " stored as " << c.value;
        // False for NaN too, as NaN equals nothing, so those rows rightly expect a warning.
        const bool same = c.value == c.want;
        EXPECT_EQ(WarningsNaming(c.field), same ? 0 : 1) << c.field << " stored as " << c.value;
        EXPECT_EQ(warnings.size(), same ? 0u : 1u) << c.field << " stored as " << c.value;
    }

    // Whether a warning is due has its own column here, because it doesn't follow from the change:
    // 0 becomes 3300 silently, while NaN becomes 3300 with a warning. A negative value goes to the
    // minimum of 1, not to the default.
    const struct {
        float value, want;
        bool logged;
    } sensitivities[] = {
        {std::numeric_limits<float>::quiet_NaN(), 3300, true},
        {-50, 1, true},
        {3e38f, Var::kMaxControlSensitivity, true},
        {0, 3300, false},  // older builds stored 0 for "never set"
        {2500, 2500, false},
    };
    for (const auto& c : sensitivities) {
        ::SaveData record;
        record.controlSensitivity = c.value;
        Load(record);
        EXPECT_EQ(Var::controlSensitivity, c.want) << c.value;
        EXPECT_EQ(WarningsNaming("controlSensitivity"), c.logged ? 1 : 0) << c.value;
    }
}

// Every number of the record, not only the ones above: a field left out of the bounds would keep
// its extreme value here.
template <class T>
void SetExtreme(T& field, bool high) {
    // Fields of other types, such as bool and string, match neither branch and keep their
    // defaults.
    if constexpr (std::is_same_v<T, int>) field = high ? kIntMax : kIntMin;
    if constexpr (std::is_floating_point_v<T>)
        field = high ? std::numeric_limits<T>::max() : -std::numeric_limits<T>::max();
}
// Uses one wide range for all ints and one for all floating-point fields, so no field needs an
// entry of its own. It proves that some limit exists; the tighter ones are checked in the cases
// above. NaN would fail both comparisons.
template <class T>
void ExpectBounded(const T& value, const char* name, bool high) {
    if constexpr (std::is_same_v<T, int>) {
        EXPECT_GE(value, 0) << name << (high ? " from INT_MAX" : " from INT_MIN");
        EXPECT_LE(value, Var::kMaxCounter) << name << (high ? " from INT_MAX" : " from INT_MIN");
    }
    if constexpr (std::is_floating_point_v<T>) {
        EXPECT_GE(value, 0) << name << (high ? " from the largest" : " from the lowest");
        EXPECT_LE(value, 1e15) << name << (high ? " from the largest" : " from the lowest");
    }
}

TEST_F(LoadedValuesTest, NoSavedNumberKeepsAnExtremeValue) {
    // Two passes, since a field could be limited at one end only.
    for (bool high : {true, false}) {
        ::SaveData record;
// Expanded once for each entry of the field list, so a field added there is covered without a
// change here. Only the name is used; the other arguments just have to match the list's shape.
#define WAKEFLIP_SET_EXTREME(type, name, init, mirror) SetExtreme(record.name, high);
        WAKEFLIP_SAVE_DATA_FIELDS(WAKEFLIP_SET_EXTREME)
#undef WAKEFLIP_SET_EXTREME
        Load(record);
        ::SaveData now;
        // Collects the loaded values from Var into a record again, so that the same list can walk
        // over them.
        now.CreateSaveData();
#define WAKEFLIP_EXPECT_BOUNDED(type, name, init, mirror) ExpectBounded(now.name, #name, high);
        WAKEFLIP_SAVE_DATA_FIELDS(WAKEFLIP_EXPECT_BOUNDED)
#undef WAKEFLIP_EXPECT_BOUNDED
    }
}

TEST_F(LoadedValuesTest, TheOlderKeysAreClampedToo) {
    // This test's folder holds no progress file yet, so the load has to fall back on these keys.
    auto& kv = engine::KeyValueStore::Shared();
    kv.SetInt("speedLevel", -1);
    kv.SetInt("totalFlips", kIntMax);  // imported into flipCount
    // Stored as text, so the limit has to be applied after the number has been parsed.
    kv.SetString("totalScore", "-5");
    Var::LoadData();
    EXPECT_EQ(Var::speedLevel, 1);
    EXPECT_EQ(Var::flipCount, Var::kMaxCounter);
    EXPECT_EQ(Var::totalScore, 0.0);
    // Puts the launch values back, so the second load has to supply the clamped ones again.
    ResetVar();
    Var::LoadData();  // the file written by the import already holds the clamped values
    EXPECT_EQ(Var::speedLevel, 1);
    EXPECT_EQ(Var::flipCount, Var::kMaxCounter);
}

TEST_F(LoadedValuesTest, MissionRewardsAndTargetsAndAnEmptyBoatListAreMended) {
    CurrentMissions missions;
    // The first two missions have both target and reward out of range; the third is valid and must
    // come back unchanged. A NaN target for DoubleFlips becomes 50, a target of -3 becomes 1, and
    // a reward of -20 becomes 0.
    missions.missions = {MissionSaveData{ChallengeType::DoubleFlips, kNaN, false, kIntMax},
                         MissionSaveData{ChallengeType::Wins, -3, false, -20},
                         MissionSaveData{ChallengeType::Jumps, 25, true, 15}};
    ASSERT_TRUE(Var::SaveMissionData(missions));
    warnings.clear();
    auto loaded = Var::LoadMissionData();
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->missions[0],
              (MissionSaveData{ChallengeType::DoubleFlips, 50, false, Var::kMaxMissionReward}));
    EXPECT_EQ(loaded->missions[1], (MissionSaveData{ChallengeType::Wins, 1, false, 0}));
    EXPECT_EQ(loaded->missions[2], missions.missions[2]);
    // Two warnings for each of the two bad missions and none for the third.
    EXPECT_EQ(warnings.size(), 4u);

    Var::boughtShips = {};
    Var::SaveShopData();
    // Something other than the expected answer, so that Jetski4 can only come from loading the
    // empty list.
    Var::boughtShips = {"Yacht3"};
    Var::LoadShopData();
    EXPECT_EQ(Var::boughtShips, std::vector<std::string>{"Jetski4"});
}

}  // namespace
