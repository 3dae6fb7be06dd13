/*
 * Checks the challenges from both sides: the text, counter and reset of each type, and the boats
 * that a streak of days unlocks. The first part is driven by a table that points straight at Var's
 * counters. The second builds a small set of boats and a Challenges component, sets the streak by
 * hand and runs the check. An unlocked boat is then followed through the queue, the owned list and
 * the shop file, partly by way of the listener the interface uses.
 */
#include <gtest/gtest.h>

#include <memory>

#include "boats/ShipSkin.h"
#include "engine/platform/DataFolder.h"
#include "tests/economy/EconomyTestWorld.h"

namespace economy_test {
namespace {

using T = ChallengeType;

class ChallengesTest : public EconomyTest {};

// Every challenge type: the counter that measures it (none for follows, the empty kind and the
// streak), its lifetime twin that a reset must not touch, and its words for a target of 50.
struct TypeCase {
    T type;
    int* counter;
    // Set or null together with counter: the test looks only at counter before it writes through
    // both.
    int* lifetime;
    const char* words;
};
const TypeCase kTypes[] = {
    {T::Wins, &Var::timesWon, &Var::timesWonTotal, "赢得 50 比赛"},
    {T::TotalFlips, &Var::flipCount, &Var::totalFlips, "进行 50  翻转"},
    {T::CoinsTotal, &Var::coinsEarned, &Var::coinsEarnedTotal, "赚取 50 硬币"},
    {T::CoinsOnTrack, &Var::coinsCollectedOnTrack, &Var::coinsCollectedOnTrackTotal, "收集 50 轨道上的硬币"},
    {T::CoinsFromFlips, &Var::coinsFromFlips, &Var::coinsFromFlipsTotal, "得到 50 硬币的翻转"},
    {T::DoubleFlips, &Var::doubleFlips, &Var::doubleFlipsTotal, "进行 50 两次翻转"},
    {T::TripleFlips, &Var::tripleFlips, &Var::tripleFlipsTotal, "进行 50 三次翻转"},
    {T::Jumps, &Var::jumps, &Var::jumpsTotal, "进行 50 跳跃"},
    {T::WaveJumps, &Var::waveJumps, &Var::waveJumpsTotal, "进行 50 跳上波浪"},
    {T::RampJumps, &Var::rampJumps, &Var::rampJumpsTotal, "进行 50 跳跃坡道"},
    {T::OvertakeOpponents, &Var::overtakes, &Var::overtakesTotal, "超越 50 敌人"},
    {T::BumpOpponents, &Var::timesBumpedOppenent, &Var::timesBumpedOppenentTotal, "碰到50敌人"},
    {T::CollectXLuckyFinds, &Var::luckyFindCount, &Var::luckyFindCountTotal, "收集 50 幸运盒子"},
    {T::Instagram, nullptr, nullptr, "在Instagram上关注我们以解锁这艘船！"},
    {T::Facebook, nullptr, nullptr, "在Facebook上像我们一样解锁这艘船！"},
    {T::Twitter, nullptr, nullptr, "Follow us on Twitter to unlock this ship!"},
    {T::None, nullptr, nullptr, ""},
    {T::PlayDaysInARow, nullptr, nullptr, "玩游戏 50 天 \n当前： 4"},
    {T::GetCrownsXTimes, &Var::crownRecievedTimes, &Var::crownRecievedTotal, "获得王冠50 times"},
    {T::ReachFinishXTimes, &Var::timesFinished, &Var::timesFinishedTotal, "到达终点线 50 times"},
    {T::CrashOutXTimes, &Var::timesCrashed, &Var::timesCrashedTotal, "摔坏 50 times"},
};

TEST_F(ChallengesTest, EachTypeHasItsWordsItsCounterAndResetsOnlyThePeriodCounter) {
    // The text for PlayDaysInARow includes the current streak, and its row expects a 4 there.
    Var::daysInARow = 4;
    for (const TypeCase& c : kTypes) {
        SCOPED_TRACE(std::string(ChallengeTypeName(c.type)));
        EXPECT_EQ(Challenges::GetDescription(c.type, 50), c.words);
        // Clears the counters of all types, so that the progress read below can't come from a
        // neighbour's counter.
        for (const TypeCase& other : kTypes) {
            if (other.counter) *other.counter = 0;
            if (other.lifetime) *other.lifetime = 0;
        }
        if (!c.counter) {
            // A streak other than 0 shows that progress doesn't fall back on it. It must return to
            // 4 afterwards, because the PlayDaysInARow row comes later in the table.
            Var::daysInARow = 9;
            EXPECT_EQ(Challenges::GetProgress(c.type), 0) << "no counter measures it";
            Var::daysInARow = 4;
            continue;
        }
        *c.counter = 17;
        *c.lifetime = 99;
        // 17 and 99 differ, so reading the lifetime counter by mistake would show.
        EXPECT_EQ(Challenges::GetProgress(c.type), 17);
        Challenges::ResetChallenges();
        EXPECT_EQ(*c.counter, 0);
        EXPECT_EQ(*c.lifetime, 99);
        EXPECT_EQ(Challenges::GetProgress(c.type), 0);
    }
}

TEST_F(ChallengesTest, TargetsAreWrittenAsTheShortestNumberAndUnknownTypesAreFree) {
    // No trailing zeros and no exponent: 12.5 stays 12.5, and 1500000 must not turn into 1.5e+06.
    EXPECT_EQ(Challenges::GetDescription(T::Wins, 12.5), "赢得 12.5 比赛");
    EXPECT_EQ(Challenges::GetDescription(T::Wins, 1500000), "赢得 1500000 比赛");
    // Numbers that match no type, negative ones included, get the text for "free" and a progress
    // of 0.
    EXPECT_EQ(Challenges::GetDescription(static_cast<T>(21), 50), "免费");
    EXPECT_EQ(Challenges::GetDescription(static_cast<T>(-1), 50), "免费");
    EXPECT_EQ(Challenges::GetProgress(static_cast<T>(99)), 0);
}

TEST_F(ChallengesTest, ResetAlsoClearsTheDailyGemsOfLuckyFindsButNotTheStreak) {
    Var::secondCurrencyRecievedDaily = 60;
    // Despite the similar name, this one isn't a challenge counter, so the reset must leave it
    // alone.
    Var::sinkInARow = 2;
    Var::daysInARow = 3;
    Challenges::ResetChallenges();
    EXPECT_EQ(Var::secondCurrencyRecievedDaily, 0);
    EXPECT_EQ(Var::sinkInARow, 2);
    EXPECT_EQ(Var::daysInARow, 3);
}

// Provides a Challenges component with four boats and counts how often it asks for an unlocked
// boat to be shown.
class StreakUnlockTest : public EconomyTest {
  protected:
    void SetUp() override {
        EconomyTest::SetUp();
        auto boat = [](T type, double value) {
            auto s = std::make_shared<ShipSkin>();
            s->challengeType = type;
            s->challengeValue = value;
            return s;
        };
        // Two boats wait for a streak, of 3 and 7 days. Duck needs a win and Jetski4 nothing, so
        // the streak check has to pass over both.
        logic->shipSkins = {{"Jetski4", boat(T::None, 0)},
                            {"Tug", boat(T::PlayDaysInARow, 3)},
                            {"Yacht", boat(T::PlayDaysInARow, 7)},
                            {"Duck", boat(T::Wins, 1)}};
        challenges = GameObject::Create("Challenges")->AddComponent<Challenges>();
        challenges->showUnlockedBoat = [this] { ++shown; };
    }
    Challenges* challenges = nullptr;
    int shown = 0;
};

TEST_F(StreakUnlockTest, ABoatIsUnlockedOnTheDayTheStreakReachesItsValue) {
    // Creating the component is enough to register it and its listener; the test sets neither.
    EXPECT_EQ(The::challanges.get(), challenges);
    ASSERT_TRUE(The::challengeListener);
    EXPECT_TRUE(challenges->unlockedShips.empty());
    // One day short of Tug's 3, so nothing may happen yet.
    Var::daysInARow = 2;
    challenges->CheckPlaysDaysCompleteChallenges();
    EXPECT_TRUE(challenges->unlockedShips.empty());
    EXPECT_EQ(shown, 0);

    Var::daysInARow = 3;
    challenges->CheckPlaysDaysCompleteChallenges();
    // A streak of 3 reaches Tug but not Yacht, which needs 7.
    EXPECT_EQ(challenges->unlockedShips, (std::vector<std::string>{"Tug"}));
    EXPECT_EQ(Var::boughtShips, (std::vector<std::string>{"Jetski4", "Tug"}));
    EXPECT_EQ(shown, 1);
    EXPECT_TRUE(engine::DataFolder::Exists(Var::shopSaveString)) << "the unlock is saved";

    // The interface takes the boat off the queue when it shows it; an owned boat never comes back.
    EXPECT_TRUE(The::challengeListener->HasUnlockedShips());
    EXPECT_EQ(The::challengeListener->FrontUnlockedShip(), "Tug");
    The::challengeListener->PopUnlockedShip();
    challenges->CheckPlaysDaysCompleteChallenges();
    EXPECT_TRUE(challenges->unlockedShips.empty());
    EXPECT_EQ(Var::boughtShips.size(), 2u);
}

TEST_F(StreakUnlockTest, NothingIsUnlockedBeforeTheTutorialOrForAnOwnedBoatOfAnyCase) {
    // Long enough for both streak boats, so only the unfinished tutorial holds them back.
    Var::daysInARow = 30;
    Var::tutorialCompleted = false;
    challenges->CheckPlaysDaysCompleteChallenges();
    EXPECT_TRUE(challenges->unlockedShips.empty());
    Var::tutorialCompleted = true;
    // Written in lower case on purpose: it still counts as owning Tug, so only Yacht is added.
    Var::boughtShips = {"Jetski4", "tug"};
    challenges->CheckPlaysDaysCompleteChallenges();
    EXPECT_EQ(challenges->unlockedShips, (std::vector<std::string>{"Yacht"}));
    EXPECT_EQ(Var::boughtShips, (std::vector<std::string>{"Jetski4", "tug", "Yacht"}));
}

TEST_F(StreakUnlockTest, TheGameOverCheckUnlocksNothingAndTheListenerResetsTheCounters) {
    // Five wins would satisfy Duck and 30 days both streak boats, yet the game-over check must
    // leave them all locked.
    Var::timesWon = 5;
    Var::daysInARow = 30;
    ui::ChallengesListener* l = The::challengeListener.get();
    ASSERT_NE(l, nullptr);
    l->CheckGameOverChallanges();
    EXPECT_TRUE(challenges->unlockedShips.empty());
    EXPECT_EQ(Var::boughtShips.size(), 1u);
    EXPECT_FALSE(l->HasUnlockedShips());
    // Asking an empty queue for its front gives an empty name.
    EXPECT_EQ(l->FrontUnlockedShip(), "");
    l->ResetChallenges();
    EXPECT_EQ(Var::timesWon, 0);
    // The listener goes away with the component's object; the step lets the engine carry out the
    // destruction first.
    engine::Object::Destroy(challenges->gameObject());
    Step();
    EXPECT_FALSE(The::challengeListener);
}

}  // namespace
}  // namespace economy_test
