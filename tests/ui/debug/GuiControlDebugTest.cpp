/*
 * Exercises GuiControl's debug menu, cheats, console and progress reset, along with the secret
 * menu, the dev gate and the run-state label. The fixture wires a controller by hand onto bare
 * objects; the tests call it directly and then compare the static it should have changed, the
 * label it should have written and, for saves, what reads back. Those statics outlive a test, so
 * SetUp copies the tuning values and TearDown puts them back. Work that components do at start or
 * per frame happens in Step or Simulate, so a test runs one of these before it checks such
 * results.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include "app/CommandLine.h"
#include "boats/Pawn.h"
#include "boats/PlayerControl.h"
#include "boats/ShipSkin.h"
#include "core/GameLogic.h"
#include "core/GameState.h"
#include "core/SaveFiles.h"
#include "core/The.h"
#include "core/Var.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/ScratchDataFolder.h"
#include "text/Lang.h"
#include "track/JumpRamp.h"
#include "ui/Cheats.h"
#include "ui/GuiControl.h"
#include "ui/debug/Console.h"
#include "ui/debug/DevTools.h"
#include "ui/debug/GameSlider.h"
#include "ui/debug/SecretMenu.h"

namespace {

using engine::GameObject;
using engine::Ref;

// A label as the menu writes it: the word in the player's language, then the value.
std::string W(const char* key, const char* value) {
    // The word follows the language set at the moment of the call: with isCn false, W("DRAG",
    // "1.50") gives "Drag: 1.50". A key that is not in the table would put "404Nofund" before the
    // colon.
    return Lang::Instance().getWord(key) + ": " + value;
}

class GuiControlDebugTest : public testing_support::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        data_ = std::make_unique<testing_support::ScratchDataFolder>("guidebug");
        // The builder is empty, so loading "Game" adds no objects and each test works with just
        // what the fixture and the test itself create.
        engine::SceneManager::Register("Game", [] {});
        engine::SceneManager::LoadSceneNow("Game");
        // Has to be set before any label is built, because both W and the expected texts below
        // rely on the English column.
        Lang::Instance().isCn = false;
        logic_ = GameObject::Create("Game Logic")->AddComponent<GameLogic>();
        // The order matters: AddAllShips appends missing names in this order, and its test
        // compares the whole list.
        logic_->shipSkins = {{"Jetski4", std::make_shared<ShipSkin>()},
                             {"Duck", std::make_shared<ShipSkin>()},
                             {"Banana", std::make_shared<ShipSkin>()}};
        // Copies taken by position. TearDown reads them back by index, so a value added here needs
        // the same index there.
        saved_ = {Var::controlSensitivity,
                  Var::airControlSensitivity,
                  Pawn::drag,
                  Pawn::speedMultiplier,
                  PlayerControl::playerStartingSpeed,
                  Pawn::acceleration,
                  PlayerControl::boostMultiplier,
                  ShipSkin::tutorialSlowdown,
                  JumpRamp::jumpBoostMultiplier};
        savedAngle_ = Pawn::maxAngle;
        GameObject* root = GameObject::Create("Interface");
        // Kept inactive while the references are filled in, so the controller does not start
        // running with half of them unset. It is switched on just before the Step below.
        root->SetActive(false);
        gui_ = root->AddComponent<GuiControl>();
        gui_->debugMenu = GameObject::Create("DebugMenu", root);
        gui_->debugMenu->SetActive(false);
        gui_->debugConsole = GameObject::Create("DebugText", root);
        gui_->debugConsloeText = gui_->debugConsole->AddComponent<engine::Text>();
        auto text = [&](const char* n) {
            return Ref<engine::Text>(GameObject::Create(n, root)->AddComponent<engine::Text>());
        };
        // The range is wide enough for 2500, 1.25 and 50 alike, so one builder serves sliders of
        // very different scales.
        auto slider = [&](const char* n) {
            auto* s = GameObject::Create(n, root)->AddComponent<engine::Slider>();
            s->minValue = -100000;
            s->maxValue = 100000;
            return Ref<engine::Slider>(s);
        };
        gui_->debugSensitivityText = text("t1");
        gui_->debugAirSensitivityText = text("t2");
        gui_->debugDragText = text("t3");
        gui_->debugSpeedMultiplierText = text("t4");
        gui_->debugminSpeedText = text("t5");
        gui_->debugAccelerationText = text("t6");
        gui_->debugBoostText = text("t7");
        gui_->debugTutorialSlowdownText = text("t8");
        gui_->debugJumpMultiplierText = text("t9");
        gui_->debugMaxAngleText = text("t10");
        // Three sliders stand in for the ten tuned values. SetupDebugMenu therefore also runs with
        // controls left unset and has to cope with that.
        gui_->debugSensitivitySlider = slider("s1");
        gui_->debugDragSlider = slider("s3");
        gui_->debugMaxAngleSlider = slider("s10");
        gui_->disableAdsToggle = GameObject::Create("Ads", root)->AddComponent<engine::Toggle>();
        gui_->gdprState = GameObject::Create("Gdpr", root)->AddComponent<engine::Image>();
        root->SetActive(true);
        Step();
    }
    // Undoes the static changes first, while the engine is still up, then shuts down the engine,
    // the shared store and the folder in that order.
    void TearDown() override {
        Var::controlSensitivity = saved_[0];
        Var::airControlSensitivity = saved_[1];
        Pawn::drag = saved_[2];
        Pawn::speedMultiplier = saved_[3];
        PlayerControl::playerStartingSpeed = saved_[4];
        Pawn::acceleration = saved_[5];
        PlayerControl::boostMultiplier = saved_[6];
        ShipSkin::tutorialSlowdown = saved_[7];
        JumpRamp::jumpBoostMultiplier = saved_[8];
        Pawn::maxAngle = savedAngle_;
        // Cleared outright rather than restored, so a test may leave a cheat on, as the switch
        // test does with godmode.
        Cheats::alwaysPerfect = Cheats::godmode = Cheats::noAds = false;
        ui::DevTools::SetDevFlag(false);
        GuiControl::debugText.clear();
        Lang::Instance().isCn = true;
        EngineTest::TearDown();
        // The shared store does not belong to the fixture, so it is closed before the scratch
        // folder goes away; the next test then starts with a new folder and no store left open
        // from this one.
        engine::KeyValueStore::CloseShared();
        data_.reset();
    }

    std::unique_ptr<testing_support::ScratchDataFolder> data_;
    // Not owned here: the components belong to their GameObjects. The reset test accordingly
    // leaves gui_ alone once the scene has been reloaded.
    GameLogic* logic_ = nullptr;
    GuiControl* gui_ = nullptr;
    std::vector<float> saved_;
    // Kept apart from saved_ because maxAngle is a whole number, while the other tuning values are
    // floats.
    int savedAngle_ = 0;
};

// Runs the ten setters through one table of member pointers. The stored value keeps its full
// precision while the label is rounded: 7.126 is stored as it is and shown as "7.13". The two
// sensitivities are shown without padding, "1234.5" and "800", where the other float values get
// two decimals, so 4 becomes "4.00".
TEST_F(GuiControlDebugTest, EachSetterStoresItsValueAndWritesItsLabel) {
    struct Case {
        void (GuiControl::*setter)(float);
        float value;
        // A function rather than a value, because the static has to be read after the setter has
        // run, not when the table is built.
        std::function<float()> stored;
        Ref<engine::Text> GuiControl::*label;
        std::string expected;
    } cases[] = {
        {&GuiControl::SetSensitivity, 1234.5f, [] { return Var::controlSensitivity; },
         &GuiControl::debugSensitivityText, W("SENSITIVITY", "1234.5")},
        {&GuiControl::SetAirSensitivity, 800, [] { return Var::airControlSensitivity; },
         &GuiControl::debugAirSensitivityText, W("AIR SENSITIVITY", "800")},
        {&GuiControl::SetDrag, 1.5f, [] { return Pawn::drag; }, &GuiControl::debugDragText,
         W("DRAG", "1.50")},
        {&GuiControl::SetSpeedMultiplier, 7.126f, [] { return Pawn::speedMultiplier; },
         &GuiControl::debugSpeedMultiplierText, W("SPEED MULTIPLIER", "7.13")},
        {&GuiControl::SetMinSpeed, 4, [] { return PlayerControl::playerStartingSpeed; },
         &GuiControl::debugminSpeedText, W("MINIMUM SPEED", "4.00")},
        {&GuiControl::SetAcceleration, 900, [] { return Pawn::acceleration; },
         &GuiControl::debugAccelerationText, W("ACCELERATION", "900.00")},
        {&GuiControl::SetBoost, 2.25f, [] { return PlayerControl::boostMultiplier; },
         &GuiControl::debugBoostText, W("BOOST", "2.25")},
        {&GuiControl::SetSlowdown, -0.5f, [] { return ShipSkin::tutorialSlowdown; },
         &GuiControl::debugTutorialSlowdownText, W("TUTORIAL SLOWDOWN", "-0.50")},
        {&GuiControl::SetJumpBoost, 1.75f, [] { return JumpRamp::jumpBoostMultiplier; },
         &GuiControl::debugJumpMultiplierText, W("RAMP JUMP BOOST", "1.75")},
        {&GuiControl::SetMaxAngle, 45.9f, [] { return static_cast<float>(Pawn::maxAngle); },
         &GuiControl::debugMaxAngleText, W("MAX TURN ANGLE", "45")},
    };
    GuiControl& gui = *gui_;
    for (const Case& k : cases) {
        (gui.*k.setter)(k.value);
        // The angle is the exception: it is stored as an integer and the fraction is cut off, not
        // rounded, so 45.9 gives 45 in both the static and the label.
        EXPECT_FLOAT_EQ(k.stored(), k.setter == &GuiControl::SetMaxAngle ? 45.0f : k.value) << k.expected;
        EXPECT_EQ((gui.*k.label)->text, k.expected);
    }
}

TEST_F(GuiControlDebugTest, MinSpeedAlsoSetsTheMovingPlayersSpeed) {
    auto* player = GameObject::Create("Player")->AddComponent<PlayerControl>();
    Step();
    // Assigned after the Step, so whatever the player's start-up does to this pointer or to its
    // own speed, the setter finds this player and has the last word on normalSpeed.
    The::playerControl = player;
    gui_->SetMinSpeed(5.5f);
    EXPECT_FLOAT_EQ(player->normalSpeed, 5.5f);
}

TEST_F(GuiControlDebugTest, SetupDebugMenuOnlyForDevelopmentAndPutsSlidersAtTheValues) {
    // Set before the menu is opened, since SetupDebugMenu has to take its slider, label and toggle
    // states from these statics rather than the other way round.
    Var::controlSensitivity = 2500;
    Pawn::drag = 1.25f;
    Pawn::maxAngle = 50;
    Cheats::noAds = true;
    Var::harrowGdprOptIn = true;
    // A release build can show both sides of the gate: first closed, with the menu hidden and the
    // labels still empty, then opened by the dev flag. A development build has no closed side, so
    // it goes straight to the open case.
    if (!ui::DevTools::developmentBuild()) {
        gui_->SetupDebugMenu();
        EXPECT_FALSE(gui_->debugMenu->activeSelf()) << "a release build without --dev shows no debug menu";
        EXPECT_TRUE(gui_->debugSensitivityText->text.empty());
        ui::DevTools::SetDevFlag(true);
    }
    gui_->SetupDebugMenu();
    EXPECT_TRUE(gui_->debugMenu->activeSelf());
    EXPECT_FLOAT_EQ(gui_->debugSensitivitySlider->value(), 2500);
    EXPECT_FLOAT_EQ(gui_->debugDragSlider->value(), 1.25f);
    EXPECT_FLOAT_EQ(gui_->debugMaxAngleSlider->value(), 50);
    EXPECT_EQ(gui_->debugSensitivityText->text, W("SENSITIVITY", "2500"));
    EXPECT_EQ(gui_->debugMaxAngleText->text, W("MAX TURN ANGLE", "50"));
    EXPECT_FLOAT_EQ(Var::controlSensitivity, 2500);  // applying a value does not change it
    EXPECT_TRUE(gui_->disableAdsToggle->isOn());
    EXPECT_EQ(gui_->gdprState->color, engine::Color(0, 1, 0, 1));
    Var::harrowGdprOptIn = false;
    // The colour is refreshed by this call: green stands for opted in, red for not.
    gui_->CheckGdprState();
    EXPECT_EQ(gui_->gdprState->color, engine::Color(1, 0, 0, 1));
}

TEST_F(GuiControlDebugTest, CurrencyCheats) {
    Var::totalScore = 100;
    Var::secondCurrency = 7;
    // Level 9 is both the earning level and the highest of the four, and the cheat pays thirty
    // upgrade prices at that level on top of the 100 already there.
    Var::speedLevel = 1;
    Var::boostLevel = 4;
    Var::earningLevel = 9;
    Var::offlinePointLevel = 2;
    gui_->AddCoinsCheat();
    EXPECT_DOUBLE_EQ(Var::totalScore, 100 + 30 * Var::GetUpgradePrice(9));
    gui_->AddSecondCurrencyCheat();
    EXPECT_EQ(Var::secondCurrency, 1007);
    // Ten short of the limit, so adding 1000 has to stop at kMaxGems instead of passing it by 990.
    Var::secondCurrency = Var::kMaxGems - 10;
    gui_->AddSecondCurrencyCheat();
    EXPECT_EQ(Var::secondCurrency, Var::kMaxGems);  // no overflow into negative gems
}

TEST_F(GuiControlDebugTest, AddAllShipsAddsTheMissingOnesOnceAndSavesThem) {
    Var::boughtShips = {"jetski4"};  // owned under another case: not added again
    gui_->AddAllShips();
    EXPECT_EQ(Var::boughtShips, (std::vector<std::string>{"jetski4", "Duck", "Banana"}));
    // The second call finds the three names present and must leave the list at three entries.
    gui_->AddAllShips();
    EXPECT_EQ(Var::boughtShips.size(), 3u);
    // Emptied in memory so that the names can come back through LoadShopData alone, which shows
    // that AddAllShips had saved them.
    Var::boughtShips.clear();
    Var::LoadShopData();
    EXPECT_EQ(Var::boughtShips, (std::vector<std::string>{"jetski4", "Duck", "Banana"}));
}

TEST_F(GuiControlDebugTest, SwitchCheatsAndSkipLevel) {
    gui_->TogglePerfectCheat(true);
    gui_->ToggleGodmodeCheat(true);
    gui_->ToggleAds(true);
    EXPECT_TRUE(Cheats::alwaysPerfect && Cheats::godmode && Cheats::noAds);
    EXPECT_TRUE(gui_->AlwaysPerfect());  // what the landing asks
    gui_->TogglePerfectCheat(false);
    gui_->ToggleAds(false);
    EXPECT_FALSE(Cheats::alwaysPerfect || Cheats::noAds);
    EXPECT_FALSE(gui_->AlwaysPerfect());
    EXPECT_FALSE(gui_->ConsoleEnabled());
    Brindle::Console::isEnabled = true;  // the boat stops taking input while the console is open
    EXPECT_TRUE(gui_->ConsoleEnabled());
    // Put back by hand, because TearDown does not reset this static.
    Brindle::Console::isEnabled = false;

    Var::startingLevel = 3;
    // SetUp has already loaded a scene, so the test counts from here and expects exactly one more.
    const int loads = engine::SceneManager::loadCount();
    gui_->DebugSkipLevel();
    EXPECT_EQ(Var::startingLevel, 4);
    Simulate(0.5f);  // the reset fades out, then loads the next level's scene
    EXPECT_EQ(engine::SceneManager::loadCount(), loads + 1);
}

TEST_F(GuiControlDebugTest, DebugTextAppendsClearsAndSurvivesAReload) {
    // The static holds the text between controllers; the component just displays it. Printing adds
    // a line break and then the message to what was there.
    GuiControl::debugText = "DEBUG CONSOLE";
    gui_->PrintDebugConsole("boat spawned");
    const std::string shown = gui_->debugConsloeText->text;
    // Searching backwards from position 0 can match at the very start only, which makes this a
    // "starts with" check.
    EXPECT_EQ(shown.rfind("DEBUG CONSOLE\n", 0), 0u);
    // The 13 characters are the space plus the 12 of "boat spawned". What the console puts between
    // the line break and that space is left unchecked.
    EXPECT_EQ(shown.substr(shown.size() - 13), " boat spawned");
    EXPECT_EQ(GuiControl::debugText, shown);
    gui_->ToggleDebugConsole();
    EXPECT_FALSE(gui_->debugConsole->activeSelf());
    gui_->ToggleDebugConsole();
    EXPECT_TRUE(gui_->debugConsole->activeSelf());

    // A new scene's controller shows the text as the last one left it.
    GameObject* root = GameObject::Create("Interface 2");
    root->SetActive(false);
    auto* next = root->AddComponent<GuiControl>();
    // The console text is the one reference this controller gets, so starting up must work without
    // the rest of the menu.
    next->debugConsloeText = GameObject::Create("DebugText", root)->AddComponent<engine::Text>();
    root->SetActive(true);
    Step();
    EXPECT_EQ(next->debugConsloeText->text, shown);
    next->ClearDebugConsole();
    EXPECT_TRUE(next->debugConsloeText->text.empty());
    EXPECT_TRUE(GuiControl::debugText.empty());
}

TEST_F(GuiControlDebugTest, ResetProgressLeavesNoOldProgressBehind) {
    int builds = 0;
    // Replaces the fixture's empty builder, since the reloaded scene needs a GameLogic to read the
    // reset save. It captures builds by reference, so it is good only while this test runs; SetUp
    // registers "Game" anew before loading it.
    engine::SceneManager::Register("Game", [&] {
        ++builds;
        GameObject::Create("Game Logic")->AddComponent<GameLogic>();
    });
    // Every kind of saved file and key, holding progress.
    Var::totalScore = 5000;
    Var::secondCurrency = 321;
    Var::startingLevel = 12;
    Var::tutorialCompleted = true;
    Var::SaveData();
    Var::boughtShips = {"Jetski4", "Duck"};
    Var::SaveShopData();
    CurrentMissions missions;
    missions.missions[0].reward = 50;
    ASSERT_TRUE(Var::SaveMissionData(missions));
    // Any text will do, as the test asks no more than whether the file is gone afterwards.
    ASSERT_TRUE(engine::DataFolder::WriteText(SaveFiles::kChallengesFile, "old challenges"));
    // The reference is kept across ResetProgress and asked again below, so the reset has to remove
    // the keys from this same store.
    auto& kv = engine::KeyValueStore::Shared();
    for (const char* key : {"SoundEnabled", "MusicEnabled", "VibrationEnabled", "lastSessionTime",
                            "lastGemsTime", "ShotsTaken"})
        kv.SetInt(key, 1);

    gui_->ResetProgress();
    Step();
    EXPECT_EQ(builds, 1);
    EXPECT_EQ(engine::SceneManager::activeSceneName(), "Game");
    // Challenges and missions must be gone as files, whereas progress and shop data must still
    // load and hold default values.
    EXPECT_FALSE(engine::DataFolder::Exists(SaveFiles::kChallengesFile));
    EXPECT_FALSE(engine::DataFolder::Exists(Var::missionSaveString));
    EXPECT_FALSE(Var::LoadMissionData().has_value());
    for (const char* key : {"SoundEnabled", "MusicEnabled", "VibrationEnabled", "lastSessionTime",
                            "lastGemsTime", "ShotsTaken"})
        EXPECT_FALSE(kv.HasKey(key)) << key;
    // Read from disk into a separate object, so that statics which merely look reset cannot
    // satisfy the check.
    SaveData fresh;
    ASSERT_EQ(SaveFiles::ReadProgress(fresh), SaveFileRead::Loaded);
    const SaveData defaults;
    EXPECT_EQ(fresh.totalScore, defaults.totalScore);
    EXPECT_EQ(fresh.secondCurrency, defaults.secondCurrency);
    EXPECT_EQ(fresh.startingLevel, defaults.startingLevel);
    ShopData shop;
    ASSERT_EQ(SaveFiles::ReadShop(shop), SaveFileRead::Loaded);
    // The list is not empty after a reset: the player keeps the default ship, and nothing else.
    EXPECT_EQ(shop.boughtShips, std::vector<std::string>{Var::defaultAndroidShip});
    // The reloaded scene read the reset save.
    EXPECT_DOUBLE_EQ(Var::totalScore, 0);
    EXPECT_EQ(Var::secondCurrency, 0);
    EXPECT_EQ(Var::startingLevel, 0);
}

TEST_F(GuiControlDebugTest, SecretMenuOpensOnTheTapAfterClicksNeededPlusOne) {
    ui::DevTools::SetDevFlag(true);
    GameObject* go = GameObject::Create("Secret");
    auto* menu = go->AddComponent<SecretMenu>();
    // With 3 clicks needed, taps 1 to 4 leave the panel closed and the fifth opens it.
    menu->clicksNeeded = 3;
    menu->secretMenu = GameObject::Create("Panel", go);
    menu->secretMenu->SetActive(false);
    menu->versionText = menu->secretMenu->AddComponent<engine::Text>();
    // Filled in by hand to make the expected text independent of the machine and build. The values
    // appear in the panel in this order: date, time, device, number.
    menu->versionInfo = {"2026-12-24", "07:30", "Linux x86_64", "321"};
    for (int tap = 1; tap <= 4; ++tap) {
        menu->SecretButtonClick();
        EXPECT_FALSE(menu->secretMenu->activeSelf()) << "tap " << tap;
    }
    menu->SecretButtonClick();
    EXPECT_TRUE(menu->secretMenu->activeSelf());
    EXPECT_EQ(
        menu->versionText->text,
        "Version:\nDate: 2026-12-24 07:30\nBuild device:Linux x86_64\nBuild number:321\nSettings version: " +
            std::to_string(SecretMenu::settingsVersion));
}

TEST_F(GuiControlDebugTest, SecretMenuIgnoresTapsInAReleaseRunWithoutDev) {
    if (ui::DevTools::developmentBuild()) GTEST_SKIP() << "a development build always answers";
    auto* menu = GameObject::Create("Secret")->AddComponent<SecretMenu>();
    // With the gate open, zero clicks needed would show the panel on the second tap, so five taps
    // leave no doubt that the gate is what holds it shut.
    menu->clicksNeeded = 0;
    menu->secretMenu = GameObject::Create("Panel");
    menu->secretMenu->SetActive(false);
    for (int tap = 0; tap < 5; ++tap)
        menu->SecretButtonClick();
    EXPECT_FALSE(menu->secretMenu->activeSelf());
    // Ignored taps are not counted either, so they cannot add up towards a later opening.
    EXPECT_EQ(menu->clickCount, 0);
}

// Runs without the fixture, so it sets the static dev flag itself and switches it off again. With
// the flag off, the gate follows the build type; with it on, the gate is open in either build.
TEST(DevToolsGate, DevFlagFromTheCommandLine) {
    app::CommandLine plain, dev;
    std::string error;
    ASSERT_TRUE(plain.Parse({"--headless"}, error)) << error;
    ASSERT_TRUE(dev.Parse({"--dev", "--headless"}, error)) << error;
    EXPECT_FALSE(plain.dev);
    EXPECT_TRUE(dev.dev);
    ui::DevTools::SetDevFlag(false);
    EXPECT_EQ(ui::DevTools::enabled(), ui::DevTools::developmentBuild());
    ui::DevTools::SetDevFlag(true);
    EXPECT_TRUE(ui::DevTools::enabled());
    ui::DevTools::SetDevFlag(false);
    // The build's own values reach the version panel.
    const auto info = ui::DevTools::versionInfo();
    EXPECT_FALSE(info.buildDate.empty());
    EXPECT_NE(info.buildDate, "unknown");
    EXPECT_FALSE(info.buildCount.empty());
}

TEST_F(GuiControlDebugTest, GameSliderNamesTheRunState) {
    GameObject* canvas = GameObject::Create("Canvas");
    GameObject::Create("A", canvas);
    // Inactive, so the slider has to leave it out: names becomes A and C, in child order.
    GameObject::Create("B", canvas)->SetActive(false);
    GameObject::Create("C", canvas);
    auto* slider = GameObject::Create("State")->AddComponent<GameSlider>();
    slider->canvasTrans = &canvas->transform();
    slider->text = slider->gameObject()->AddComponent<engine::Text>();
    The::gameLogic = logic_;
    Step();
    EXPECT_EQ(slider->names, (std::vector<std::string>{"A", "C"}));
    // The first entry spells out std::pair because the list's element type is deduced from it; the
    // braced entries after it are converted to that type.
    for (auto [state, name] : {std::pair{GameState::MainMenu, "MainMenu"},
                               {GameState::Gameplay, "Gameplay"},
                               {GameState::GameOver, "GameOver"},
                               {GameState::GameOverCoinsCollected, "GameOverCoinsCollected"}}) {
        logic_->gameState = state;
        // The label follows the state on the next frame, not at the moment of assignment.
        Step();
        EXPECT_EQ(slider->text->text, name);
    }
}

}  // namespace
