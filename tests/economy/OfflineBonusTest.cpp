/*
 * Checks the daily play streak and the coins a player earns while away, with the game clock
 * replaced by a value the tests set. For coins, StoreLeft writes the moment of leaving,
 * AddOfflinePoints turns the gap up to now into an amount, opens the popup and moves the stored
 * moment on, and ClosePopup or AddDoublePoints pays into Var::totalScore over simulated seconds.
 * For the streak, SetDaysInARow compares the stored day and year with today. Both rest on static
 * state and on files, so the fixture resets these around each test.
 */
#include <gtest/gtest.h>

#include <ctime>
#include <memory>
#include <string>

#include "core/GameLogic.h"
#include "core/SaveData.h"
#include "core/The.h"
#include "core/Var.h"
#include "economy/OfflineBonus.h"
#include "engine/core/GameObject.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/ui/CanvasGroup.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/ScratchDataFolder.h"
#include "ui/MenuScreen.h"

namespace {

using engine::GameObject;
using engine::KeyValueStore;
using ui::MenuScreen;

// Noon local time on the given date, so a day never slips across a daylight-saving change.
std::time_t LocalNoon(int year, int month, int day) {
    std::tm tm{};
    // std::tm counts years from 1900 and months from 0, so June 2026 becomes 126 and 5.
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = 12;
    // A negative value makes mktime work out whether summer time applies on that date; a fixed 0
    // could put the result an hour off noon.
    tm.tm_isdst = -1;
    return std::mktime(&tm);
}

// Builds just enough interface by hand for a bonus to be offered: a registered popup, two labels
// and the double button.
class OfflineBonusTest : public testing_support::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        data_ = std::make_unique<testing_support::ScratchDataFolder>(
            std::string("offline-") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // The store and the screen registry are shared by the whole process, so both are dropped
        // before anything here uses them; entries of an earlier test could otherwise show up in
        // this one.
        KeyValueStore::CloseShared();
        MenuScreen::ClearRegistry();
        ::SaveData{}.ApplyData();
        Var::firstRunInSession = false;  // the start-up offer is tested on its own
        Var::tutorialCompleted = true;
        GameLogic::lastDayBeforeStart = -1;
        now_ = LocalNoon(2026, 6, 15);
        // The lambda reads now_ at the time of the call, so a test can move time by assigning now_
        // later on.
        GameLogic::clock = [this] { return now_; };

        root_ = GameObject::Create("Interface");
        popup_ = GameObject::Create(OfflineBonus::kScreenName, root_);
        popup_->AddComponent<engine::CanvasGroup>();
        popup_->AddComponent<MenuScreen>()->closePreviousMenu = false;
        // The popup and its MenuScreen have to exist under root_ by now, since this call sets up
        // the screens found there.
        MenuScreen::SetupMenuScreens(root_->transform());
        bonus_ = GameObject::Create("OfflineBonus", root_)->AddComponent<OfflineBonus>();
        bonus_->pointsGained = GameObject::Create("Amount", popup_)->AddComponent<engine::Text>();
        bonus_->doublePointsText = GameObject::Create("Double", popup_)->AddComponent<engine::Text>();
        bonus_->doublePointsButton =
            GameObject::Create("DoubleButton", popup_)->AddComponent<engine::Button>();
    }
    void TearDown() override {
        // The fixture's clock captured this, so it must be replaced before the fixture is
        // destroyed, or a later call would read a dead object.
        GameLogic::clock = [] { return std::time(nullptr); };
        GameLogic::lastDayBeforeStart = -1;
        MenuScreen::ClearRegistry();
        EngineTest::TearDown();
        // Objects go first, then the store, then the folder, so that nothing still in use depends
        // on something already released.
        KeyValueStore::CloseShared();
        data_.reset();
    }
    static void StoreLeft(std::time_t t) {
        KeyValueStore::Shared().SetString(OfflineBonus::kLastSessionKey,
                                          std::to_string(OfflineBonus::FileTime(t)));
    }
    // The fallback "none" lets a test tell an absent key from a stored value.
    static std::string StoredText() {
        return KeyValueStore::Shared().GetString(OfflineBonus::kLastSessionKey, "none");
    }

