// The layouts of the end of a run and of the practice race, built into a real interface: they hand
// the controller and the tutorial every widget they drive, their buttons act, and the results of a
// won race are drawn (set WAKEFLIP_SHOT_DIR to keep the pictures).

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "content/ui/GameOverScreen.h"
#include "content/ui/TutorialOverlay.h"
#include "core/GameLogic.h"
#include "core/The.h"
#include "core/Var.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/GlRenderBackend.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "engine/render/Screenshot.h"
#include "engine/render/Window.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/PushButton.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiKit.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/ScratchDataFolder.h"
#include "text/Lang.h"
#include "ui/GuiControl.h"
#include "ui/MainMenu.h"
#include "ui/MenuScreen.h"
#include "ui/Tutorial.h"

namespace {

using engine::GameObject;

// Builds the end-of-run, revive and challenge-complete layouts into a live canvas, then checks the
// widget references, the effect of button presses and the drawn pixels. Build() makes the game
// logic, the interface controller, the tutorial and one object per name below, and the tests call
// it before their first Step(). The picture fixture adds a hidden window and a GL backend; there
// Scene() wraps Build() and adds a camera, and Picture() and At() read the result back. The screen
// registry and the language are shared statics, so the fixture sets them around each test.
const char* const kScreens[] = {"MainScreen", "InGame", "GameOver", "Store", "Shop", "MissionScreen", "Options",
                                "LuckyFind", "ChallengeCompletePopup", "SpecialBoatPopup", "RateUs",
                                "IntegrationLoading", "ExitPopup", "RevivePopup", "PowerUpPopup", "OfflineCoins"};

class GameOverScreenTest : public testing_support::EngineTest {
  protected:
    // The language is set before Build() because the tests compare English labels such as COLLECT.
    // The 540 x 960 screen is exactly half the 1080 x 1920 reference canvas, so the layout keeps
    // its proportions.
    void SetUp() override {
        EngineTest::SetUp();
        ui::MenuScreen::ClearRegistry();
        Lang::Instance().isCn = false;
        engine::Screen::SetSize(540, 960);
    }
    // The order matters: the base fixture finishes first, then the backend is uninstalled, and
    // only then is the window it was created on released. In tests without a picture window_ is
    // empty and the reset does nothing.
    void TearDown() override {
        ui::MenuScreen::ClearRegistry();
        EngineTest::TearDown();
        engine::RenderSystem::Uninstall();
        window_.reset();
        Lang::Instance().isCn = true;
    }

    void Build() {
        // The scope spans the whole function: GuiControl is added before the layouts give it its
        // labels, and it words those labels when it wakes.
        engine::Engine::BuildScope scope;
        logic_ = GameObject::Create("Game Logic")->AddComponent<GameLogic>();
        logic_->placeBonuses = {100, 50, 25};
        engine::Canvas* canvas = engine::Canvas::Create("Interface", 0);
        canvas->referenceResolution = {1080, 1920};
        root_ = canvas->gameObject();
        gui_ = root_->AddComponent<GuiControl>();
        // The hints first, so the screens draw over them.
        tutorial_ = GameObject::Create("Tutorial")->AddComponent<Tutorial>();
        content::BuildTutorialOverlay(root_, *gui_, *tutorial_);
        // Each name becomes an object filling the root with a screen component on it. Most stay
        // empty here; only the three looked up below get a layout.
        for (const char* name : kScreens) {
            GameObject* go = engine::UiKit::Fill(root_, name).gameObject();
            if (std::string(name) == "MainScreen")
                go->AddComponent<ui::MainMenu>();
            else
                go->AddComponent<ui::MenuScreen>();
        }
        // These lookups are by name and their results are used directly, so the three names must
        // stay in kScreens and the loop must run first.
        content::BuildGameOverScreen(root_->transform().Find("GameOver")->gameObject(), *gui_);
        content::BuildRevivePopup(root_->transform().Find("RevivePopup")->gameObject(), *gui_);
        content::BuildChallengeCompletePopup(root_->transform().Find("ChallengeCompletePopup")->gameObject(), *gui_);
        gui_->interactivityBlocker = GameObject::Create("Blocker", root_);
    }

    // Every button under `go`, active or not.
    static std::vector<engine::PushButton*> Buttons(GameObject* go) {
        return go->GetComponentsInChildren<engine::PushButton>(true);
    }

