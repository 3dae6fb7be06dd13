/*
 * Tests the game logic object on a bare engine: remote tuning, ending a run, race ranking, the
 * daily reset, skin lookup, sign-in and the leaderboard. Most tests create a GameLogic, change its
 * fields or the global Var state, step the engine so that start and update work or delayed answers
 * arrive, and then read the fields, fake listeners or captured log lines. Var, the clock, the
 * listener slots and the services outlive a single object, so the order of reset, set-up and
 * stepping matters throughout. Files go to a scratch folder that is new for each test.
 */
#include <gtest/gtest.h>

#include <unistd.h>
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>

#include "boats/ShipSkin.h"
#include "core/GameLogic.h"
#include "core/RacerSpawner.h"
#include "core/The.h"
#include "core/Var.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/GameService.h"
#include "engine/platform/LocalGameService.h"
#include "engine/platform/RemoteConfig.h"
#include "tests/engine/platform/LocalHttpServer.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/FakeListeners.h"
#include "tests/support/ScratchDataFolder.h"

namespace fs = std::filesystem;

namespace {

// Keeps the last rank it was given and how often one was given, so a test can tell a boat that was
// never ranked from one whose rank merely did not change.
class FakePawn : public PawnBase {
  public:
    void SetPosition(int newPosition) override {
        position = newPosition;
        ++calls;
    }
    void StartMoving() override {}
    int position = 0;
    int calls = 0;
};

class FakeSpawner : public RacerSpawner {};

class GameLogicTest : public testing_support::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::GameService::ResetForTests();
        dir_ = testing_support::NewScratchPath("gl");
        fs::remove_all(dir_);
        // The data folder is redirected before a test body can create a GameLogic, because
        // creation loads saved progress and may start a sign-in that writes files.
        engine::DataFolder::SetOverride(dir_.string());
        Var::loggedIn = false;
        Var::hadSuccessfulLogin = false;
        // The callback holds a pointer to this fixture, so tear-down unsubscribes before anything
        // else; a line logged after the fixture is gone would reach a dead object.
        logSub_ =
            engine::Log::Subscribe([this](engine::LogLevel, const std::string& l) { lines_.push_back(l); });
    }
    void TearDown() override {
        engine::Log::Unsubscribe(logSub_);
        // The clock is static and a test may have replaced it with a fixed time, which later tests
        // would otherwise inherit.
        GameLogic::clock = [] { return std::time(nullptr); };
        engine::GameService::ResetForTests();
        engine::DataFolder::ResetForTests();
        fs::remove_all(dir_);
        EngineTest::TearDown();
    }
    static GameLogic* MakeLogic() {
        return engine::GameObject::Create("GameLogic")->AddComponent<GameLogic>();
    }
    // Appends in call order and does not sort, so tests can add boats out of race order and leave
    // the ordering to the logic.
    static FakePawn* AddPawn(GameLogic* logic, float z) {
        auto* p = engine::GameObject::Create("Boat")->AddComponent<FakePawn>();
        p->transform().setPosition({0, 0, z});
        logic->pawns.push_back(p);
        return p;
    }
    // Compares whole lines, not parts of them, so the expected text must match the log letter for
    // letter.
    int Count(const std::string& line) const {
        return static_cast<int>(std::count(lines_.begin(), lines_.end(), line));
    }
    // Makes writes to the data folder fail by placing it beneath a regular file, where no
    // directory can be created. The blocker lies beside dir_, not inside it, so tear-down does not
    // remove it and each test that calls this deletes it.
    void BlockDataFolder() {
        const fs::path blocker = dir_.string() + "-file";
        // The stream is a temporary that closes at the end of the statement, so the file is on
        // disk before the override points below it.
        std::ofstream(blocker) << "x";
        engine::DataFolder::SetOverride((blocker / "sub").string());
        blocker_ = blocker;
    }

    fs::path dir_, blocker_;
    int logSub_ = 0;
    std::vector<std::string> lines_;
};

