/*
 * Base fixture of the economy tests: SetUp puts the shared Var state, the mission pools and the
 * clock at known values, and builder methods assemble the screen and the interface from bare
 * objects on request. A test calls BuildScreen before it uses Row, and BuildGui before it reads
 * gui or counts particles. Time has two sources: stepping the engine runs frames, while the game
 * logic's clock reads `now`, which moves when a test assigns it. TearDown puts the global hooks
 * back, because they outlive the fixture.
 */
#pragma once
// A scene with what the missions screen, the challenges and the lucky find need: the game logic
// with small pools, a fixed local clock, a scratch data folder, and a minimal interface controller
// whose flying icons are counted.

#include <cstdlib>
#include <ctime>
#include <memory>
#include <string>

#include "core/GameLogic.h"
#include "core/The.h"
#include "core/Var.h"
#include "economy/Challenges.h"
#include "economy/MissionData.h"
#include "economy/MissionObjectUI.h"
#include "economy/MissionScreen.h"
#include "engine/core/GameObject.h"
#include "engine/core/ObjectTemplate.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/ScratchDataFolder.h"
#include "text/Lang.h"
#include "ui/CurrencyParticle.h"
#include "ui/GuiControl.h"
#include "ui/MenuScreen.h"

namespace economy_test {

using engine::GameObject;

// 2026-06-10 12:00:00 UTC, day of the year 161.
constexpr std::time_t kNoon = 1781092800;
// Counted from 1, as Var::missionDate is: January to May make 31 + 28 + 31 + 30 + 31 = 151 days,
// plus 10. tm_yday counts from 0 and would give 160.
constexpr int kNoonDay = 161;

inline std::shared_ptr<MissionData> M(ChallengeType t, float v, int gems) {
    return std::make_shared<MissionData>(t, v, gems);
}

class EconomyTest : public testing_support::EngineTest {
  protected:
    // Var, Lang and GameLogic::clock are shared by the whole test process, so the values the tests
    // rely on are set here and not carried over from the test before.
    void SetUp() override {
        EngineTest::SetUp();
        // kNoon is noon in UTC, and day changes are worked out in local time. tzset makes the C
        // library take up the new zone.
        setenv("TZ", "UTC", 1);
        tzset();
        ui::MenuScreen::ClearRegistry();
        // Named after the running test, so two tests do not share files.
        data_ = std::make_unique<testing_support::ScratchDataFolder>(
            std::string("economy-") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        now = kNoon;
        // Reads `now` through the fixture at each call, so a later assignment takes effect at
        // once. TearDown must replace this lambda before the fixture is gone.
        GameLogic::clock = [this] { return now; };
        logic = GameObject::Create("Game Logic")->AddComponent<GameLogic>();
        Lang::Instance().isCn = false;
        Var::tutorialCompleted = true;
        // No day of the year is 500, so the stored date cannot match today and the first check
        // draws a set, taking missionsSeen from 0 to 1.
        Var::missionDate = 500;
        Var::missionsSeen = 0;
        Var::earningLevel = 1;
        Var::secondCurrency = 0;
        Var::totalScore = 0;
        Var::score = 0;
        Var::boughtShips = {"Jetski4"};
        // With missionsSeen at 1 the first entry of each pool is in play: 10 flips for 10 gems, 5
        // double flips for 15, 3 triple flips for 25. At 2 it is the second entry, so row 0 asks
        // for jumps.
        logic->easyMissions = {M(ChallengeType::TotalFlips, 10, 10), M(ChallengeType::Jumps, 8, 11)};
        logic->mediumMissions = {M(ChallengeType::DoubleFlips, 5, 15), M(ChallengeType::Wins, 1, 16)};
        logic->hardMissions = {M(ChallengeType::TripleFlips, 3, 25), M(ChallengeType::CoinsTotal, 100, 26)};
    }
    // The folder is released last, so it still exists while the engine and the The entries are
    // taken down.
    void TearDown() override {
        GameLogic::clock = [] { return std::time(nullptr); };
        Lang::Instance().isCn = true;
        ui::MenuScreen::ClearRegistry();
        EngineTest::TearDown();
        The::missions.Clear();
        The::challengeListener.Clear();
        The::luckyFind.Clear();
        data_.reset();
    }

    // A row as the screen's template makes it: texts, a 200-unit bar with its two sliders, a frame,
    // an end cap and the state objects.
    static GameObject* BuildRow(GameObject* parent) {
        GameObject* go = GameObject::Create("Mission", parent);
        auto* row = go->AddComponent<MissionObjectUI>();
        row->missionDescription = GameObject::Create("Description", go)->AddComponent<engine::Text>();
        row->completionPercent = GameObject::Create("Percent", go)->AddComponent<engine::Text>();
        row->rewardText = GameObject::Create("Reward", go)->AddComponent<engine::Text>();
        row->gemIcon = GameObject::Create("Gem", go)->AddComponent<engine::Image>();
        GameObject* area = GameObject::Create("FillArea", go);
        row->distanceFillArea = area->AddComponent<engine::RectTransform>();
        row->distanceFillArea->sizeDelta = {200, 20};
        // Takes the addresses of the two fields, so that each pass writes its new transform
        // straight into the row.
        for (auto* slot : {&row->distanceSlider, &row->maximumSlider}) {
            GameObject* s = GameObject::Create("Slider", area);
            *slot = s->AddComponent<engine::RectTransform>();
            (*slot)->Stretch();
        }
        row->frame = GameObject::Create("Frame", go)->AddComponent<engine::Image>();
        row->endButton = GameObject::Create("End", go)->AddComponent<engine::Image>();
        row->fillBar = GameObject::Create("FillBar", go);
        row->inProgressObjects = {GameObject::Create("InProgress", go)};
        row->completedObjects = {GameObject::Create("Done", go)};
        return go;
    }

    MissionScreen* BuildScreen() {
        GameObject* go = GameObject::Create("MissionScreen");
        go->AddComponent<engine::CanvasGroup>();
        screen = go->AddComponent<MissionScreen>();
        screen->titleText = GameObject::Create("Title", go)->AddComponent<engine::Text>();
        screen->bottomText = GameObject::Create("Bottom", go)->AddComponent<engine::Text>();
        screen->closeButtonText = GameObject::Create("CloseText", go)->AddComponent<engine::Text>();
        screen->backButton = GameObject::Create("Back", go)->AddComponent<engine::Button>();
        screen->closeButton = GameObject::Create("Close", go)->AddComponent<engine::Button>();
        screen->missionHolder = GameObject::Create("Holder", go)->AddComponent<engine::RectTransform>();
        screen->allCompleteEffect = GameObject::Create("AllDone", go);
        // Off from the start, so a test that finds it active knows the screen switched it on.
        screen->allCompleteEffect->SetActive(false);
        screen->missionTemplate = std::make_shared<engine::ObjectTemplate>("Mission", [] { return BuildRow(nullptr); });
        // Has to come last: the rows are made from missionTemplate, and Row reads the list this
        // call fills.
        screen->GenerateMissions();
        return screen;
    }

    // The interface controller alone, with the gem counter and a counted icon template.
    GuiControl* BuildGui() {
        GameObject* root = GameObject::Create("Interface");
        // Inactive until the fields below are filled, so the controller first becomes active with
        // its texts, icons and particle template in place.
        root->SetActive(false);
        gui = root->AddComponent<GuiControl>();
        gui->primaryCurrencyText = GameObject::Create("Coins", root)->AddComponent<engine::Text>();
        gui->secondaryCurrencyText = GameObject::Create("Gems", root)->AddComponent<engine::Text>();
        gui->primaryCurencyImage = GameObject::Create("CoinIcon", root)->AddComponent<engine::Image>();
        gui->SecondaryCurrencyImage = GameObject::Create("GemIcon", root)->AddComponent<engine::Image>();
        // Each icon made from the template adds one to particles, which is how a test measures a
        // shower.
        gui->currencyParticle = std::make_shared<engine::ObjectTemplate>("Particle", [this] {
            ++particles;
            GameObject* p = GameObject::Create("Particle");
            p->AddComponent<ui::CurrencyParticle>();
            return p;
        });
        root->SetActive(true);
        return gui;
    }

    // Needs BuildScreen first, as screen is null until then. The bounds-checked at() turns a wrong
    // index, a negative one included, into an exception.
    MissionObjectUI& Row(int i) { return *screen->missions.at(static_cast<size_t>(i)); }

    std::time_t now = kNoon;
    GameLogic* logic = nullptr;
    MissionScreen* screen = nullptr;
    GuiControl* gui = nullptr;
    // gtest makes a new fixture for each test, so this begins at 0 there; a test that loops over
    // cases resets it itself.
    int particles = 0;
    std::unique_ptr<testing_support::ScratchDataFolder> data_;
};

}  // namespace economy_test
