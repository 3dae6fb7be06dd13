#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "boats/ShipSkin.h"
#include "core/GameLogic.h"
#include "core/PawnBase.h"
#include "core/The.h"
#include "core/Var.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "tests/support/EngineFixture.h"
#include "text/Lang.h"
#include "tests/support/ScratchDataFolder.h"
#include "ui/EconomyListeners.h"
#include "ui/GuiControl.h"
#include "ui/MainMenu.h"
#include "ui/MenuScreen.h"

namespace {

using engine::GameObject;
using ui::MenuScreen;

// Stands in for a boat in the logic's pawn list. The counter shows whether StartGame reached the
// pawns and that a refused or repeated start did not.
class CountingPawn : public PawnBase {
  public:
    void SetPosition(int) override {}
    void StartMoving() override { ++started; }
    int started = 0;
};

// The economy's screens as the interface sees them.
class FakeEconomy : public engine::Component,
                    public ui::MissionsListener,
                    public ui::ShopListener,
                    public ui::SpecialBoatListener {
  public:
    // The mission calls are counted and the flags can be set by a test, while newShips only ever
    // goes from false to true through SetHasNewShips. Tests read the fields directly through
    // economy_.
    void GenerateMissions() override { ++generated; }
    void CheckNewMissions() override { ++checked; }
    bool AllMissionsComplete() const override { return missionsDone; }
    bool HasNewShips() const override { return newShips; }
    void SetHasNewShips() override { newShips = true; }
    void SetSpecialBoat(const std::string& name) override { specialBoat = name; }
    bool missionsDone = true, newShips = false;
    int generated = 0, checked = 0;
    std::string specialBoat;
};

// The size of this list is also the number of screens the first test expects in the registry, so
// each entry has to register exactly once.
const char* const kScreens[] = {"MainScreen", "InGame", "GameOver", "Store", "Shop", "MissionScreen", "Options",
                                "LuckyFind", "ChallengeCompletePopup", "SpecialBoatPopup", "RateUs",
                                "IntegrationLoading", "ExitPopup", "RevivePopup", "PowerUpPopup", "OfflineCoins"};

// The interface root as the game scene builds it, with every named screen below it.
class GuiControlTest : public testing_support::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        MenuScreen::ClearRegistry();
        // The folder must exist before GameLogic is added below, because that loads the saved
        // progress and should find none.
        data_ = std::make_unique<testing_support::ScratchDataFolder>("gui");
        economyObject_ = GameObject::Create("Economy");
        economy_ = economyObject_->AddComponent<FakeEconomy>();
        The::missions.Register(*economy_);
        The::shop.Register(*economy_);
        The::specialBoat.Register(*economy_);
        // Loading the (absent) saved progress resets Var, so the test's values come after it.
        logic_ = GameObject::Create("Game Logic")->AddComponent<GameLogic>();
        Lang::Instance().isCn = false;
        Var::tutorialCompleted = true;
        Var::firstRunInSession = false;
        Var::firstRunEver = false;
        // Left false so that waking the interface takes the path that starts a fresh boat
        // collection and sets this flag.
        Var::recievedUpdate2 = false;
        Var::needsRateUsPopup = Var::needsSpecialBoatPopup = false;
        Var::totalScore = 0;
        Var::score = 0;
        Var::secondCurrency = 0;
        auto skin = std::make_shared<ShipSkin>();
        skin->price = 50;
        // The first boat is free and Duck costs 50. That price is the limit in the tests below: 50
        // gems are enough for the special offer or the shop's flag, and 49 are not.
        logic_->shipSkins = {{"Jetski4", std::make_shared<ShipSkin>()}, {"Duck", skin}};
        logic_->shipSkins[0].skin->price = 0;
        pawn_ = GameObject::Create("Boat")->AddComponent<CountingPawn>();
        // StartGame is expected to set this pawn moving, which the start test reads from its
        // counter.
        logic_->pawns.push_back(pawn_);

