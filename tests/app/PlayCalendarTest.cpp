// The calendar of runs that must replay: it starts on a given date, follows the frames' own time
// (even while the game is held still) and jumps whole days when the computer player is away.

#include <gtest/gtest.h>

#include <ctime>

#include "app/PlayCalendar.h"
#include "core/GameLogic.h"
#include "engine/core/Time.h"
#include "tests/support/EngineFixture.h"

namespace {

class PlayCalendarTest : public testing_support::EngineTest {
  protected:
    void TearDown() override {
        app::PlayCalendar::Uninstall();
        engine::Time::setTimeScale(1.0f);
        EngineTest::TearDown();
    }
};

TEST_F(PlayCalendarTest, TheGamesClockFollowsTheFramesFromTheStartDateAndSkipsWholeDays) {
    const std::time_t start = 1798113600;  // midday of a December day
    app::PlayCalendar::Install(start);
    EXPECT_EQ(GameLogic::clock(), start);
    Step(60 * 90, 1.0f / 60.0f);  // a minute and a half of frames
    EXPECT_NEAR(static_cast<double>(GameLogic::clock() - start), 90.0, 1.0);

    // A game held still by the practice race's frozen jump: the day still goes on.
    engine::Time::setTimeScale(0.0f);
    const std::time_t held = GameLogic::clock();
    Step(60 * 10, 1.0f / 60.0f);
    EXPECT_NEAR(static_cast<double>(GameLogic::clock() - held), 10.0, 1.0);
    engine::Time::setTimeScale(1.0f);

    const int today = GameLogic::DayOfYear(GameLogic::clock());
    const std::time_t before = GameLogic::clock();
    app::PlayCalendar::SkipToNextDay();
    EXPECT_EQ(GameLogic::clock() - before, 86400) << "the same time the next day";
    EXPECT_EQ(GameLogic::DayOfYear(GameLogic::clock()), today + 1);
    EXPECT_EQ(app::PlayCalendar::daysAway(), 1);

    app::PlayCalendar::Uninstall();
    EXPECT_NEAR(static_cast<double>(GameLogic::clock() - std::time(nullptr)), 0.0, 5.0)
        << "back on the machine's clock";
}

}  // namespace