    std::unique_ptr<testing_support::ScratchDataFolder> data_;
    std::time_t now_ = 0;
    GameObject* root_ = nullptr;
    GameObject* popup_ = nullptr;
    OfflineBonus* bonus_ = nullptr;
};

// --- Daily streak ---

TEST_F(OfflineBonusTest, StreakAcrossDaysYearsAndLeapYears) {
    struct Case {
        const char* name;
        int lastDay, storedYear, streak;
        int year, month, day;  // today
        int wantStreak;
    };
    // The streak grows when today is the stored day plus one in the same year, or day 1 right
    // after the last day of the year before. That last day is 365, or 366 in a leap year: day 365
    // of 2024 is 30 December, so 1 January 2025 comes two days later and the streak restarts at 1.
    // An earlier day within the same year leaves it as it is.
    const Case cases[] = {
        {"next day", 100, 2026, 4, 2026, 4, 11, 5},  // 11 April 2026 is day 101
        {"two days missed", 100, 2026, 4, 2026, 4, 13, 1},
        {"clock set back within the year keeps the streak", 100, 2026, 4, 2026, 2, 1, 4},
        {"new year after 31 December of a common year", 365, 2026, 7, 2027, 1, 1, 8},
        {"day 365 of a leap year is not its last", 365, 2024, 7, 2025, 1, 1, 1},
        {"new year after 31 December of a leap year", 366, 2024, 7, 2025, 1, 1, 8},
        {"2 January after 31 December", 365, 2026, 7, 2027, 1, 2, 1},
        {"1 January years later", 365, 2020, 7, 2027, 1, 1, 1},
        {"29 February follows 28 February", 59, 2028, 2, 2028, 2, 29, 3},
        {"a new record starts at one", 0, 2018, 0, 2026, 6, 15, 1},
    };
    for (const Case& c : cases) {
        Var::lastDay = c.lastDay;
        Var::currentYear = c.storedYear;
        Var::daysInARow = c.streak;
        now_ = LocalNoon(c.year, c.month, c.day);
        bonus_->SetDaysInARow();
        EXPECT_EQ(Var::daysInARow, c.wantStreak) << c.name;
        // Day and year move to today whatever happened to the streak, even backwards: with the
        // clock set back, day 100 becomes 32 for 1 February.
        EXPECT_EQ(Var::lastDay, GameLogic::DayOfYear(now_)) << c.name;
        EXPECT_EQ(Var::currentYear, c.year) << c.name;
        // Cleared between cases so that a day remembered from before start-up cannot take the
        // place of the next case's lastDay.
        GameLogic::lastDayBeforeStart = -1;
    }
}

TEST_F(OfflineBonusTest, SecondUpdateOnTheSameDayChangesAndSavesNothing) {
    Var::lastDay = GameLogic::DayOfYear(now_);
    Var::currentYear = 2026;
    Var::daysInARow = 3;
    bonus_->SetDaysInARow();
    EXPECT_EQ(Var::daysInARow, 3);
    EXPECT_FALSE(engine::DataFolder::Exists(Var::savePath))
        << "an unchanged streak must not write the progress";

    Var::lastDay = GameLogic::DayOfYear(now_) - 1;
    bonus_->SetDaysInARow();
    // The first call has moved lastDay to today, so this one finds no new day and the streak stays
    // at 4 instead of reaching 5.
    bonus_->SetDaysInARow();  // the same start again, or a second call in one day
    EXPECT_EQ(Var::daysInARow, 4);
    EXPECT_TRUE(engine::DataFolder::Exists(Var::savePath));
}