        controller_ = std::make_shared<engine::AnimatorController>("screen");
        controller_->AddTrigger("Open").AddTrigger("Close").AddTrigger("Flash");
        controller_->AddState("Shown");
    }
    // The slots are cleared before the engine destroys the economy component they refer to. The
    // scratch folder goes last, so it is still there while the engine shuts down.
    void TearDown() override {
        Lang::Instance().isCn = true;
        The::missions.Clear();
        The::shop.Clear();
        The::specialBoat.Clear();
        MenuScreen::ClearRegistry();
        EngineTest::TearDown();
        data_.reset();
    }

    // Builds the interface inactive, fills the scene fields, then wakes it as a scene load does.
    GuiControl* Build() {
        root_ = GameObject::Create("Interface");
        root_->SetActive(false);
        for (const char* name : kScreens) {
            GameObject* go = GameObject::Create(name, root_);
            go->AddComponent<engine::CanvasGroup>();
            go->AddComponent<engine::Animator>(controller_);
            MenuScreen* screen = std::string(name) == "MainScreen" ? go->AddComponent<ui::MainMenu>()
                                                                   : go->AddComponent<MenuScreen>();
            // Small popups sit over the screen below them and stay out of back navigation.
            for (const char* popup : {"ExitPopup", "IntegrationLoading", "PowerUpPopup"})
                if (std::string(name) == popup) screen->closePreviousMenu = screen->autoOrder = false;
        }
        // The controller is added while the root is still inactive, so its fields can be filled
        // before its waking code runs.
        gui_ = root_->AddComponent<GuiControl>();
        GameObject* bannerGo = GameObject::Create("Banner", root_);
        gui_->perfectText = bannerGo->AddComponent<engine::Text>();
        // The banner begins fully transparent, so an alpha of 1 in a test can come only from
        // showing it.
        bannerGo->AddComponent<engine::CanvasGroup>()->alpha = 0.0f;
        gui_->primaryCurrencyText = GameObject::Create("Coins", root_)->AddComponent<engine::Text>();
        gui_->secondaryCurrencyText = GameObject::Create("Gems", root_)->AddComponent<engine::Text>();
        GameObject* counter = GameObject::Create("CoinCounter", root_);
        gui_->primaryCurrencyAnimator = counter->AddComponent<engine::Animator>(controller_);
        gui_->interactivityBlocker = GameObject::Create("Blocker", root_);
        // Waking happens inside this call, so the screens are registered when Build returns. The
        // start-up choice of a screen waits for the next Step.
        root_->SetActive(true);
        return gui_;
    }
    // Lists the open screens in registry order with commas between them, skipping empty entries.
    // With nothing open it gives an empty string, and with two open it could give
    // "MainScreen,ExitPopup". Comparing the whole string also catches a screen that should have
    // been closed.
    std::string OpenScreens() const {
        std::string out;
        for (auto& s : MenuScreen::screens)
            if (s && s->isOpen()) out += (out.empty() ? "" : ",") + s->gameObject()->name;
        return out;
    }
    float BannerAlpha() const { return gui_->perfectText->gameObject()->GetComponent<engine::CanvasGroup>()->alpha; }

    // Held by pointer so that SetUp and TearDown decide when the folder is made and removed,
    // relative to the engine's own steps.
    std::unique_ptr<testing_support::ScratchDataFolder> data_;
    GameObject* economyObject_ = nullptr;
    FakeEconomy* economy_ = nullptr;
    GameLogic* logic_ = nullptr;
    CountingPawn* pawn_ = nullptr;
    std::shared_ptr<engine::AnimatorController> controller_;
    GameObject* root_ = nullptr;
    GuiControl* gui_ = nullptr;
};

// There is no Step here, so these checks cover only what waking does. The start-up work has not
// run yet.
TEST_F(GuiControlTest, CreationRegistersScreensAndStartsAFreshBoatCollection) {
    Build();
    EXPECT_EQ(The::guiControl.get(), gui_);
    EXPECT_EQ(MenuScreen::screens.size(), std::size(kScreens));
    EXPECT_EQ(gui_->mainScreen.get(), MenuScreen::GetByName("MainScreen"));
    EXPECT_EQ(gui_->shopMenu.get(), MenuScreen::GetByName("Shop"));
    // The collection is compared as a whole, so it must hold the default boat and nothing else.
    EXPECT_EQ(Var::boughtShips, std::vector<std::string>{Var::defaultAndroidShip});
    EXPECT_TRUE(Var::recievedUpdate2);
    EXPECT_EQ(economy_->generated, 1);
    EXPECT_FALSE(gui_->interactivityBlocker->activeSelf());
    EXPECT_EQ(OpenScreens(), "");  // nothing shows before the scene starts
}