TEST_F(GameLogicTest, CreationRegistersAndAppliesRemoteTuningOncePerLaunch) {
    // A configuration that is already in, so the tuning sequence applies it without waiting.
    testing_support::LocalHttpServer server;
    server.server().Get("/config", [](const httplib::Request&, httplib::Response& res) {
        res.set_content(R"({"gems_for_ad": 31})", "application/json");
    });
    ASSERT_TRUE(server.Start());
    engine::RemoteConfig::ResetForTests();
    engine::RemoteConfig::Fetch(server.Url("/config"), 2.0f);
    ASSERT_TRUE(testing_support::PumpFramesUntil([] { return !engine::RemoteConfig::fetching(); }));
    // The wait above ends when fetching stops, whether it worked or not; a count above zero shows
    // that the settings really arrived.
    ASSERT_GT(engine::RemoteConfig::GetSettingsCount(), 0);
    const int savedGems = Var::gemsForAd;

    Var::mysteryBoxCollected = true;
    Var::firstRunInSession = false;  // a later scene of the same launch: no tuning
    // 5 differs from the served 31, so a value still at 5 proves that this creation applied no
    // tuning.
    Var::gemsForAd = 5;
    MakeLogic();
    Step(2);
    EXPECT_EQ(Var::gemsForAd, 5);

    Var::firstRunInSession = true;
    GameLogic* logic = MakeLogic();
    Step(2);
    EXPECT_EQ(The::gameLogic.get(), logic);
    EXPECT_EQ(Var::gemsForAd, 31) << "the first scene of a launch applies the remote tuning";
    EXPECT_FALSE(Var::mysteryBoxCollected);
    EXPECT_EQ(logic->gameState, GameState::MainMenu);
    EXPECT_TRUE(logic->allCoinsCollected);

    // Var fields are static, so the tuned value would otherwise carry over into later tests.
    Var::gemsForAd = savedGems;
    engine::RemoteConfig::ResetForTests();
    server.Stop();
}