TEST_F(OfflineBonusTest, ProgressWrittenYesterdayStartsWithTheStreakOneHigher) {
    // Yesterday's launch: its start-up wrote the day, its streak update the streak.
    Var::lastDay = GameLogic::DayOfYear(now_) - 1;
    Var::currentYear = 2026;
    Var::daysInARow = 6;
    // The progress goes to disk and the defaults then overwrite the values in memory, so the 6 can
    // come back only through the file.
    Var::SaveData();
    ::SaveData{}.ApplyData();

    // Today's launch, in start-up order: the game logic loads the progress and moves lastDay to
    // today before the loading screen ends and asks for the streak.
    GameObject* logicGo = GameObject::Create("Game Logic");
    logicGo->SetActive(false);
    logicGo->AddComponent<GameLogic>();
    logicGo->SetActive(true);
    Step(1);
    EXPECT_EQ(Var::lastDay, GameLogic::DayOfYear(now_));
    ASSERT_TRUE(The::streak);
    // lastDay already reads today here, so comparing with it would find no new day and leave the
    // streak at 6. The update has to work from the day that was loaded before start-up moved it.
    The::streak->SetDaysInARow();
    EXPECT_EQ(Var::daysInARow, 7);

    ::SaveData{}.ApplyData();
    Var::LoadData();
    EXPECT_EQ(Var::daysInARow, 7) << "the raised streak is in the progress file";
    EXPECT_EQ(Var::lastDay, GameLogic::DayOfYear(now_));
}

// --- Offline coins ---

TEST_F(OfflineBonusTest, ThirtySixHoursAwayPayTwentyFourHours) {
    Var::offlineCoinsPerHour = 10;
    Var::offlinePointLevel = 1;
    StoreLeft(now_ - 36 * 3600);
    bonus_->AddOfflinePoints();
    // The absence is capped at 24 hours: 24 × 10 coins × level 1 = 240, where the full 36 hours
    // would give 360.
    EXPECT_FLOAT_EQ(bonus_->pointsToGain(), 240.0f);
    EXPECT_EQ(bonus_->pointsGained->text, "240");
    EXPECT_EQ(bonus_->doublePointsText->text, "480");
    EXPECT_TRUE(MenuScreen::IsOpen(OfflineBonus::kScreenName));
    EXPECT_EQ(StoredText(), std::to_string(OfflineBonus::FileTime(now_))) << "the same absence is paid once";
    EXPECT_FALSE(bonus_->doublePointsButton->interactable) << "no advertising layer: no double";
}

TEST_F(OfflineBonusTest, RateGrowsWithTheUpgradeLevel) {
    Var::offlineCoinsPerHour = 10;
    Var::offlinePointLevel = 3;
    StoreLeft(now_ - 2 * 3600 - 1800);  // two and a half hours
    // Part hours count and the level multiplies the rate: 2.5 × 10 × 3 = 75.
    bonus_->AddOfflinePoints();
    EXPECT_FLOAT_EQ(bonus_->pointsToGain(), 75.0f);
}

TEST_F(OfflineBonusTest, NoCoinsWithoutAUsableStoredTime) {
    struct Case {
        const char* name;
        std::string stored;  // empty: key absent
    };
    const std::string ahead = std::to_string(OfflineBonus::FileTime(now_ + 3600));
    const Case cases[] = {
        {"no stored time", ""},
        {"stored -1", "-1"},
        {"not a number", "yesterday"},
        {"clock set back", ahead},
        {"a minute away pays nothing", std::to_string(OfflineBonus::FileTime(now_ - 60))},
    };
    for (const Case& c : cases) {
        // Removes what the case before left behind; the case with an empty text then runs with no
        // key at all.
        KeyValueStore::Shared().DeleteKey(OfflineBonus::kLastSessionKey);
        if (!c.stored.empty()) KeyValueStore::Shared().SetString(OfflineBonus::kLastSessionKey, c.stored);
        bonus_->AddOfflinePoints();
        EXPECT_FALSE(MenuScreen::IsOpen(OfflineBonus::kScreenName)) << c.name;
        // The moment moves on only when coins are offered, so a refused case must leave the text
        // exactly as it was, even one that is not a number.
        EXPECT_EQ(StoredText(), c.stored.empty() ? "none" : c.stored)
            << c.name << ": the stored time must stay";
    }
}

TEST_F(OfflineBonusTest, ClosingTwicePaysOnceAndClosesThePopup) {
    Var::totalScore = 1000;
    StoreLeft(now_ - 36 * 3600);
    bonus_->AddOfflinePoints();
    bonus_->ClosePopup();
    bonus_->ClosePopup();
    Simulate(0.5f);
    EXPECT_DOUBLE_EQ(Var::totalScore, 1000) << "the coins pour in after a second";
    // Three seconds after closing, the whole amount has arrived: 1000 + 240. The second ClosePopup
    // adds nothing, as the first one took the amount.
    Simulate(2.5f);
    EXPECT_DOUBLE_EQ(Var::totalScore, 1240);
    EXPECT_EQ(bonus_->pointsGained->text, "0");
    EXPECT_FALSE(MenuScreen::IsOpen(OfflineBonus::kScreenName));
    bonus_->ClosePopup();
    bonus_->AddDoublePoints();
    Simulate(3.0f);
    EXPECT_DOUBLE_EQ(Var::totalScore, 1240) << "one bonus pays at most once";
}