// Each row sets the pending flags and gems, builds a new interface and compares the one screen
// that opens. The last column tells whether the special offer is still waiting afterwards.
TEST_F(GuiControlTest, StartUpPicksTheFirstScreen) {
    struct Case {
        const char* what;
        bool tutorial, firstLoad, missionsOpen, rateUs, special;
        int gems;
        const char* opened;
        bool specialStillPending;
    };
    // The offer's flag does not simply follow the opened screen. With rating and offer both
    // pending, RateUs opens and the offer's flag is cleared too. With 49 gems against a price of
    // 50, the main menu opens and the flag stays set. During the practice race nothing opens and
    // the flag is left alone.
    const Case cases[] = {
        {"plain return to the menu", true, false, false, false, false, 0, "MainScreen", false},
        {"first load with open missions", true, true, true, false, false, 0, "MissionScreen", false},
        {"later load ignores open missions", true, false, true, false, false, 0, "MainScreen", false},
        {"rating wins over the special offer", true, false, false, true, true, 500, "RateUs", false},
        {"affordable special offer", true, false, false, false, true, 50, "SpecialBoatPopup", false},
        {"special offer too dear is dropped", true, false, false, false, true, 49, "MainScreen", true},
        {"practice race opens nothing", false, false, true, true, true, 500, "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The registry is global and would otherwise still hold the screens of the row before.
        MenuScreen::ClearRegistry();
        Var::tutorialCompleted = c.tutorial;
        Var::firstRunInSession = c.firstLoad;
        economy_->missionsDone = !c.missionsOpen;
        Var::needsRateUsPopup = c.rateUs;
        Var::needsSpecialBoatPopup = c.special;
        // The catalogue spells this boat "Duck", so the rows with 50 and 49 gems also show that
        // the price is found without regard to case.
        Var::triedShipName = "duck";
        Var::secondCurrency = c.gems;
        Build();
        Step();
        EXPECT_EQ(OpenScreens(), c.opened);
        EXPECT_EQ(Var::needsSpecialBoatPopup, c.specialStillPending);
        EXPECT_EQ(logic_->gameState, GameState::MainMenu);
        // When the offer opens, the boat's name is handed to the economy and then emptied, so the
        // same trial is not offered again.
        if (std::string(c.opened) == "SpecialBoatPopup") {
            EXPECT_EQ(economy_->specialBoat, "duck");
            EXPECT_EQ(Var::triedShipName, "");
        }
        engine::Object::Destroy(root_);
        // This step lets the destruction finish before the next row builds another interface under
        // the same names.
        Step();
    }
}

// The refusals come first and share one check that the pawn never started. Only then does the test
// put the state back to MainMenu and start a run that should succeed.
TEST_F(GuiControlTest, StartGameRefusesOutsideTheMenuOrUnderTheStoreAndShop) {
    Build();
    Step();
    for (const char* blocking : {"Store", "Shop"}) {
        MenuScreen::Open(blocking, false);
        // The state is still MainMenu here, so the open screen is the only reason for the refusal.
        gui_->StartGame();
        EXPECT_EQ(logic_->gameState, GameState::MainMenu) << blocking;
        MenuScreen::Close(blocking, true, false);
    }
    logic_->gameState = GameState::GameOver;
    gui_->StartGame();
    EXPECT_EQ(pawn_->started, 0);

    logic_->gameState = GameState::MainMenu;
    // Set to true so that the check for false below proves that StartGame clears it.
    Var::firstRunInSession = true;
    gui_->StartGame();
    EXPECT_EQ(logic_->gameState, GameState::Gameplay);
    EXPECT_EQ(pawn_->started, 1);
    EXPECT_FALSE(Var::firstRunInSession);
    // Comparing the full list shows that the main menu closed as the run's screen opened.
    EXPECT_EQ(OpenScreens(), "InGame");
    gui_->StartGame();  // a second tap during the run changes nothing
    EXPECT_EQ(pawn_->started, 1);
}

// Var::totalScore already includes the run's coins, so the counter has to subtract them while they
// are not yet collected. With a total of 1500 and a score of 300 it shows 1200, written as 1.20K,
// and after collection the full 1.50K. In the main menu the score is not subtracted.
TEST_F(GuiControlTest, CurrencyCountersLeaveTheRunsCoinsOutDuringARun) {
    Build();
    Step();
    Var::totalScore = 1500;
    Var::score = 300;
    Var::secondCurrency = 42;
    gui_->RefreshCurrency();
    EXPECT_EQ(gui_->primaryCurrencyText->text, "1.50<size=50>K</size>");
    EXPECT_EQ(gui_->secondaryCurrencyText->text, "42");
    for (GameState s : {GameState::Gameplay, GameState::GameOver}) {
        logic_->gameState = s;
        gui_->RefreshCurrency();
        EXPECT_EQ(gui_->primaryCurrencyText->text, "1.20<size=50>K</size>");
    }
    logic_->gameState = GameState::GameOverCoinsCollected;
    gui_->RefreshCurrency();
    EXPECT_EQ(gui_->primaryCurrencyText->text, "1.50<size=50>K</size>");
}

// A flash needs a balance higher than the one shown before. Refreshing at an unchanged 0 leaves
// the trigger alone, and going from 0 to 10 sets it.
TEST_F(GuiControlTest, RefreshFlashesTheCoinCounterOnlyWhenTheBalanceRose) {
    Build();
    Step();
    // Start-up may already have set the trigger, so it is cleared to make the next check depend on
    // Refresh alone.
    gui_->primaryCurrencyAnimator->ResetTrigger("Flash");
    gui_->Refresh();
    EXPECT_FALSE(gui_->primaryCurrencyAnimator->IsTriggerSet("Flash"));
    Var::totalScore = 10;
    gui_->Refresh();
    EXPECT_TRUE(gui_->primaryCurrencyAnimator->IsTriggerSet("Flash"));
    // An affordable boat that is not owned raises the shop's flag.
    EXPECT_FALSE(economy_->newShips);
    // Exactly the price of Duck, so this also checks that a balance equal to the price counts as
    // enough.
    Var::secondCurrency = 50;
    gui_->Refresh();
    EXPECT_TRUE(economy_->newShips);
}

TEST_F(GuiControlTest, BannerSizeTagsWordsAndTimer) {
    Build();
    Step();
    struct Case {
        FollowMessage message;
        int value;
        const char* text;
    };
    // The text grows with the count: size 60 for 1, 70 for 2 and 80 for 7. A count of 1 leaves out
    // the multiplier, and a perfect landing has its own words on two lines.
    const Case cases[] = {
        {FollowMessage::Landing, 1, "<size=60>FLIP BOOST</size>"},
        {FollowMessage::Landing, 2, "<size=70>FLIP BOOST x2</size>"},
        {FollowMessage::Landing, 7, "<size=80>FLIP BOOST x7</size>"},
        {FollowMessage::LandingPerfect, 12, "<size=80>SUPER FLIP!\nBOOST x12</size>"},
    };
    for (const Case& c : cases) {
        gui_->ShowFollowPopup(c.message, c.value);
        EXPECT_EQ(gui_->perfectText->text, c.text);
    }
    // Shown again within 0.8 s, the banner stays and its timer restarts.
    Simulate(0.6f);
    EXPECT_NEAR(BannerAlpha(), 1.0f, 1e-4f);
    gui_->ShowFollowPopup(FollowMessage::Landing, 1);
    // By now 1.2 s have passed since the banner in the loop was last shown, but only 0.6 s since
    // the repeat, so full alpha proves the restart. The next 0.5 s bring it to 1.1 s after the
    // repeat, when the banner has faded out.
    Simulate(0.6f);
    EXPECT_NEAR(BannerAlpha(), 1.0f, 1e-4f);
    Simulate(0.5f);
    EXPECT_NEAR(BannerAlpha(), 0.0f, 1e-4f);
}

TEST_F(GuiControlTest, PracticeRaceShowsOnlyPerfectBannersAndFlipCountZeroShowsNothing) {
    // Set before Build so that the interface wakes and starts in the practice race.
    Var::tutorialCompleted = false;
    Build();
    Step();
    // The same call would show a banner with x3 after the tutorial, so the inactive object comes
    // from the practice race alone.
    gui_->ShowFollowPopup(FollowMessage::Landing, 3);
    EXPECT_FALSE(gui_->perfectText->gameObject()->activeSelf());
    gui_->ShowFollowPopup(FollowMessage::FlipCount, 0);
    // A flip count of zero must not create the coin effect, so the reference stays empty.
    EXPECT_FALSE(gui_->currentCoinAddEffect);
    gui_->ShowFollowPopup(FollowMessage::LandingPerfect, 10);
    EXPECT_TRUE(gui_->perfectText->gameObject()->activeSelf());
}

// Follows the key through three situations in a row, each starting from the screens the one before
// left open. The first assertion stops the test if the main menu is not the only open screen,
// since the later steps depend on it.
TEST_F(GuiControlTest, BackKeyWithOnlyTheMainMenuOpensTheExitPopup) {
    Build();
    Step();
    ASSERT_EQ(OpenScreens(), "MainScreen");
    gui_->BackButton();
    EXPECT_TRUE(MenuScreen::IsOpen("ExitPopup"));
    // The popup becomes the active screen although it is kept out of back navigation and leaves
    // the main menu open below it.
    EXPECT_EQ(MenuScreen::activeScreen.get(), MenuScreen::GetByName("ExitPopup"));
    gui_->CancelQuit();
    EXPECT_FALSE(MenuScreen::IsOpen("ExitPopup"));
    // The shop goes back to where it came from.
    gui_->OpenShopButton();
    gui_->BackButton();
    EXPECT_FALSE(MenuScreen::IsOpen("Shop"));
    EXPECT_TRUE(MenuScreen::IsOpen("MainScreen"));
    // Blocking states ignore the key.
    gui_->DisableInteractivity();
    // Only the main menu is open again, where the key would normally bring up the exit popup. That
    // it stays closed shows the key was ignored.
    gui_->BackButton();
    EXPECT_FALSE(MenuScreen::IsOpen("ExitPopup"));
}

}  // namespace