TEST_F(GameLogicTest, EndRunEndsOnceAndTellsTheInterface) {
    struct Case {
        const char* name;
        GameState before;
        GameOverType type;
        bool ends;
    };
    const Case cases[] = {
        {"crash in play", GameState::Gameplay, GameOverType::Crash, true},
        {"finish in play", GameState::Gameplay, GameOverType::WinRace, true},
        {"a boat that crashes on the start line", GameState::MainMenu, GameOverType::Crash, true},
        {"already over", GameState::GameOver, GameOverType::LoseRace, false},
        {"coins counted", GameState::GameOverCoinsCollected, GameOverType::Crash, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Logics from earlier cases have not been destroyed, but the interface slot is emptied and
        // filled again for each case, so the fake counts only this case's calls.
        testing_support::ClearListeners();
        auto* ui = testing_support::MakeListener<testing_support::FakeRunListener>();
        GameLogic* logic = MakeLogic();
        logic->gameState = c.before;
        logic->gameOverType = GameOverType::None;
        logic->EndRun(c.type, 1.5f);
        // Holds for every row: either this call ended the run or the run was over already.
        EXPECT_TRUE(logic->RunOver());
        if (c.ends) {
            EXPECT_EQ(logic->gameState, GameState::GameOver);
            EXPECT_EQ(logic->gameOverType, c.type);
            ASSERT_EQ(ui->gameOvers.size(), 1u);
            EXPECT_EQ(ui->gameOvers[0], std::make_pair(c.type, 1.5f));
        } else {
            EXPECT_EQ(logic->gameState, c.before);
            EXPECT_EQ(logic->gameOverType, GameOverType::None);
            EXPECT_TRUE(ui->gameOvers.empty());
        }
        // A second end (the wreck sliding over the line) changes nothing.
        logic->EndRun(GameOverType::WinRace, 0.0f);
        // At most one covers both kinds of row: a run that ended stays at its one report, and a
        // refused one stays at zero.
        EXPECT_LE(ui->gameOvers.size(), 1u);
    }
    // Without an interface the run still ends.
    testing_support::ClearListeners();
    GameLogic* bare = MakeLogic();
    bare->gameState = GameState::Gameplay;
    bare->EndRun(GameOverType::LoseRace, 1.0f);
    EXPECT_EQ(bare->gameState, GameState::GameOver);
    EXPECT_EQ(bare->gameOverType, GameOverType::LoseRace);
}

// Builds scenes with different sets of listeners and compares the logged lines as an ordered list.
// A missing, repeated or reordered line therefore fails, and the expected lists must follow the
// order in which the logic checks its slots.
TEST_F(GameLogicTest, AFullGameSceneLogsEachMissingListenerOnceItHasStarted) {
    const auto missingLines = [this] {
        std::vector<std::string> found;
        for (const std::string& l : lines_)
            if (l.rfind("GameLogic: no ", 0) == 0) found.push_back(l);
        return found;
    };
    struct Case {
        const char* name;
        bool fullScene;
        bool withInterface;  // run and player listeners, the shop's power icons
        bool withTutorial;
        bool withCourse;  // course listener and level colours
        std::vector<std::string> logged;
    };
    // Expected texts are built from the slots' own names, so renaming a slot does not break the
    // test.
    const std::string run = std::string("GameLogic: no ") + The::runListener.name();
    const std::string player = std::string("GameLogic: no ") + The::playerListener.name();
    const std::string tutorial = std::string("GameLogic: no ") + The::tutorialListener.name();
    const std::string course = std::string("GameLogic: no ") + The::courseListener.name();
    const std::string colors = std::string("GameLogic: no ") + The::levelColors.name();
    const std::string icons = std::string("GameLogic: no ") + The::powerIcons.name();
    std::vector<std::string> economy;
    for (const char* name : {The::missions.name(), The::shop.name(), The::specialBoat.name(), The::store.name(),
                             The::upgrades.name(), The::streak.name(), The::challengeListener.name(),
                             The::luckyFind.name()})
        economy.push_back(std::string("GameLogic: no ") + name);
    // The economy slots are filled together by one fake, so they are missing together too; this
    // appends all eight lines after the others.
    auto with = [&economy](std::vector<std::string> lines) {
        lines.insert(lines.end(), economy.begin(), economy.end());
        return lines;
    };
    const Case cases[] = {
        {"bare game scene", true, false, false, false, with({run, player, tutorial, course, colors, icons})},
        {"only the track", true, false, false, true, with({run, player, tutorial, icons})},
        {"all but the tutorial", true, true, false, true, {tutorial}},
        {"everything", true, true, true, true, {}},
        {"a test scene is not checked", false, false, false, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Logics from earlier cases must go first, or they could log into this case. The captured
        // lines are cleared last, after the reset and the emptying of the slots.
        engine::Engine::Get().Reset();
        testing_support::ClearListeners();
        lines_.clear();
        {
            engine::Engine::BuildScope scope;  // wakes everything together, as a scene build does
            // The flag is set inside the build scope, so it is in place before the logic wakes.
            MakeLogic()->checkListeners = c.fullScene;
            if (c.withInterface) {
                testing_support::MakeListener<testing_support::FakeRunListener>();
                testing_support::MakeListener<testing_support::FakePlayerListener>();
                testing_support::MakeListener<testing_support::FakePowerIcons>();
                testing_support::MakeListener<testing_support::FakeEconomyScreens>();
            }
            if (c.withTutorial) testing_support::MakeListener<testing_support::FakeTutorialListener>();
            if (c.withCourse) {
                testing_support::MakeListener<testing_support::FakeCourseListener>();
                testing_support::MakeListener<testing_support::FakeLevelColors>();
            }
        }
        EXPECT_TRUE(missingLines().empty()) << "nothing is judged before the scene has started";
        Step(3);
        EXPECT_EQ(missingLines(), c.logged) << "once each, after the first frame";
    }
}

TEST_F(GameLogicTest, AListenerSlotEmptiesWithItsOwner) {
    testing_support::ClearListeners();
    auto* first = testing_support::MakeListener<testing_support::FakeRunListener>();
    ASSERT_EQ(The::runListener.get(), first);
    auto* second = testing_support::MakeListener<testing_support::FakeRunListener>();
    EXPECT_EQ(The::runListener.get(), second) << "the newest registration wins";
    // Unregistering names its owner, and the slot is emptied only if that owner still holds it.
    // Without this, an old scene's listener going away late would clear the one that replaced it.
    The::runListener.Unregister(*first);
    EXPECT_EQ(The::runListener.get(), second) << "an older listener cannot unregister the newer one";
    // The slot is read after a step, once the destruction has been carried out. With no run
    // listener left, its name leads the list of missing ones.
    engine::Object::Destroy(second->gameObject());
    Step(1);
    EXPECT_EQ(The::runListener.get(), nullptr);
    EXPECT_EQ(The::MissingListeners().front(), The::runListener.name());
}

// Ranks start after the racers that have not spawned yet. With 6 racers and 4 spawned, 2 count as
// ahead, so the boats at z = 120.5, 40, 10 and -3 get ranks 3, 4, 5 and 6.
TEST_F(GameLogicTest, RankingCountsUnspawnedRacersAsAhead) {
    GameLogic* logic = MakeLogic();
    auto* spawner = engine::GameObject::Create("Racing")->AddComponent<FakeSpawner>();
    spawner->racerCount = 6;
    spawner->racersSpawned = 4;
    FakePawn* third = AddPawn(logic, 10.0f);
    FakePawn* fourth = AddPawn(logic, 40.0f);
    FakePawn* lead = AddPawn(logic, 120.5f);
    FakePawn* last = AddPawn(logic, -3.0f);
    Step();
    EXPECT_EQ(lead->position, 3);
    EXPECT_EQ(fourth->position, 4);
    EXPECT_EQ(third->position, 5);
    EXPECT_EQ(last->position, 6);
    EXPECT_EQ(logic->pawns.front().get(), lead) << "the list itself is kept in race order";

    // With all 6 spawned the offset is 0, so the boat moved to z = 500 takes rank 1 and the former
    // leader drops to 2.
    spawner->racersSpawned = 6;
    last->transform().setPosition({0, 0, 500});
    Step();
    EXPECT_EQ(last->position, 1);
    EXPECT_EQ(lead->position, 2);
}

TEST_F(GameLogicTest, RankingWithoutSpawnerStartsAtOne) {
    GameLogic* logic = MakeLogic();
    FakePawn* a = AddPawn(logic, 1.0f);
    FakePawn* b = AddPawn(logic, 2.0f);
    Step();
    EXPECT_EQ(b->position, 1);
    EXPECT_EQ(a->position, 2);
}

// Every comparison with NaN is false, so a plain "greater z" test is not a valid sort order once
// such a boat is in the list. The ranking has to put it last and still hand out each rank once.
TEST_F(GameLogicTest, TiesNaNAndDestroyedBoatsStillGiveAPermutation) {
    GameLogic* logic = MakeLogic();
    std::vector<FakePawn*> boats = {AddPawn(logic, 5.0f), AddPawn(logic, 5.0f), AddPawn(logic, 5.0f),
                                    AddPawn(logic, NAN), AddPawn(logic, 9.0f)};
    // At z = 9 this boat would lead, so if it stayed in the list the others would get ranks 2 to
    // 5.
    engine::Object::Destroy(boats[4]->gameObject());
    Step(2);
    ASSERT_EQ(logic->pawns.size(), 4u) << "a destroyed boat leaves the list";
    std::vector<int> positions;
    for (int i = 0; i < 4; ++i)
        positions.push_back(boats[i]->position);
    // Three boats share z = 5 and may come in any order, so only the set of ranks is compared.
    std::sort(positions.begin(), positions.end());
    EXPECT_EQ(positions, (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(boats[3]->position, 4) << "an undefined position ranks last";
}

TEST_F(GameLogicTest, RankingOnlyInMainMenuAndGameplay) {
    struct Case {
        GameState state;
        bool ranks;
    };
    const Case cases[] = {{GameState::MainMenu, true},
                          {GameState::Gameplay, true},
                          {GameState::GameOver, false},
                          {GameState::GameOverCoinsCollected, false}};
    for (const Case& c : cases) {
        GameLogic* logic = MakeLogic();
        FakePawn* p = AddPawn(logic, 1.0f);
        logic->gameState = c.state;
        Step();
        // The call count is checked rather than the rank, since it shows directly whether the
        // logic ranked the boat in this state.
        EXPECT_EQ(p->calls > 0, c.ranks) << static_cast<int>(c.state);
    }
}

// Builds a local time for the date tests. The tm fields count years from 1900 and months from 0,
// and a negative tm_isdst lets mktime work out daylight saving itself. The default hour is noon,
// far enough from midnight that a clock change cannot move the date.
std::time_t LocalTime(int year, int month, int day, int hour = 12) {
    std::tm t{};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_isdst = -1;
    return std::mktime(&t);
}

// Only day numbers within the year are compared. 20 January is day 20 in both years, so a whole
// year apart counts as the same day, while 31 December is day 366 in 2024 and 365 in 2025 and
// counts as a new one.
TEST_F(GameLogicTest, NewDayIsJudgedByDayOfYearOnly) {
    struct Case {
        const char* name;
        std::time_t before, now;
        bool newDay;
    };
    const Case cases[] = {
        {"same day, later hour", LocalTime(2026, 5, 4, 1), LocalTime(2026, 5, 4, 23), false},
        {"next day", LocalTime(2026, 5, 4), LocalTime(2026, 5, 5), true},
        {"same date a year later", LocalTime(2025, 1, 20), LocalTime(2026, 1, 20), false},
        {"new year's day after 31 December", LocalTime(2025, 12, 31), LocalTime(2026, 1, 1), true},
        {"31 December of a leap year", LocalTime(2024, 12, 31), LocalTime(2025, 12, 31), true},
    };
    for (const Case& c : cases) {
        Var::lastDay = GameLogic::DayOfYear(c.before);
        // Any value but 0 would do: a new day resets it to 0, the same day leaves it at 4.
        Var::gemsForAdsToday = 4;
        Var::SaveData();  // creation loads the saved progress, so the case's state must be the saved one
        // The time is copied into the lambda, so the clock does not depend on the loop variable
        // after the case ends.
        GameLogic::clock = [t = c.now] { return t; };
        MakeLogic();
        Step();
        EXPECT_EQ(Var::gemsForAdsToday, c.newDay ? 0 : 4) << c.name;
        EXPECT_EQ(Var::lastDay, GameLogic::DayOfYear(c.now)) << c.name;
    }
    EXPECT_EQ(GameLogic::DayOfYear(LocalTime(2024, 12, 31)), 366);
    EXPECT_EQ(GameLogic::DayOfYear(LocalTime(2026, 1, 1)), 1);
}

TEST_F(GameLogicTest, SceneStartMarksCoinsMissedBeforeTutorial) {
    Var::tutorialCompleted = false;
    GameLogic* practice = MakeLogic();
    Step();
    EXPECT_FALSE(practice->allCoinsCollected);
    Var::tutorialCompleted = true;
    GameLogic* race = MakeLogic();
    Step();
    EXPECT_TRUE(race->allCoinsCollected);
    // Put back because the flag is static and outlives this test.
    Var::tutorialCompleted = false;
}

TEST_F(GameLogicTest, SkinLookupIgnoresCase) {
    GameLogic* logic = MakeLogic();
    // Catalogue records; the entry's name is what the lookup compares.
    auto jet = std::make_shared<ShipSkin>();
    auto speed = std::make_shared<ShipSkin>();
    auto shadow = std::make_shared<ShipSkin>();
    // Two entries differ only in case. The first match in list order wins, so even the exact
    // spelling "jetski4" finds the earlier "Jetski4" record and never the shadow one.
    logic->shipSkins = {{"Speedboat", speed}, {"Jetski4", jet}, {"jetski4", shadow}};
    struct Case {
        const char* name;
        ShipSkin* want;
    };
    // Apart from case the whole name must match: a prefix, a trailing space and an empty name all
    // give null.
    const Case cases[] = {{"JETSKI4", jet.get()},     {"jetski4", jet.get()}, {"Jetski4", jet.get()},
                          {"SPEEDBOAT", speed.get()}, {"", nullptr},          {"Jetski", nullptr},
                          {"Jetski4 ", nullptr},      {"Yacht", nullptr}};
    for (const Case& c : cases)
        EXPECT_EQ(logic->GetSkinByName(c.name), c.want) << '"' << c.name << '"';
}

// The return value is the state at the moment of the call, while the answer comes with the next
// step. The first call therefore returns false even though the sign-in succeeds, and only a later
// call returns true.
TEST_F(GameLogicTest, SignInAnswersLaterThenSaves) {
    EXPECT_FALSE(GameLogic::SocialLogIn(false)) << "returns the state before the answer";
    EXPECT_EQ(Count("LEADERBOARD: starting to log in"), 1);
    EXPECT_FALSE(Var::loggedIn);
    Step();
    EXPECT_TRUE(Var::loggedIn);
    EXPECT_TRUE(Var::hadSuccessfulLogin);
    EXPECT_TRUE(engine::DataFolder::Exists(Var::savePath)) << "the sign-in reached the progress file";
    EXPECT_EQ(Count("LEADERBOARD: user logged in"), 1);
    EXPECT_TRUE(GameLogic::SocialLogIn(false));
}

TEST_F(GameLogicTest, FailedSignInKeepsSavedFlagAndRetriesNextLoad) {
    BlockDataFolder();
    // This flag marks a returning player, and creating the logic then tries to sign in without
    // being asked. It is set before MakeLogic for that reason.
    Var::hadSuccessfulLogin = true;
    MakeLogic();  // silent sign-in for a returning player
    EXPECT_EQ(Count("LEADERBOARD: starting to log in"), 1);
    Step();
    EXPECT_EQ(Count("LEADERBOARD: login failed"), 1);
    EXPECT_FALSE(Var::loggedIn);
    // A failure must leave the saved flag alone, since it is what makes the next scene load try
    // again.
    EXPECT_TRUE(Var::hadSuccessfulLogin);

    engine::DataFolder::SetOverride(dir_.string());
    fs::remove(blocker_);
    MakeLogic();  // the next scene load tries again
    Step();
    EXPECT_TRUE(Var::loggedIn);
    MakeLogic();  // signed in now: no more silent attempts
    Step();
    // The total of two is the failed attempt and the successful retry; the third creation added
    // none.
    EXPECT_EQ(Count("LEADERBOARD: starting to log in"), 2);
}

// The fixture clears hadSuccessfulLogin, so creating the logic has no earlier sign-in to repeat.
TEST_F(GameLogicTest, NoSilentSignInForNewPlayer) {
    MakeLogic();
    Step();
    EXPECT_EQ(Count("LEADERBOARD: starting to log in"), 0);
}

TEST_F(GameLogicTest, LeaderboardWhileSignedOutOpensAfterSignIn) {
    auto* ui = testing_support::MakeListener<testing_support::FakeRunListener>();
    // A reference, not a copy, so the later checks see screens that were closed after this line.
    const std::vector<std::string>& closed = ui->closedScreens;
    auto shown = [&] {
        return std::count_if(lines_.begin(), lines_.end(),
                             [](const std::string& l) { return l.rfind("Leaderboard \"", 0) == 0; });
    };
    GameLogic::ShowLeaderboard();
    EXPECT_EQ(shown(), 0) << "not before the sign-in answers";
    EXPECT_TRUE(closed.empty());
    Step();
    EXPECT_EQ(shown(), 1);
    // The loading screen is closed when the answer arrives, not when the button is pressed.
    EXPECT_EQ(closed, std::vector<std::string>{"IntegrationLoading"});
    EXPECT_TRUE(Var::loggedIn);
    GameLogic::ShowLeaderboard();  // signed in: at once
    EXPECT_EQ(shown(), 2);
}

// Both requests are sent and both are answered, but the wish to see the leaderboard is used up by
// the first success, so the second answer opens nothing.
TEST_F(GameLogicTest, OverlappingSignInsOpenLeaderboardOnce) {
    GameLogic::ShowLeaderboard();
    GameLogic::ShowLeaderboard();  // pressed again before the first answer
    EXPECT_EQ(Count("LEADERBOARD: starting to log in"), 2) << "each press starts its own request";
    Step();
    EXPECT_EQ(std::count_if(lines_.begin(), lines_.end(),
                            [](const std::string& l) { return l.rfind("Leaderboard \"", 0) == 0; }),
              1);
    EXPECT_EQ(Count("LEADERBOARD: user logged in"), 2);
    EXPECT_TRUE(engine::DataFolder::Exists(Var::savePath));
}

TEST_F(GameLogicTest, FailedSignInNeverOpensLeaderboard) {
    BlockDataFolder();
    GameLogic::ShowLeaderboard();
    Step();
    EXPECT_EQ(Count("LEADERBOARD: login failed"), 1);
    EXPECT_TRUE(std::none_of(lines_.begin(), lines_.end(),
                             [](const std::string& l) { return l.rfind("Leaderboard \"", 0) == 0; }));
    // The blocker is outside the scratch folder that tear-down deletes.
    fs::remove(blocker_);
}

TEST_F(GameLogicTest, ScoresGoToLeaderboardOnlyWhenSignedIn) {
    GameLogic::OnAddScoreToLeaderborad(3);
    Step();
    EXPECT_EQ(Count("LEADERBOARD: successfully added score"), 0);
    // A score reported while signed out does not even create the leaderboard file.
    EXPECT_FALSE(engine::DataFolder::Exists(engine::LocalGameService::kLeaderboardFile));

    GameLogic::SocialLogIn(false);
    Step();
    Var::startingLevel = 4;
    GameLogic::OnAddScoreToLeaderborad(Var::startingLevel);
    Step();
    EXPECT_EQ(Count("LEADERBOARD: successfully added score"), 1);
    // The cast is unchecked and relies on the platform service being the local one, which keeps
    // its entries readable here.
    auto& local = static_cast<engine::LocalGameService&>(engine::GameService::Platform());
    ASSERT_EQ(local.Entries(Var::leaderboardAndroid).size(), 1u);
    EXPECT_EQ(local.Entries(Var::leaderboardAndroid)[0].score, 4);

    GameLogic::OnLogOut();
    EXPECT_FALSE(Var::loggedIn);
    GameLogic::OnAddScoreToLeaderborad(9);
    Step();
    // The entry still holds 4, so the 9 reported after signing out was dropped.
    EXPECT_EQ(local.Entries(Var::leaderboardAndroid)[0].score, 4);
    Var::startingLevel = 0;
}

TEST_F(GameLogicTest, ScoreReportFailureIsLogged) {
    GameLogic::SocialLogIn(false);
    Step();
    // The board cannot be written: a folder stands where its file should go.
    fs::create_directories(dir_ / "leaderboards.json");
    GameLogic::OnAddScoreToLeaderborad(2);
    Step();
    EXPECT_EQ(Count("LEADERBOARD: coouldnt add score"), 1);
}

}  // namespace