    // The raw pointers refer to objects made by Build() and are null until it has run.
    GameLogic* logic_ = nullptr;
    GameObject* root_ = nullptr;
    GuiControl* gui_ = nullptr;
    Tutorial* tutorial_ = nullptr;
    std::unique_ptr<engine::Window> window_;
    // As a member it exists from before SetUp until after TearDown, so it covers the whole test.
    testing_support::ScratchDataFolder data_{"gameover-screen"};
};

TEST_F(GameOverScreenTest, TheLayoutsHandOverEveryWidgetTheyAreDrivenBy) {
    Build();
    Step();
    // The references are checked in groups, so a failure points to the group and not to the single
    // widget that is null.
    EXPECT_TRUE(gui_->gameOverContents && gui_->gameOverCupAnimator && gui_->GameOverCupCenter);
    EXPECT_TRUE(gui_->GameOverSimplePlaceDesc && gui_->gameOverCrashDesc && gui_->GameOverDistance &&
                gui_->GameOverTotalScore && gui_->GameOverFirstPlaceDesc);
    EXPECT_TRUE(gui_->GameOverPointsButton && gui_->gameOverDoubleButton && gui_->gameOverSocialButton &&
                gui_->gameOverSocialButtonIcon);
    EXPECT_TRUE(gui_->gameOverCoinStart && gui_->gameOverDoubleCoinStart && gui_->gameOverGemsForAdsGem);
    EXPECT_TRUE(gui_->gameOverCrashedHolder && gui_->gameOverPlaceHolder && gui_->gameOverFirstPlaceHolder &&
                gui_->gameOverTutorialHolder && gui_->gameOverSmallButtonHolder);
    EXPECT_TRUE(gui_->gameOverBuyBoatButton && gui_->gameOverTryBoatButton && gui_->gameOverGemsForAdsButton &&
                gui_->gameOverGemsForFollowButton);
    EXPECT_TRUE(gui_->rateIcon && gui_->facebookIcon && gui_->instagramIcon);
    EXPECT_TRUE(gui_->reviveBar && gui_->challangeCompleteShipPos && gui_->tutorialUI);
    EXPECT_TRUE(tutorial_->tutorialObject && tutorial_->tutorialHandHold && tutorial_->flipTutorialAnimator &&
                tutorial_->TutorialLine && tutorial_->tutorialText);
    // The controller worded its labels when it woke.
    EXPECT_EQ(gui_->resetTxt->text, "COLLECT");
    EXPECT_EQ(gui_->TutorialText->text, "HOLD FOR SPEED");
    EXPECT_EQ(gui_->GameOverFirstPlaceDesc->text, "New track unlocked!");
    // Every button is at least a touch target.
    for (const char* screen : {"GameOver", "RevivePopup", "ChallengeCompletePopup"})
        for (engine::PushButton* b : Buttons(root_->transform().Find(screen)->gameObject())) {
            // Sizes are in reference canvas units: 120 of 1080 across comes to 60 pixels on the
            // 540 wide screen.
            const engine::Vector2 size = b->gameObject()->GetComponent<engine::RectTransform>()->sizeDelta;
            EXPECT_GE(size.x, 120.0f) << screen << "/" << b->gameObject()->name;
            EXPECT_GE(size.y, 120.0f) << screen << "/" << b->gameObject()->name;
        }
}

TEST_F(GameOverScreenTest, TheResultsButtonsCollectAndTheBoatPopupGoesOn) {
    Build();
    Step();
    logic_->gameState = GameState::Gameplay;
    Var::score = 30;
    gui_->GameOver(GameOverType::LoseRace, 0.0f);
    Step();
    ASSERT_TRUE(ui::MenuScreen::IsOpen("GameOver"));
    // Invoking onClick runs the listeners directly, so this covers the wiring of the button and
    // not pointer input.
    gui_->GameOverPointsButton->onClick.Invoke();
    EXPECT_TRUE(gui_->coinsCollected);
    // The boat popup's buttons close it and carry on with the flow (here: the reset).
    gui_->currentlyUnlockedSkin = "Jetski4";
    // The path follows the object names inside the popup's layout; renaming Panel or Equip there
    // means changing it here.
    auto* equip = root_->transform().Find("ChallengeCompletePopup/Panel/Equip")->gameObject()->GetComponent<engine::PushButton>();
    ASSERT_NE(equip, nullptr);
    // The state is put by hand at the point after collecting. The press must then select the skin
    // named above and start the fade.
    logic_->gameState = GameState::GameOverCoinsCollected;
    equip->onClick.Invoke();
    EXPECT_EQ(Var::selectedShipName, "Jetski4");
    EXPECT_TRUE(gui_->fading);
}

// Draws the interface into a 540 x 960 picture; with WAKEFLIP_SHOT_DIR set it is kept there as `name`.
class GameOverScreenPictureTest : public GameOverScreenTest {
  protected:
    // The window can be tiny because it only supplies the GL context; the backend draws at kW x
    // kH. A failed ASSERT in SetUp makes the test fail without running its body.
    void SetUp() override {
        GameOverScreenTest::SetUp();
        engine::WindowOptions o;
        o.width = 64;
        o.height = 64;
        o.hidden = true;
        o.vsync = false;
        window_ = engine::Window::Create(o);
        ASSERT_TRUE(window_) << "no GL context (ctest sets SDL_VIDEODRIVER=offscreen)";
        auto owned = std::make_unique<engine::GlRenderBackend>(*window_, kW, kH);
        // Ownership moves to RenderSystem below, so this plain pointer is kept for reading pixels
        // and holds only until TearDown uninstalls the backend.
        gl_ = owned.get();
        ASSERT_TRUE(gl_->ok());
        engine::RenderSystem::Install(std::move(owned));
    }
    void Scene() {
        Build();
        engine::Camera* cam = GameObject::Create("Camera")->AddComponent<engine::Camera>();
        cam->backgroundColor = engine::Color::FromHex(0x3A8FB7);  // open water under the interface
    }
    // The colour at a point of the reference canvas (1080 x 1920, y up from the bottom).
    engine::Color At(const std::vector<uint8_t>& px, engine::Vector2 canvas) const {
        // Canvas point (180, 660) becomes pixel (90, 330), whose four bytes start at (330 * 540 +
        // 90) * 4 = 713160. The point must lie below 1080 and 1920, since nothing here clamps it.
        const int x = static_cast<int>(canvas.x * kW / 1080.0f);
        const int y = static_cast<int>(canvas.y * kH / 1920.0f);
        const uint8_t* p = &px[(static_cast<size_t>(y) * kW + x) * 4];
        return engine::Color::FromBytes(p[0], p[1], p[2]);
    }
    std::vector<uint8_t> Picture(const char* name) {
        std::vector<uint8_t> px;
        int w = 0, h = 0;
        // EXPECT is used because ASSERT cannot return from a function that yields a value. The
        // width matters to At(), which takes kW as the row length.
        EXPECT_TRUE(gl_->ReadPixels(px, w, h));
        EXPECT_EQ(w, kW);
        if (const char* dir = std::getenv("WAKEFLIP_SHOT_DIR")) {
            EXPECT_TRUE(engine::Screenshot::WritePng((std::filesystem::path(dir) / name).string(), px, w, h));
        }
        return px;
    }
    // The bounds leave room for shading while keeping out the water colour 0x3A8FB7, whose red is
    // about 0.23 and blue about 0.72.
    static bool Orange(engine::Color c) { return c.r > 0.85f && c.g > 0.3f && c.g < 0.65f && c.b < 0.25f; }

