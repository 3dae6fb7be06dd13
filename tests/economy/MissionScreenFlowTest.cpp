/*
 * Runs the missions screen frame by frame against a small interface and checks its timing,
 * payments, buttons and midnight change. Tests raise the Var counters the way a run would, set the
 * game state, then open the screen, which animates the progressed rows one after another and pays
 * for the finished ones. The state has to be set before Open, because it decides the buttons
 * shown. Stepping moves the animations, but the countdown's time of day moves through `now`.
 */
#include <gtest/gtest.h>

#include <map>

#include "engine/core/Time.h"
#include "tests/economy/EconomyTestWorld.h"

namespace economy_test {
namespace {

using T = ChallengeType;

class MissionScreenFlowTest : public EconomyTest {
  protected:
    // The stored date of 500 makes the first step draw the first set, hence one set seen. A failed
    // ASSERT here keeps the test body from running.
    void SetUp() override {
        EconomyTest::SetUp();
        BuildScreen();
        BuildGui();
        Step();  // the interface starts: main menu, today's set drawn
        ASSERT_EQ(Var::missionsSeen, 1);
    }
    void AfterARun() { logic->gameState = GameState::GameOver; }

    // Steps `seconds` in 10 ms frames and returns, per row, the time its "now/target" text first
    // changed (the row's bar animation starts then); -1 for a row that never changed.
    std::map<int, float> StartTimes(float seconds) {
        // The texts are remembered at the call, so it must follow Open directly; a frame run in
        // between could hide a change.
        std::map<int, std::string> before;
        std::map<int, float> started;
        for (int i = 0; i < 3; ++i) {
            before[i] = Row(i).completionPercent->text;
            started[i] = -1;
        }
        // t is the time before the step, so a result can lie up to one frame, 0.01 s, early; the
        // tolerances of the callers cover that.
        for (float t = 0; t < seconds; t += 0.01f) {
            Step(1, 0.01f);
            for (int i = 0; i < 3; ++i)
                if (started[i] < 0 && Row(i).completionPercent->text != before[i]) started[i] = t;
        }
        return started;
    }
};

TEST_F(MissionScreenFlowTest, AfterARunEachProgressedBarAnimatesInTurnAndTheNextWaitsForAPayment) {
    // A row that only progressed lets the next one start at 0.1 + 0.25 + 0.2 = 0.55 s. A completed
    // row holds it back for its payment, until 0.1 + 0.25 + 1.5 = 1.85 s.
    struct Case {
        const char* what;
        int flips, doubleFlips;  // row 0 wants 10 flips, row 1 five double flips
        float secondStart;       // seconds after opening
    } cases[] = {
        {"first row only progressed", 4, 2, 0.1f + 0.25f + 0.2f},
        {"first row completed", 10, 2, 0.1f + 0.25f + 1.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        logic->gameState = GameState::MainMenu;
        // On the second pass the screen is still open from the first.
        screen->Close(false);
        // Back to the fixture's starting values, so the check draws the same first set again and
        // row 0 wants 10 flips in both cases.
        Var::missionDate = 500;
        Var::missionsSeen = 0;
        screen->CheckNewMissions();  // a fresh set, nothing done yet
        // Setup numbers the rows from 1, Row from 0.
        for (int i = 0; i < 3; ++i) Row(i).Setup(i + 1, false);
        // Raised after the rows were set up, as a run would do it, so the screen opens on the old
        // 0/10 and the animation brings in the new count.
        Var::flipCount = c.flips;
        Var::doubleFlips = c.doubleFlips;
        AfterARun();
        screen->Open(true, true);
        EXPECT_EQ(Row(0).completionPercent->text, "0/10");
        auto started = StartTimes(3.0f);
        EXPECT_NEAR(started[0], 0.1f, 0.02f);
        EXPECT_NEAR(started[1], c.secondStart, 0.03f);
        // No triple flips were made, so row 2 keeps its text.
        EXPECT_EQ(started[2], -1) << "a row without progress does not animate";
        EXPECT_EQ(Row(0).completionPercent->text, std::to_string(c.flips) + "/10");
    }
}

TEST_F(MissionScreenFlowTest, AFinishedMissionPaysOnceWithAShowerOfAtMostFifteenGems) {
    Var::flipCount = 10;       // row 0: 10 gems
    Var::tripleFlips = 3;      // row 2: 25 gems
    AfterARun();
    screen->Open(true, true);
    EXPECT_FALSE(screen->closeButton->gameObject()->activeSelf());
    EXPECT_FALSE(screen->backButton->gameObject()->activeSelf());
    EXPECT_EQ(screen->closeButtonText->text, "NEXT");
    Simulate(6.0f);
    EXPECT_EQ(Var::secondCurrency, 35);
    // The 25-gem mission sends 15 icons, yet the wallet gets all 25: 10 + 25 = 35.
    EXPECT_EQ(particles, 10 + 15);
    EXPECT_TRUE(Row(0).complete);
    EXPECT_FALSE(Row(1).complete);
    EXPECT_TRUE(Row(2).complete);
    EXPECT_EQ(screen->pointsGained, 0) << "the showers have counted everything in";
    EXPECT_EQ(gui->secondaryCurrencyText->text, "35");
    EXPECT_TRUE(screen->closeButton->gameObject()->activeSelf()) << "the way on shows once the bars are done";
    EXPECT_FALSE(screen->allCompleteEffect->activeSelf()) << "one mission is still open";

    // Shown again (the menu's button in the next scene): nothing is paid twice.
    logic->gameState = GameState::MainMenu;
    screen->Close(false);
    // Generates the rows again, so the finished state has to come from what was kept outside them;
    // otherwise the 35 gems would be paid a second time.
    screen->GenerateMissions();
    screen->Open(true, true);
    Simulate(6.0f);
    EXPECT_EQ(Var::secondCurrency, 35);
    EXPECT_TRUE(Row(0).complete);
}

TEST_F(MissionScreenFlowTest, CompletingTheLastMissionAfterARunShowsTheAllDoneEffect) {
    // Each counter lands exactly on its target, which already counts as complete.
    Var::flipCount = 10;
    Var::doubleFlips = 5;
    Var::tripleFlips = 3;
    AfterARun();
    screen->Open(true, true);
    // Three payments run in turn. With the wait of 0.25 + 1.5 s after a finished row, the third
    // bar starts at about 3.6 s, so 8 s leaves room for its shower.
    Simulate(8.0f);
    EXPECT_TRUE(screen->allCompleteEffect->activeSelf());
    EXPECT_TRUE(screen->AllMissionsComplete());
    EXPECT_EQ(Var::secondCurrency, 10 + 15 + 25);
}

TEST_F(MissionScreenFlowTest, BackAndCloseButtonsFollowWhereTheScreenWasOpenedFrom) {
    // At start-up: no back button, "OK".
    screen->Open(true, true);
    EXPECT_FALSE(screen->backButton->gameObject()->activeSelf());
    EXPECT_TRUE(screen->closeButton->gameObject()->activeSelf());
    EXPECT_EQ(screen->closeButtonText->text, "OK");
    EXPECT_FALSE(gui->progressBarVisible);
    screen->Close(false);
    EXPECT_TRUE(gui->progressBarVisible) << "closing in the menu gives the run's bar back";

    // From the menu's missions button.
    gui->missionNeedsBack = true;
    screen->Open(true, true);
    EXPECT_TRUE(screen->needsBack);
    EXPECT_TRUE(screen->backButton->gameObject()->activeSelf());
    screen->Close(false);

    // After a run the close button leads on with the game-over flow.
    int next = 0;
    screen->nextAfterRun = [&] { ++next; };
    AfterARun();
    screen->Open(true, true);
    EXPECT_FALSE(screen->backButton->gameObject()->activeSelf());
    Simulate(1.0f);
    screen->CloseButton();
    EXPECT_EQ(next, 1);
    screen->Close(false);
    EXPECT_FALSE(gui->progressBarVisible) << "after a run the bar stays hidden";
}

TEST_F(MissionScreenFlowTest, TheCountdownRunsToMidnightThenDrawsTheNextSet) {
    // The day ends at its last second and not at midnight: 12 x 3600 - 1 = 43199 s reads 11:59:59,
    // and the countdown shows zero for one second before the day changes.
    EXPECT_EQ(MissionScreen::CountdownText(kNoon, MissionScreen::EndOfDay(kNoon)), "New missions in 11:59:59");
    const std::time_t lastSecond = kNoon + 12 * 3600 - 1;  // 23:59:59
    EXPECT_EQ(MissionScreen::EndOfDay(kNoon), lastSecond);
    EXPECT_EQ(MissionScreen::CountdownText(lastSecond, lastSecond), "New missions in 00:00:00");

    now = lastSecond - 1;
    screen->Open(true, true);
    EXPECT_EQ(screen->bottomText->text, "New missions in 00:00:01");
    now = lastSecond;
    // Gives the screen time to refresh its text; the clock itself stays where the test put it.
    Simulate(1.0f);
    EXPECT_EQ(screen->bottomText->text, "New missions in 00:00:00");
    now = lastSecond + 1;  // midnight, a new day of the year
    Simulate(1.0f);
    EXPECT_EQ(screen->bottomText->text, "New missions available!");
    // Both buttons are locked while the old set is being replaced, and open again once the new one
    // is in place.
    EXPECT_FALSE(screen->closeButton->interactable);
    EXPECT_FALSE(screen->backButton->interactable);
    Simulate(0.5f);
    EXPECT_EQ(Var::missionsSeen, 2) << "the next set is drawn";
    EXPECT_EQ(Var::missionDate, kNoonDay + 1);
    // The second set takes the second entry of the easy pool.
    EXPECT_EQ(Row(0).challenge, T::Jumps);
    Simulate(0.6f);
    EXPECT_TRUE(screen->closeButton->interactable);
    // The clock still stands at midnight although frames have run since, so the full 86399 s are
    // left.
    EXPECT_EQ(screen->bottomText->text, "New missions in 23:59:59");

    // Closed, the countdown stops.
    screen->Close(false);
    const std::string shown = screen->bottomText->text;
    // A countdown still running would now read 22:59:59.
    now += 3600;
    Simulate(2.0f);
    EXPECT_EQ(screen->bottomText->text, shown);
}

}  // namespace
}  // namespace economy_test
