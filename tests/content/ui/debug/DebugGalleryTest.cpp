/*
 * Races in the real game scene, opens the console and then the debug menu over it, and judges both
 * by comparing the mean brightness of screen bands with a frame taken before either was open. One
 * shared routine does the work; the fixtures supply the frames, the picture size and the developer
 * flag. Progress goes to a scratch folder, but the flag and the Var fields are global, so they are
 * set before the scene loads and the flag is cleared at the end.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "content/GameScene.h"
#include "content/ui/debug/DebugTools.h"
#include "core/GameLogic.h"
#include "core/GameState.h"
#include "core/PawnBase.h"
#include "core/The.h"
#include "core/Var.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/render/Screenshot.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "tests/support/GalleryTest.h"
#include "tests/support/ScratchDataFolder.h"
#include "text/Lang.h"
#include "ui/GuiControl.h"
#include "ui/UiStyle.h"
#include "ui/debug/Console.h"
#include "ui/debug/DevTools.h"

namespace {

// Mean brightness (0..255) of a band of rows, given as fractions of the height from the top.
double Brightness(const std::vector<uint8_t>& px, int w, int h, float top, float bottom) {
    double sum = 0;
    long n = 0;
    // Row 0 of the buffer is the bottom of the picture, so fractions measured from the top are
    // turned round. With h = 960, the band 0.05 to 0.4 covers rows of about 576 to 912. Every
    // third column is enough for a mean.
    for (int y = static_cast<int>((1 - bottom) * h); y < static_cast<int>((1 - top) * h); ++y)
        for (int x = 0; x < w; x += 3) {
            // Pixels take four bytes, of which the first three are averaged. Widening y first
            // keeps the index arithmetic out of int.
            const uint8_t* p = &px[(static_cast<size_t>(y) * w + x) * 4];
            sum += (p[0] + p[1] + p[2]) / 3.0;
            ++n;
        }
    // A band without rows gives 0 instead of dividing by zero.
    return n ? sum / n : 0;
}

void Save(const std::vector<uint8_t>& px, int w, int h, const std::string& name) {
    // Pictures for people only when asked for: WAKEFLIP_SHOTS_DIR=folder.
    const char* dir = std::getenv("WAKEFLIP_SHOTS_DIR");
    if (!dir || !*dir) return;
    EXPECT_TRUE(engine::Screenshot::WritePng((std::filesystem::path(dir) / name).string(), px, w, h));
}

// The two gallery fixtures are different types, so the shared routine takes its frames through
// this callable instead of a fixture.
struct Frames {
    std::function<std::vector<uint8_t>()> next;
    std::vector<uint8_t> Frame() { return next(); }
};

void RaceWithConsoleAndMenu(Frames t, int w, int h, bool dev) {
    testing_support::ScratchDataFolder data("debug-gallery");
    // The flag must be set before the scene loads, because whether the debug menu exists is
    // checked right after loading. Later checks ask enabled() rather than dev, so they hold even
    // where the two differ.
    ui::DevTools::SetDevFlag(dev);
    Var::tutorialCompleted = true;
    Var::firstRunInSession = false;
    // Written to the scratch folder before loading, since creating the game logic reads progress
    // back from the file.
    Var::SaveData();
    content::RegisterScenes();
    ASSERT_TRUE(engine::SceneManager::LoadSceneNow(content::kGameScene));
    Brindle::Console* console = Brindle::Console::instance.get();
    ASSERT_NE(console, nullptr) << "the interface builds the console in every build";
    GuiControl* gui = The::guiControl.get();
    ASSERT_NE(gui, nullptr);
    // The debug menu exists only where the developer tools are reachable.
    EXPECT_EQ(static_cast<bool>(gui->debugMenu), ui::DevTools::enabled());
    for (int i = 0; i < 30; ++i)
        t.Frame();
    gui->StartGame();
    for (int i = 0; i < 90; ++i)
        t.Frame();
    const auto before = t.Frame();

    console->EnableConsole();
    console->SetHeight(900);
    engine::Log::Info("Race under way: level ", Var::startingLevel + 1);
    engine::Log::Error("Example error: a missing sound clip");
    // No check reads the replies to these commands; they give the saved picture some console text.
    console->ExecuteCommand("toggle fps");
    console->ExecuteCommand("time scale 1");
    console->ExecuteCommand("max fps abc");
    console->ExecuteCommand("teleport");
    for (int i = 0; i < 20; ++i)
        t.Frame();
    const auto open = t.Frame();
    if (dev) Save(open, w, h, "wakeflip-console-" + std::to_string(w) + "x" + std::to_string(h) + ".png");
    // The panel (the top ~900 of 1920 canvas units) darkens the scene; below it the race still shows.
    EXPECT_LT(Brightness(open, w, h, 0.05f, 0.4f), Brightness(before, w, h, 0.05f, 0.4f) * 0.6);
    // The race has moved on since the reference frame, so the uncovered band only has to stay
    // within 25 brightness levels. The covered band must drop below 60 percent, for example from
    // 100 to under 60.
    EXPECT_NEAR(Brightness(open, w, h, 0.6f, 0.95f), Brightness(before, w, h, 0.6f, 0.95f), 25.0);
    // The console has to be closed first, or its dark panel would count towards the menu's
    // brightness difference.
    console->DisableConsole(false);

    // Called with and without the tools: without them the call must leave debugMenu empty.
    gui->SetupDebugMenu();
    for (int i = 0; i < 10; ++i)
        t.Frame();
    const auto menu = t.Frame();
    if (!ui::DevTools::enabled()) {
        EXPECT_FALSE(gui->debugMenu) << "a release run without --dev has no debug menu";
        ui::DevTools::SetDevFlag(false);
        return;
    }
    Save(menu, w, h, "wakeflip-debug-menu-" + std::to_string(w) + "x" + std::to_string(h) + ".png");
    ASSERT_TRUE(gui->debugMenu);
    EXPECT_TRUE(gui->debugMenu->activeSelf());
    // A search that may match only at index 0 is a prefix test, so the number after the label is
    // left open.
    EXPECT_EQ(gui->debugSensitivityText->text.rfind(Lang::Instance().getWord("SENSITIVITY") + ": ", 0), 0u);
    // The menu's panel covers the middle of the screen.
    EXPECT_GT(std::abs(Brightness(menu, w, h, 0.3f, 0.7f) - Brightness(before, w, h, 0.3f, 0.7f)), 10.0);
    ui::DevTools::SetDevFlag(false);
}

using SmallGallery = testing_support::GalleryTest<540, 960>;
using LargeGallery = testing_support::GalleryTest<1080, 1920>;

TEST_F(SmallGallery, ConsoleOverARaceAndTheDebugMenu) {
    RaceWithConsoleAndMenu({[this] { return Frame(); }}, kW, kH, true);
}
TEST_F(LargeGallery, ConsoleOverARaceAndTheDebugMenu) {
    RaceWithConsoleAndMenu({[this] { return Frame(); }}, kW, kH, true);
}
TEST_F(SmallGallery, APlainRunHasTheConsoleButNoDebugMenu) {
    RaceWithConsoleAndMenu({[this] { return Frame(); }}, kW, kH, false);
}

}  // namespace