TEST_F(OfflineBonusTest, DoubledOfferPaysTwice) {
    Var::totalScore = 0;
    StoreLeft(now_ - 5 * 3600);
    bonus_->AddOfflinePoints();
    // Called directly, since the button itself is disabled without an advertising layer. Five
    // hours at 10 coins make 50, paid double as 100.
    bonus_->AddDoublePoints();
    Simulate(3.0f);
    EXPECT_DOUBLE_EQ(Var::totalScore, 100);
}

TEST_F(OfflineBonusTest, GoingToTheBackgroundRecordsTheMomentAndSaves) {
    Var::totalScore = 77;
    engine::Engine::Get().SetApplicationPaused(true);
    EXPECT_EQ(StoredText(), std::to_string(OfflineBonus::FileTime(now_)));
    ASSERT_TRUE(engine::DataFolder::Exists(Var::savePath));
    // Zeroed in memory first, so the 77 read back can come only from the file written on going to
    // the background.
    Var::totalScore = 0;
    Var::LoadData();
    EXPECT_DOUBLE_EQ(Var::totalScore, 77);

    // Back six hours later (a quit and a new launch reads the same key).
    engine::Engine::Get().SetApplicationPaused(false);
    now_ += 6 * 3600;
    bonus_->AddOfflinePoints();
    // The absence counts from the moment of going to the background, not from the resume call: 6
    // hours × 10 coins = 60.
    EXPECT_FLOAT_EQ(bonus_->pointsToGain(), 60.0f);
}

TEST_F(OfflineBonusTest, QuittingRecordsTheMoment) {
    engine::Engine::Get().NotifyQuit();
    EXPECT_EQ(StoredText(), std::to_string(OfflineBonus::FileTime(now_)));
}

TEST_F(OfflineBonusTest, FileTimeCountsFrom1601) {
    // A file time counts steps of 100 nanoseconds from the start of 1601, so the Unix epoch lies
    // 11,644,473,600 seconds in and one second is 10,000,000 steps.
    EXPECT_EQ(OfflineBonus::FileTime(0), 116444736000000000LL);
    EXPECT_EQ(OfflineBonus::FileTime(1) - OfflineBonus::FileTime(0), 10000000LL);
}

}  // namespace

namespace {

class OfflineStartupTest : public OfflineBonusTest {};

TEST_F(OfflineStartupTest, FirstSceneOfALaunchOffersTheCoinsOnce) {
    struct Case {
        const char* name;
        bool firstRun, tutorialDone;
        bool offered;
    };
    const Case cases[] = {
        {"first scene of a launch", true, true, true},
        {"scene reloaded after a run", false, true, false},
        {"practice run not done yet", true, false, false},
    };
    for (const Case& c : cases) {
        ui::MenuScreen::CloseAll(true, false);
        // Three hours away would earn coins in each case, so a missing offer comes from the flags
        // and not from the amount.
        StoreLeft(now_ - 3 * 3600);
        Var::firstRunInSession = c.firstRun;
        Var::tutorialCompleted = c.tutorialDone;
        GameObject* go = GameObject::Create("OfflineBonus", root_);
        go->AddComponent<OfflineBonus>();
        // No test code calls AddOfflinePoints here; these steps let the component's own start-up
        // decide whether to offer.
        Step(3);
        EXPECT_EQ(ui::MenuScreen::IsOpen(OfflineBonus::kScreenName), c.offered) << c.name;
        const bool moved = StoredText() == std::to_string(OfflineBonus::FileTime(now_));
        EXPECT_EQ(moved, c.offered) << c.name << ": the moment moves only with an offer";
        // Removed before the next case, which makes a new component as a freshly loaded scene
        // would.
        engine::Object::Destroy(go);
        Step(1);
    }
}

}  // namespace
