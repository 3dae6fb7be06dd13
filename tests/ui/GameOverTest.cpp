// The end of a run through the interface: booking and the place bonus, the order of the steps, the
// results of the practice race, a won race, the hints, the interstitial gains, the collect and the
// reload, the boats a challenge unlocked, and the offers that wait on the advertising layer.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ads/AdsManagerInfo.h"
#include "ads/Const.h"
#include "engine/platform/HostBridge.h"
#include "tests/ui/GameOverWorld.h"

namespace {

using game_over_test::GameOverWorld;

// The phone's advertising layer, answering nothing by itself: the test plays its part.
class SilentHost : public engine::HostObject,
                   public engine::HostClass,
                   public std::enable_shared_from_this<SilentHost> {
  public:
    // Returns itself for the activity field and nothing for other fields, so one object plays both
    // the class and its activity. shared_from_this needs the host to be owned by a shared_ptr, as
    // it is in AttachAdvertising.
    std::shared_ptr<engine::HostObject> GetStatic(std::string_view field) override {
        return field == Const::HOST_ACTIVITY_FIELD ? shared_from_this() : nullptr;
    }
    bool setListener(std::shared_ptr<engine::HostListener>) override { return true; }
    bool receiveGameMessage(const std::string& message) override {
        received.push_back(message);
        return true;
    }
    // Counts by searching the raw message text for the command with its quotes and without spaces.
    // The closing quote keeps a longer number that starts with the same digits from matching. If
    // the message layout changes, the count drops to zero, so this search has to change with it.
    int VideoRequests() const {
        int n = 0;
        for (const std::string& m : received)
            if (m.find("\"cmd\":\"" + std::to_string(Const::CMD_SHOW_VIEDO) + "\"") != std::string::npos) ++n;
        return n;
    }
    std::vector<std::string> received;
};

class GameOverTest : public GameOverWorld {
  protected:
    void TearDown() override {
        // The host registration is global, so it is dropped here; otherwise a later test would
        // start with advertising attached.
        engine::HostBridge::ResetForTests();
        GameOverWorld::TearDown();
    }
    // An advertising bridge with a host behind it, as on the phone.
    AdsManagerInfo* AttachAdvertising() {
        host = std::make_shared<SilentHost>();
        // Registered before the component is created, so the host can be found from the
        // component's first look-up on.
        engine::HostBridge::RegisterClass(Const::HOST_PLAYER_CLASS, host);
        engine::Engine::BuildScope scope;
        return engine::GameObject::Create("AdsManagerInfo")->AddComponent<AdsManagerInfo>();
    }
    // Ends the run and lets the results appear (no lucky find, all missions done).
    void Results(GameOverType type, float z, int place, double coins) {
        // The order matters: the run's place and coins must be in place before GameOver books
        // them. With a lucky find or missions still open, another screen would come first and the
        // assert would fail. A failed ASSERT leaves only this helper, and the calling test goes
        // on.
        RunEndsAt(z, place, coins);
        gui()->GameOver(type, 0.0f);
        Step();
        ASSERT_TRUE(IsOpen("GameOver"));
    }
    // Held by the fixture so that a test can read the received messages after the game has sent
    // them.
    std::shared_ptr<SilentHost> host;
};

TEST_F(GameOverTest, BookingAddsThePlaceBonusOnlyAfterAFinishedRaceAndOnlyOnce) {
    const double m = Var::GetEarningsMultiplier(3);
    struct Case {
        const char* what;
        GameOverType type;
        int place;
        double booked;
    };
    // The bonuses are 100, 50 and 25 times m. Second place with 40 coins books 40 + 50 * m;
    // seventh is beyond the table and gets the 25 of its last entry. A crash in first place books
    // only the 40, so the way the run ended counts before the place does.
    const Case cases[] = {
        {"a crash books the run's coins alone", GameOverType::Crash, 1, 40},
        {"a lost race adds its place's bonus", GameOverType::LoseRace, 2, 40 + 50 * m},
        {"a won race adds the first bonus", GameOverType::WinRace, 1, 40 + 100 * m},
        {"a place beyond the table takes its last entry", GameOverType::LoseRace, 7, 40 + 25 * m},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ReloadScene();
        // Read after the reload, and the checks use the difference, so whatever earlier cases
        // added to the wallet does not matter.
        const double before = Var::totalScore;
        RunEndsAt(600, c.place, 40);
        economy.missionsDone = false;  // the missions step calls GameOver a second time
        gui()->GameOver(c.type, 0.0f);
        EXPECT_EQ(logic()->gameState, GameState::GameOver);
        EXPECT_EQ(logic()->gameOverType, c.type);
        // Checked before any Step: the coins are booked inside the GameOver call itself, not when
        // a screen opens.
        EXPECT_NEAR(Var::score, c.booked, 1e-4);
        EXPECT_NEAR(Var::totalScore - before, c.booked, 1e-4);
        Step();
        // Stands for the missions screen being closed. The run's coins were booked by the first
        // call, so the difference from before must stay the same.
        gui()->GameOver(c.type, 0.0f);
        Step();
        EXPECT_NEAR(Var::totalScore - before, c.booked, 1e-4);
        // The boat is drawn over the dimmed scene from now on.
        EXPECT_EQ(boatRenderer->layer, 9);
        // Put back so that the next case starts from finished missions again.
        economy.missionsDone = true;
    }
}

TEST_F(GameOverTest, TheEndOfARunReachesTheResultsThroughTheRunListener) {
    ASSERT_EQ(The::runListener.get(), gui());
    RunEndsAt(900, 2, 20);
    // The delay holds back the screen, not the booking: scoreAdded is true at once, while the
    // results are still closed after 1.0 s and open after 1.3 s, on either side of the 1.25 s
    // delay.
    logic()->EndRun(GameOverType::LoseRace, 1.25f);
    EXPECT_EQ(logic()->gameState, GameState::GameOver);
    EXPECT_TRUE(gui()->scoreAdded);
    Simulate(1.0f);
    EXPECT_FALSE(IsOpen("GameOver"));
    Simulate(0.3f);
    EXPECT_TRUE(IsOpen("GameOver"));
}

TEST_F(GameOverTest, LuckyFindThenMissionsThenResults) {
    economy.luckyFindReady = true;
    economy.missionsDone = false;
    Var::mysteryBoxCollected = true;
    const int finished = Var::timesFinished;
    RunEndsAt(1100, 2, 30);
    // GameOver is called again after each screen and goes on with the next step that is still
    // open: lucky find, missions, results. Only this first call has a delay; the later ones pass 0
    // and need a single Step.
    gui()->GameOver(GameOverType::LoseRace, 1.25f);
    Simulate(1.0f);
    EXPECT_FALSE(IsOpen("LuckyFind"));
    Simulate(0.3f);
    EXPECT_TRUE(IsOpen("LuckyFind"));
    EXPECT_FALSE(IsOpen("MissionScreen"));
    EXPECT_FALSE(IsOpen("GameOver"));
    // Challenges are not checked while the lucky find is open; that happens on the way to the
    // missions screen.
    EXPECT_EQ(economy.challengeChecks, 0);

    gui()->GameOver(GameOverType::LoseRace, 0.0f);  // the lucky find is done
    Step();
    EXPECT_TRUE(IsOpen("MissionScreen"));
    EXPECT_FALSE(IsOpen("LuckyFind"));
    EXPECT_FALSE(IsOpen("GameOver"));
    EXPECT_EQ(economy.challengeChecks, 1);
    EXPECT_EQ(Var::timesFinished, finished + 1);

    // The third call must only open the results. Another challenge check or another finished run
    // here would count the same run twice.
    gui()->GameOver(GameOverType::LoseRace, 0.0f);  // the missions screen is closed
    Step();
    EXPECT_TRUE(IsOpen("GameOver"));
    EXPECT_EQ(economy.challengeChecks, 1);
    EXPECT_EQ(Var::timesFinished, finished + 1);
}

TEST_F(GameOverTest, WaveJumpsAreTheTakeOffsNotFromRampsAndNeverFall) {
    struct Case {
        // The expected gain is jumps minus ramp jumps, but not below zero: 25 - 20 adds 5, while
        // 25 - 26 adds 0 and must not lower the stored counts.
        int jumps, rampJumps, added;
    } cases[] = {{25, 20, 5}, {25, 25, 0}, {25, 26, 0}, {0, 3, 0}};
    for (const Case& c : cases) {
        Var::waveJumps = 10;
        Var::waveJumpsTotal = 40;
        Var::jumps = c.jumps;
        Var::rampJumps = c.rampJumps;
        economy.missionsDone = false;
        RunEndsAt(1100, 2, 30);
        gui()->GameOver(GameOverType::LoseRace, 0.0f);
        Step();
        EXPECT_EQ(Var::waveJumps, 10 + c.added) << c.jumps << " jumps, " << c.rampJumps << " from ramps";
        EXPECT_EQ(Var::waveJumpsTotal, 40 + c.added);
        // Rebuilds the whole world between cases instead of only reloading the scene. The pairs
        // stay balanced, because the framework's own TearDown closes the last SetUp made here.
        TearDown();
        SetUp();
    }
}

TEST_F(GameOverTest, WithoutTheScreensContentARunGoesStraightToTheResults) {
    // A mystery box and open missions, but nothing behind those screens yet.
    UnregisterEconomy();
    Var::mysteryBoxCollected = true;
    RunEndsAt(1100, 2, 30);
    // With no economy registered the lucky find and the missions are skipped rather than waited
    // for, so one call and one Step reach the results.
    gui()->GameOver(GameOverType::LoseRace, 0.0f);
    Step();
    EXPECT_TRUE(IsOpen("GameOver"));
    EXPECT_FALSE(IsOpen("LuckyFind"));
    EXPECT_FALSE(IsOpen("MissionScreen"));
}

TEST_F(GameOverTest, ThePracticeRaceShowsItsOwnBlockAndCompletesTheTutorialWhateverItsResult) {
    struct Case {
        GameOverType type;
        int place;
    };
    // The two endings would lead to different blocks after a normal race; here both must show the
    // tutorial block and hide the others.
    for (const Case& c : {Case{GameOverType::WinRace, 1}, Case{GameOverType::LoseRace, 2}}) {
        SCOPED_TRACE(static_cast<int>(c.type));
        ReloadScene();
        Var::tutorialCompleted = false;  // a fresh install: any saved progress counts as past the practice
        // Neither a mystery box nor open missions hold up the practice race's results.
        economy.luckyFindReady = true;
        economy.missionsDone = false;
        Var::mysteryBoxCollected = true;
        // Both counters are read after the reload and compared as differences, since they carry on
        // from one round to the next.
        const int resets = economy.challengeResets;
        const int interstitials = Var::interstitialCount;
        RunEndsAt(900, c.place, 20);
        gui()->GameOver(c.type, 1.25f);
        // 1.3 s is just past the delay of 1.25 s, the moment when a lucky find would have opened
        // after a normal race.
        Simulate(1.3f);
        EXPECT_TRUE(IsOpen("GameOver"));
        EXPECT_FALSE(IsOpen("LuckyFind"));
        EXPECT_FALSE(IsOpen("MissionScreen"));
        EXPECT_TRUE(Active(gui()->gameOverTutorialHolder));
        EXPECT_FALSE(Active(gui()->gameOverPlaceHolder));
        EXPECT_FALSE(Active(gui()->gameOverFirstPlaceHolder));
        EXPECT_FALSE(Active(gui()->gameOverSmallButtonHolder));
        EXPECT_FALSE(Active(gui()->gameOverBuyBoatButton));
        EXPECT_EQ(gui()->gameOverContents->anchoredPosition.y, -270.0f);
        EXPECT_EQ(gui()->gameOverContents->anchoredPosition.x, 0.0f);
        EXPECT_TRUE(Var::tutorialCompleted);
        EXPECT_EQ(economy.challengeResets, resets + 1);
        EXPECT_EQ(Var::interstitialCount, interstitials);  // no interstitial gain for the practice race
        // The flags are put back so that the next round's reload does not start with a lucky find
        // or missions waiting.
        economy.missionsDone = true;
        economy.luckyFindReady = false;
        Var::mysteryBoxCollected = false;
    }
    ReloadScene();
    EXPECT_TRUE(Var::tutorialCompleted);  // saved
}

TEST_F(GameOverTest, WinningRaisesTheLevelForTheNextRunAndResetsTheBestPosition) {
    // Values that differ from the expected ones, so the checks below prove that a win really
    // resets them.
    Var::bestRacePosition = 3;
    Var::bestTravelDistance = 700;
    Var::timesUpgradedInLevel = 2;
    const int games = Var::gameCount;
    const int loads = engine::SceneManager::loadCount();
    Results(GameOverType::WinRace, 1200, 1, 40);
    EXPECT_EQ(Var::startingLevel, 5);
    // Lower places are better, so the reset value is a large number: whatever place the next race
    // gives will improve on it. A 0 here could never be beaten.
    EXPECT_EQ(Var::bestRacePosition, 1000);
    EXPECT_EQ(Var::bestTravelDistance, 0);
    EXPECT_EQ(Var::timesUpgradedInLevel, 0);
    EXPECT_TRUE(Active(gui()->gameOverFirstPlaceHolder));
    EXPECT_FALSE(Active(gui()->gameOverPlaceHolder));
    EXPECT_FALSE(Active(gui()->gameOverCrashedHolder));
    EXPECT_TRUE(gui()->gameOverMenu->anim->GetBool("FirstPlace"));
    EXPECT_EQ(gui()->GameOverDistance->text, "1st");
    const double wallet = Var::totalScore;

    gui()->CollectPoints(false);
    // The blocker and the disabled button take effect within the call, before a frame passes, so a
    // second press in the same frame finds them in place.
    EXPECT_TRUE(Blocked());
    EXPECT_FALSE(gui()->GameOverPointsButton->interactable);
    // The reload has to fall between 1.0 and 2.5 s after the collect, which leaves the coins time
    // to fly.
    Simulate(1.0f);
    EXPECT_EQ(engine::SceneManager::loadCount(), loads);  // the coins are still flying in
    Simulate(1.5f);
    ASSERT_EQ(engine::SceneManager::loadCount(), loads + 1);
    // The new scene read back what the old one saved.
    EXPECT_EQ(Var::startingLevel, 5);
    EXPECT_EQ(Var::gameCount, games + 1);
    // The wallet was read after the booking, so an equal value here means that neither the collect
    // nor the reload paid the run again or lost it. Only the run's own score goes back to zero.
    EXPECT_DOUBLE_EQ(Var::totalScore, wallet);
    EXPECT_EQ(Var::score, 0);
    EXPECT_EQ(logic()->gameState, GameState::MainMenu);
}

TEST_F(GameOverTest, LostRacesKeepTheLevelAndAlternateTheirHints) {
    Var::bestRacePosition = 3;
    // Read once before the loop. The count carries over each reload, so run number n must end at
    // lost + n.
    const int lost = Var::lostRaceCount;
    for (int run = 1; run <= 3; ++run) {
        SCOPED_TRACE(run);
        ReloadScene();
        economy.missionsDone = false;  // three calls of GameOver in this run
        RunEndsAt(900, 2, 10);
        gui()->GameOver(GameOverType::LoseRace, 0.0f);
        Step();
        economy.missionsDone = true;
        gui()->GameOver(GameOverType::LoseRace, 0.0f);
        Step();
        ASSERT_TRUE(IsOpen("GameOver"));
        EXPECT_EQ(Var::lostRaceCount, lost + run);  // one lost race, however often GameOver is called
        EXPECT_TRUE(Var::lastRaceWasLost);
        EXPECT_EQ(Var::startingLevel, 4);
        // Second place improves on the stored 3 in the first run; the later runs equal it and
        // leave it at 2.
        EXPECT_EQ(Var::bestRacePosition, 2);
        EXPECT_TRUE(Active(gui()->gameOverPlaceHolder));
        // The hint follows the count after this race was added: even gives the flips hint, odd the
        // advice to win. Three runs in a row cover both texts, whichever count the test started
        // from.
        EXPECT_EQ(gui()->GameOverSimplePlaceDesc->text, Var::lostRaceCount % 2 == 0
                                                            ? "MORE FLIPS GIVE HIGHER SPEED BOOST"
                                                            : "WIN THE RACE TO ADVANCE");
    }
}

TEST_F(GameOverTest, CrashHintFollowsWhatEndedTheRun) {
    struct Case {
        PawnBase::SpecificCrashType crash;
        const char* hint;
    };
    const Case cases[] = {
        {PawnBase::SpecificCrashType::SolidCrash, "Drag to control the boat in the air"},
        {PawnBase::SpecificCrashType::ObstacleCrash, "Release to stop flipping"},
        {PawnBase::SpecificCrashType::Sinking, "Release to stop flipping"},
        {PawnBase::SpecificCrashType::None, "left as it was"},
    };
    for (const Case& c : cases) {
        // The reload comes first because it brings a new interface; a text set before it would be
        // lost with the old one.
        ReloadScene();
        // A marker text: with crash type None it must survive, which shows that the hint is left
        // alone instead of being cleared.
        gui()->gameOverCrashDesc->text = "left as it was";
        // Has to be set before Results, because the hint is chosen while the results are being
        // opened.
        logic()->initialCrashType = c.crash;
        Results(GameOverType::Crash, 300, 3, 10);
        EXPECT_EQ(gui()->gameOverCrashDesc->text, c.hint);
        EXPECT_TRUE(Active(gui()->gameOverCrashedHolder));
        EXPECT_EQ(Var::startingLevel, 4);
    }
}

TEST_F(GameOverTest, InterstitialGainsByProgressAndEnding) {
    // Six different powers of two, so a result points to one band, and two bands added together
    // would show up as a value that is not in the list.
    Var::interstitialGain0to20 = 1;
    Var::intersitialGain20to40 = 2;
    Var::interstitialGain40to60 = 4;
    Var::interstitialGain60to80 = 8;
    Var::interstitialGain80to100 = 16;
    Var::interstitialGain100 = 32;
    struct Case {
        double progress;
        GameOverType type;
        int gain;
    };
    // A band includes its lower bound: 0.1999 still gives 1, while 0.2 gives 2. From 1.0 on the
    // ending matters too: a lost or won race gets 32, but a crash falls back to the 1 of the first
    // band. Progress above 1, such as 1.7, is accepted.
    const Case table[] = {
        {0.0, GameOverType::Crash, 1},       {0.1999, GameOverType::LoseRace, 1}, {0.2, GameOverType::LoseRace, 2},
        {0.4, GameOverType::Crash, 4},       {0.6, GameOverType::LoseRace, 8},    {0.8, GameOverType::WinRace, 16},
        {0.9999, GameOverType::Crash, 16},   {1.0, GameOverType::LoseRace, 32},   {1.0, GameOverType::Crash, 1},
        {1.7, GameOverType::WinRace, 32},
    };
    for (const Case& c : table)
        EXPECT_EQ(GuiControl::InterstitialGain(c.progress, c.type), c.gain) << c.progress;

    // At the results, from where the boat is on a level 1000 units long.
    struct Run {
        GameOverType type;
        float z;
        int gain;
    };
    // Progress is the boat's z divided by the level length: 1500 / 1000 = 1.5 gives 32 for a lost
    // race but 1 for a crash, and 450 / 1000 = 0.45 gives the 4 of the 40 to 60 band.
    for (const Run& r : {Run{GameOverType::LoseRace, 1500, 32}, Run{GameOverType::Crash, 1500, 1},
                         Run{GameOverType::Crash, 450, 4}}) {
        ReloadScene();
        // Set after the reload, so that starting the new scene cannot replace it.
        Var::levelCompleteDistance = 1000;
        const int before = Var::interstitialCount;
        Results(r.type, r.z, 2, 10);
        EXPECT_EQ(Var::interstitialCount, before + r.gain) << r.z;
    }
}

TEST_F(GameOverTest, ARewardBelowOneCoinResetsAtOnceAndReloadsOnce) {
    const int loads = engine::SceneManager::loadCount();
    const int games = Var::gameCount;
    // A crash adds no place bonus, so the reward stays at 0.4, below the one coin needed for
    // anything to fly to the counter.
    Results(GameOverType::Crash, 100, 3, 0.4);
    gui()->CollectPoints(false);
    // With nothing to fly, the state and the game count change inside the CollectPoints call, and
    // the reload follows within 0.25 s.
    EXPECT_EQ(logic()->gameState, GameState::GameOverCoinsCollected);
    EXPECT_EQ(Var::gameCount, games + 1);
    Simulate(0.25f);
    EXPECT_EQ(engine::SceneManager::loadCount(), loads + 1);
    // Waits longer than a normal collect takes, so a second reload started by the usual coin
    // sequence would be seen.
    Simulate(3.0f);
    EXPECT_EQ(engine::SceneManager::loadCount(), loads + 1);
    EXPECT_EQ(Var::gameCount, games + 1);
}

TEST_F(GameOverTest, CollectDoublingAndSocialPressesAfterTheCollectDoNothing) {
    Cheats::noAds = true;
    Results(GameOverType::LoseRace, 900, 2, 40);
    gui()->CollectPoints(false);
    // Both values are read after the first collect, so the checks measure only the presses that
    // follow it.
    const double wallet = Var::totalScore;
    const double reward = Var::score;
    gui()->CollectPoints(true);
    gui()->DoublePoints();
    gui()->RateButton();
    gui()->InstagramButton();
    EXPECT_DOUBLE_EQ(Var::totalScore, wallet);
    EXPECT_DOUBLE_EQ(Var::score, reward);
    EXPECT_FALSE(gui()->usedDouble);
}

TEST_F(GameOverTest, DoublingPaysTheRunAgainAndASecondPressWithinASecondIsIgnored) {
    AdsManagerInfo* ads = AttachAdvertising();
    Results(GameOverType::LoseRace, 900, 2, 40);
    const double booked = Var::score;  // 40 + 50 x 1.2
    const double wallet = Var::totalScore;
    EXPECT_TRUE(gui()->gameOverDoubleButton->interactable);
    // Two presses with no time between them, and a third after 0.5 s, must send one request in
    // all. Collecting is held back for the same second and is allowed again by 1.1 s.
    gui()->DoublePoints();
    gui()->DoublePoints();
    EXPECT_EQ(host->VideoRequests(), 1);
    EXPECT_FALSE(gui()->canCollectCoins);
    Simulate(0.5f);
    gui()->DoublePoints();
    EXPECT_EQ(host->VideoRequests(), 1);
    Simulate(0.6f);
    EXPECT_TRUE(gui()->canCollectCoins);

    ads->ReceiveVideoReward();
    EXPECT_TRUE(gui()->usedDouble);
    EXPECT_TRUE(gui()->coinsCollected);
    // The doubled part is the booked amount once more: with 40 + 60 = 100 booked, the wallet rises
    // by another 100.
    EXPECT_DOUBLE_EQ(Var::totalScore, wallet + booked);
    // The run's score becomes twice the rounded booking, but at least 50 * 1.2 = 60. For 100
    // booked that is max(60, 200) = 200.
    EXPECT_FLOAT_EQ(static_cast<float>(Var::score), std::max(50.0f * 1.2f, 2.0f * std::nearbyint(float(booked))));
}

TEST_F(GameOverTest, EveryOutcomeOfAVideoOfferReleasesTheBlocker) {
    enum class Outcome { Reward, Refusal, NoAnswer, NoAdvertising };
    for (bool gemsOffer : {false, true}) {
        for (Outcome outcome : {Outcome::Reward, Outcome::Refusal, Outcome::NoAnswer, Outcome::NoAdvertising}) {
            SCOPED_TRACE(std::string(gemsOffer ? "gems" : "double") + " " + std::to_string(int(outcome)));
            engine::HostBridge::ResetForTests();
            ReloadScene();
            // The bridge object from the round before can still be reached through Instance after
            // the reload, so it is destroyed by hand. The Step lets that finish before another is
            // created; a leftover would give the round without advertising a working bridge.
            if (AdsManagerInfo* old = AdsManagerInfo::Instance.get()) engine::Object::Destroy(old->gameObject());
            Step();
            AdsManagerInfo* ads = outcome == Outcome::NoAdvertising ? nullptr : AttachAdvertising();
            Step();
            Results(GameOverType::LoseRace, 900, 2, 40);
            EXPECT_EQ(gui()->gameOverDoubleButton->interactable, ads != nullptr);
            const int gems = Var::secondCurrency;
            if (gemsOffer)
                gui()->GemsForAds();
            else
                gui()->DoublePoints();
            // Without advertising a press must not leave anything pending or raise the blocker,
            // since no answer would ever come to release it.
            EXPECT_EQ(gui()->rewardPending(), ads != nullptr);
            EXPECT_EQ(Blocked(), ads != nullptr);
            switch (outcome) {
                case Outcome::Reward:
                    ads->ReceiveVideoReward();
                    break;
                case Outcome::Refusal:
                    ads->ReceiveVideoFail();
                    break;
                case Outcome::NoAnswer:
                    // Stops one second short of the limit, where the blocker must still be up,
                    // then goes one second past it.
                    Simulate(GuiControl::rewardedVideoTimeout - 1.0f);
                    EXPECT_TRUE(Blocked());
                    Simulate(2.0f);
                    ads->ReceiveVideoReward();  // too late: nothing is paid
                    break;
                case Outcome::NoAdvertising:
                    break;
            }
            EXPECT_FALSE(gui()->rewardPending());
            const bool paid = outcome == Outcome::Reward;
            if (gemsOffer) {
                // The amount comes from Var::gemsForAd, so the check follows that setting. In
                // unpaid rounds the balance must be exactly what it was before the press.
                EXPECT_EQ(Var::secondCurrency, gems + (paid ? Var::gemsForAd : 0));
                // A paid gem reward collects the run's coins too; that collect keeps its own blocker.
                EXPECT_EQ(gui()->coinsCollected, paid);
            } else {
                EXPECT_EQ(gui()->usedDouble, paid);
                EXPECT_EQ(gui()->coinsCollected, paid);
            }
            if (!paid) {
                EXPECT_FALSE(Blocked());
            }
        }
    }
}

TEST_F(GameOverTest, TheVideoTimeOutDoesNotCountWhileTheAppIsPaused) {
    AttachAdvertising();
    Step();
    Results(GameOverType::Crash, 300, 3, 40);
    gui()->GemsForAds();
    engine::Engine::Get().SetApplicationPaused(true);
    // Three times the limit passes while the app is paused, and the offer must still be open.
    Simulate(GuiControl::rewardedVideoTimeout * 3);
    EXPECT_TRUE(gui()->rewardPending());
    engine::Engine::Get().SetApplicationPaused(false);
    // A single frame of 60 s arrives after the pause. If it were counted, the offer would end
    // before the player could see the video's answer.
    Step(1, 60.0f);  // the first frame back covers the whole pause
    EXPECT_TRUE(gui()->rewardPending());
    // From here time counts normally again, and the full limit plus half a second is enough to end
    // the offer.
    Simulate(GuiControl::rewardedVideoTimeout + 0.5f);
    EXPECT_FALSE(gui()->rewardPending());
    EXPECT_FALSE(Blocked());
}

TEST_F(GameOverTest, AnUnlockedBoatIsShownAfterTheCollectAndBeforeTheReload) {
    economy.unlockedShips = {"Duck", "Frog"};
    const int loads = engine::SceneManager::loadCount();
    const int games = Var::gameCount;
    Results(GameOverType::WinRace, 1200, 1, 40);
    gui()->CollectPoints(false);
    Simulate(2.0f);
    EXPECT_TRUE(IsOpen("ChallengeCompletePopup"));
    // One boat is shown at a time: Frog waits in the list until the popup for Duck has been
    // closed.
    EXPECT_EQ(economy.shown, std::vector<std::string>{"Duck"});
    EXPECT_EQ(gui()->currentlyUnlockedSkin, "Duck");
    EXPECT_EQ(logic()->gameState, GameState::GameOverCoinsCollected);
    // The collect raised the blocker, and it has to be down again here or the player could not
    // press anything in the popup.
    EXPECT_FALSE(Blocked());
    Simulate(3.0f);
    EXPECT_EQ(engine::SceneManager::loadCount(), loads);  // the popup waits for the player
    EXPECT_EQ(Var::gameCount, games);

    // Passing true equips the boat being shown, so the first popup selects Duck.
    gui()->CloseBoatPopup(true);
    gui()->CloseChallengeCompletePopup(true);
    Step();
    EXPECT_TRUE(IsOpen("ChallengeCompletePopup"));  // the next boat
    EXPECT_EQ(economy.shown, (std::vector<std::string>{"Duck", "Frog"}));
    Simulate(1.0f);
    EXPECT_EQ(engine::SceneManager::loadCount(), loads);

    // Passing false leaves the selection alone, so Duck stays equipped. No further boat is
    // waiting, and the reload that was held back follows within 0.3 s.
    gui()->CloseBoatPopup(false);
    gui()->CloseChallengeCompletePopup(false);
    Simulate(0.3f);
    ASSERT_EQ(engine::SceneManager::loadCount(), loads + 1);
    EXPECT_EQ(Var::selectedShipName, "Duck");  // equipped from the first popup, and saved
    EXPECT_EQ(Var::gameCount, games + 1);
}

TEST_F(GameOverTest, TimedGemsFlyFromTheStoreCardAndCountUp) {
    // The offer's position is where the gems start to fly. It is used up by the call, which the
    // has_value check below confirms.
    economy.offer = engine::Vector3(1, 2, 0);
    Var::secondCurrency = 30;
    Var::gemsForTime = 5;
    gui()->GemsForTimeComplete();
    // The balance is booked at once and only the text lags behind: it does not yet read 35 after
    // 0.5 s, but does after 2.1 s.
    EXPECT_EQ(Var::secondCurrency, 35);
    EXPECT_FALSE(economy.offer.has_value());
    Simulate(0.5f);
    EXPECT_NE(gui()->secondaryCurrencyText->text, "35");
    Simulate(1.6f);
    EXPECT_EQ(gui()->secondaryCurrencyText->text, "35");
}

TEST_F(GameOverTest, ReviveCountsDownAndEitherRevivesOrShowsTheResults) {
    RunEndsAt(300, 3, 10);
    // The state is set directly instead of through GameOver, so no results screen is already on
    // its way and the one seen later must come from the revive running out.
    logic()->gameState = GameState::GameOver;
    logic()->gameOverType = GameOverType::Crash;
    gui()->ShowRevive();
    EXPECT_TRUE(gui()->reviveShown);
    // The flag is set at once but the popup opens about a second later: closed at 0.9 s, open at
    // 1.1 s. At 3.1 s the bar is partly filled, by 6.2 s the popup has closed, and by 6.8 s the
    // results are open.
    Simulate(0.9f);
    EXPECT_FALSE(IsOpen("RevivePopup"));
    Simulate(0.2f);
    EXPECT_TRUE(IsOpen("RevivePopup"));
    Simulate(2.0f);
    const float fill = gui()->reviveBar->fillAmount;
    EXPECT_GT(fill, 0.0f);
    EXPECT_LT(fill, 1.0f);
    Simulate(3.1f);
    EXPECT_FALSE(IsOpen("RevivePopup"));
    Simulate(0.6f);
    EXPECT_TRUE(IsOpen("GameOver"));

    ReloadScene();
    RunEndsAt(300, 3, 10);
    logic()->gameState = GameState::GameOver;
    gui()->ShowRevive();
    Simulate(2.0f);
    gui()->DoRevive();
    EXPECT_EQ(logic()->gameState, GameState::Gameplay);
    EXPECT_FALSE(IsOpen("RevivePopup"));
    // The bar must hold this value for the next 5 s. That shows the countdown was really stopped,
    // not just hidden, as a running one would end by opening the results over the revived run.
    const float stopped = gui()->reviveBar->fillAmount;
    Simulate(5.0f);
    EXPECT_EQ(gui()->reviveBar->fillAmount, stopped);
    EXPECT_FALSE(IsOpen("GameOver"));
}

TEST_F(GameOverTest, TheSpecialBoatOfferSellsTheTriedBoatOnce) {
    // Set before the reload, because the offer is opened while the new scene starts.
    Var::needsSpecialBoatPopup = true;
    // Written in lower case on purpose for the look-up: the popup keeps the name as it was given,
    // while the purchase stores the boat's proper name, "Duck".
    Var::triedShipName = "duck";
    Var::secondCurrency = 250;  // the boat costs 100
    ReloadScene();
    ASSERT_TRUE(IsOpen("SpecialBoatPopup"));
    auto* popup = dynamic_cast<ui::DuckyPopup*>(ui::MenuScreen::GetByName("SpecialBoatPopup"));
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->boatName(), "duck");
    // Two presses must charge once: 250 - 100 = 150. A second charge would leave 50.
    popup->BuyButton();
    popup->BuyButton();
    EXPECT_EQ(Var::secondCurrency, 150);
    EXPECT_EQ(Var::selectedShipName, "Duck");
    EXPECT_NE(std::find(Var::boughtShips.begin(), Var::boughtShips.end(), "Duck"), Var::boughtShips.end());
    // The popup closes by itself after the purchase and hands over to the main screen; 2.5 s is
    // enough for both.
    Simulate(2.5f);
    EXPECT_FALSE(IsOpen("SpecialBoatPopup"));
    EXPECT_TRUE(IsOpen("MainScreen"));
}

}  // namespace