    static constexpr int kW = 540, kH = 960;
    engine::GlRenderBackend* gl_ = nullptr;
};

TEST_F(GameOverScreenPictureTest, AWonRaceShowsTheRewardAndTheCollectButton) {
    Scene();
    Var::tutorialCompleted = true;  // a later race: no practice hints in this scene
    Step();
    logic_->gameState = GameState::Gameplay;
    Var::startingLevel = 3;
    Var::score = 1234;
    gui_->GameOver(GameOverType::WinRace, 0.0f);
    Simulate(1.5f);
    ASSERT_TRUE(ui::MenuScreen::IsOpen("GameOver"));
    const std::vector<uint8_t> px = Picture("wakeflip-results-won.png");
    // The COLLECT button's face (left of its label), in the main action's orange, low in the panel:
    // the panel's bottom is at 1020 - 620 on the canvas, the button's centre 250 above it.
    const engine::Color face = At(px, {540 - 130 - 230, 400 + 250 + 10});
    EXPECT_TRUE(Orange(face)) << face;
}

TEST_F(GameOverScreenPictureTest, ThePracticeRaceShowsItsHints) {
    Scene();
    // Set before the first Step(), so the tutorial's first update already sees an unfinished
    // practice race.
    Var::tutorialCompleted = false;
    Step();
    Simulate(0.3f);
    const std::vector<uint8_t> px = Picture("wakeflip-practice-hints.png");
    // The verdict rests on the tutorial's own flag; the picture is read back but its colours are
    // not compared.
    EXPECT_TRUE(tutorial_->holdHandShown());
}

}  // namespace
