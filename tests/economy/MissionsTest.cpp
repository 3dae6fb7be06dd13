/*
 * Exercises the mission screen from the first draw to completion: when a new set is drawn, how it
 * is saved and read back, and how rows show progress. A test seeds the Var counters and the clock,
 * calls CheckNewMissions or works on a row directly, then compares rows, counters and the save
 * file. Var::missionDate and Var::missionsSeen steer the path taken: a new day draws a set, the
 * same day reloads the saved one. The screen has to be built before Row or screen is used.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "core/SaveCodec.h"
#include "engine/platform/DataFolder.h"
#include "tests/economy/EconomyTestWorld.h"

namespace economy_test {
namespace {

using T = ChallengeType;

class MissionsTest : public EconomyTest {};

MissionSaveData Saved(const MissionObjectUI& r) { return r.ToSaveData(); }

TEST_F(MissionsTest, NothingIsDrawnBeforeThePracticeRaceIsOver) {
    Var::tutorialCompleted = false;
    BuildScreen()->CheckNewMissions();
    EXPECT_EQ(Var::missionsSeen, 0);
    // A skipped draw must not stamp the day either: with today's date and no file, the next check
    // would take the missing-file path and give an unsaved set.
    EXPECT_EQ(Var::missionDate, 500);
    EXPECT_FALSE(engine::DataFolder::Exists(Var::missionSaveString));
}

TEST_F(MissionsTest, FirstCheckAfterTheTutorialDrawsTheFirstEntryOfEachPoolAndSavesIt) {
    Var::flipCount = 40;
    Var::timesWonTotal = 7;
    BuildScreen()->CheckNewMissions();
    EXPECT_EQ(Var::missionsSeen, 1);
    EXPECT_EQ(Var::missionDate, kNoonDay);
    EXPECT_EQ(Saved(Row(0)), (MissionSaveData{T::TotalFlips, 10, false, 10}));
    EXPECT_EQ(Saved(Row(1)), (MissionSaveData{T::DoubleFlips, 5, false, 15}));
    EXPECT_EQ(Saved(Row(2)), (MissionSaveData{T::TripleFlips, 3, false, 25}));
    // Had the old 40 flips still counted, this row would start full at 10 of 10.
    EXPECT_EQ(Row(0).challangeCurrentValue, 0);
    EXPECT_EQ(Var::flipCount, 0) << "a new set starts the period counters over";
    EXPECT_EQ(Var::timesWonTotal, 7) << "lifetime counters stay";

    // The file on disk is the same record, in the format the save tools read.
    auto file = engine::DataFolder::Read(Var::missionSaveString);
    ASSERT_EQ(file.state, engine::FileState::Loaded);
    auto decoded = SaveCodec::DecodeCurrentMissions(file.bytes);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(*decoded, screen->ToSaveData());
}

TEST_F(MissionsTest, PoolsArePlayedInOrderThenDrawnAtRandomFromTheWholePool) {
    BuildScreen();
    screen->CheckNewMissions();  // day 1: entry 0
    now += 86400;
    screen->CheckNewMissions();  // day 2: entry 1
    // The count doubles as the pool position: 0 picked entry 0, 1 picked entry 1, and 2 is past
    // the end of a two-entry pool.
    EXPECT_EQ(Var::missionsSeen, 2);
    EXPECT_EQ(Row(0).challenge, T::Jumps);
    EXPECT_EQ(Row(1).challenge, T::Wins);
    EXPECT_EQ(Row(2).challenge, T::CoinsTotal);
    // From the third day on the pools of two are exhausted: every entry still comes up.
    std::map<int, std::set<T>> seen;
    // Forty draws make the check steady: with even odds, a given entry of a pair would be missed
    // about once in 2^40 runs.
    for (int day = 0; day < 40; ++day) {
        now += 86400;
        screen->CheckNewMissions();
        for (int slot = 0; slot < 3; ++slot) seen[slot].insert(Row(slot).challenge);
    }
    EXPECT_EQ(Var::missionsSeen, 42);
    EXPECT_EQ(seen[0], (std::set<T>{T::TotalFlips, T::Jumps}));
    EXPECT_EQ(seen[1], (std::set<T>{T::DoubleFlips, T::Wins}));
    EXPECT_EQ(seen[2], (std::set<T>{T::TripleFlips, T::CoinsTotal}));
}

TEST_F(MissionsTest, ALaterCheckTheSameDayReloadsTheSetWithProgressFromTheCounters) {
    BuildScreen()->CheckNewMissions();
    Var::flipCount = 4;
    Var::tripleFlips = 9;  // beyond its target of 3
    // The next scene load: new rows, the same day.
    screen->GenerateMissions();
    // An hour later is still the same day, so the saved set is reloaded and progress becomes the
    // smaller of counter and target: min(4, 10) = 4 and min(9, 3) = 3.
    now += 3600;
    screen->CheckNewMissions();
    EXPECT_EQ(Var::missionsSeen, 1) << "no new set";
    EXPECT_EQ(Row(0).challenge, T::TotalFlips);
    EXPECT_EQ(Row(0).challangeCurrentValue, 4);
    EXPECT_EQ(Row(2).challangeCurrentValue, 3) << "progress never shows above the target";
    EXPECT_EQ(Var::flipCount, 4) << "reloading keeps the counters";
}

TEST_F(MissionsTest, AMissingOrDamagedFileOnADayWithASetGivesAFreshUnsavedSet) {
    for (bool damaged : {false, true}) {
        SCOPED_TRACE(damaged ? "damaged" : "missing");
        // Starting from 5 makes the return to 0 visible, and today's date makes the check expect a
        // saved file.
        Var::missionsSeen = 5;
        Var::missionDate = kNoonDay;
        engine::DataFolder::Delete(Var::missionSaveString);
        if (damaged) engine::DataFolder::WriteFile(Var::missionSaveString, std::vector<uint8_t>{0, 1, 2, 3, 4});
        BuildScreen()->CheckNewMissions();
        EXPECT_EQ(Var::missionsSeen, 0) << "the pool position starts over";
        EXPECT_EQ(Row(0).challenge, T::TotalFlips);
        EXPECT_EQ(Row(2).challenge, T::TripleFlips);
        EXPECT_FALSE(engine::DataFolder::Exists(Var::missionSaveString)) << "the fresh set is not saved";
        if (damaged) {
            auto kept = engine::DataFolder::Read(Var::missionSaveString + ".damaged");
            EXPECT_EQ(kept.bytes, (std::vector<uint8_t>{0, 1, 2, 3, 4})) << "the damaged file is kept aside";
        }
        // The next check that day draws and saves a proper set.
        screen->CheckNewMissions();
        EXPECT_EQ(Var::missionsSeen, 1);
        EXPECT_TRUE(engine::DataFolder::Exists(Var::missionSaveString));
        engine::Object::Destroy(screen->gameObject());
        Step();
    }
}

// The target is multiplied, kept from falling below the pool's value, then rounded to nearest. 15
// × 1.5 = 22.5 gives 22, where rounding halves up would give 23; 25 × 1.5 = 37.5 gives 38, where
// cutting off would give 37.
TEST_F(MissionsTest, CoinTargetsGrowWithTheEarningsMultiplierRoundedHalvesToEven) {
    struct Case {
        int earningLevel;
        float target;
        double expected;
    } cases[] = {
        {1, 100, 100},  // multiplier 1
        {0, 100, 100},  // multiplier 0.9: never below the pool's target
        {3, 100, 120},  // 1.2
        {6, 15, 22},    // 1.5: 22.5 -> 22
        {6, 25, 38},    // 1.5: 37.5 -> 38
    };
    // The two halfway cases hold only if the multiplier is exactly 1.5; a float slightly off would
    // no longer produce a tie.
    ASSERT_EQ(Var::GetEarningsMultiplier(6), 1.5f);
    BuildScreen();
    for (const Case& c : cases) {
        Var::earningLevel = c.earningLevel;
        for (T type : {T::CoinsTotal, T::CoinsOnTrack, T::CoinsFromFlips}) {
            Row(0).SetNewMission(MissionData(type, c.target, 10));
            EXPECT_EQ(Row(0).challangeCompleteValue, c.expected) << c.earningLevel << " " << c.target;
        }
        Row(0).SetNewMission(MissionData(T::TotalFlips, c.target, 10));
        EXPECT_EQ(Row(0).challangeCompleteValue, c.target) << "only coin missions scale";
    }
}

TEST_F(MissionsTest, ShowingARowWritesOldProgressAndMarksAReachedTargetWithoutPaying) {
    BuildScreen();
    Row(0).SetNewMission(MissionData(T::TotalFlips, 100, 10));
    Var::flipCount = 250;
    // Setup shows the progress held before the call and judges completion by it, then takes over
    // min(250, 100) = 100. Reaching the target therefore shows as complete one showing later.
    Row(0).Setup(1, false);  // first showing: old = 0
    EXPECT_EQ(Row(0).completionPercent->text, "0/100");
    EXPECT_EQ(Row(0).challangeCurrentValue, 100);
    EXPECT_FALSE(Row(0).complete);
    Row(0).Setup(1, false);  // shown again: old = 100 = target
    EXPECT_TRUE(Row(0).complete);
    EXPECT_EQ(Row(0).distanceSlider->offsetMax().x, 0) << "a full bar";
    EXPECT_EQ(Var::secondCurrency, 0);
    EXPECT_TRUE(Row(0).completedObjects[0]->activeSelf());
    EXPECT_FALSE(Row(0).fillBar->activeSelf());
    EXPECT_FLOAT_EQ(Row(0).endButton->color.a, 0.25f);
    EXPECT_EQ(Row(0).missionDescription->text, "进行 100  翻转");
}

TEST_F(MissionsTest, BarPositionsFollowProgressClampedToTheBar) {
    BuildScreen();
    struct Case {
        double value;
        float right;
    } cases[] = {{0, -200}, {0.25, -150}, {1, 0}, {1.7, 0}, {-0.3, -200}};
    // The right edge sits at -200 × (1 - value) with value clamped to 0..1, so 0.25 gives -150 and
    // 1.7 stays at 0.
    for (const Case& c : cases) {
        Row(1).SetDistanceSlider(c.value, Row(1).maximumSlider.get());
        EXPECT_FLOAT_EQ(Row(1).maximumSlider->offsetMax().x, c.right) << c.value;
        EXPECT_FLOAT_EQ(Row(1).maximumSlider->offsetMax().y, 0) << c.value;
    }
}

TEST_F(MissionsTest, AllMissionsCompleteAsksEveryRowsProgress) {
    BuildScreen()->CheckNewMissions();
    EXPECT_FALSE(screen->AllMissionsComplete());
    Var::flipCount = 10;
    Var::doubleFlips = 5;
    // One short of the target of 3 while the other two rows are at theirs (10 and 5); a single
    // unfinished row must hold the answer at false.
    Var::tripleFlips = 2;
    screen->HardRefresh();
    EXPECT_FALSE(screen->AllMissionsComplete());
    Var::tripleFlips = 3;
    screen->HardRefresh();
    EXPECT_TRUE(screen->AllMissionsComplete());
}

}  // namespace
}  // namespace economy_test
