#include <gtest/gtest.h>
#include <stb_image.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <tuple>
#include <vector>

#include "app/CommandLine.h"
#include "app/GameApp.h"
#include "content/levels/Levels.h"
#include "engine/core/Color.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "tests/support/ScratchDataFolder.h"

namespace {

// The simulated seconds from the run's closing log line, or -1 when it is missing.
double SimulatedSeconds(const std::vector<std::string>& lines) {
    for (const std::string& l : lines) {
        const auto at = l.find("Wakeflip stopped after ");
        const auto comma = l.find(", ", at);
        if (at != std::string::npos && comma != std::string::npos) return std::stod(l.substr(comma + 2));
    }
    return -1.0;
}

TEST(WindowedRun, ScreenshotShowsSkyAboveAndWaterBelow) {
    // ctest sets SDL_VIDEODRIVER=offscreen, so this opens a real GLES context without a display.
    // Fixed frame steps: what the last frame shows must not depend on how fast this machine draws.
    // Three seconds: past the loading screen of a launch's first scene.
    const testing_support::ScratchFolder scratch("app");
    const std::string shot = scratch.file("shot.png");
    app::CommandLine o;
    std::string err;
    ASSERT_TRUE(o.Parse({"--frames", "15", "--seed", "1", "--size", "108x192", "--screenshot", shot,
                         "--frame-time", "0.2", "--data-dir", scratch.file("data")},
                        err))
        << err;
    engine::SceneManager::ClearRegistry();
    ASSERT_EQ(app::GameApp(o).Run(), 0);
    int w = 0, h = 0, n = 0;
    stbi_set_flip_vertically_on_load(0);
    unsigned char* px = stbi_load(shot.c_str(), &w, &h, &n, 4);
    ASSERT_NE(px, nullptr) << "no PNG at " << shot;
    EXPECT_EQ(w, 108);
    EXPECT_EQ(h, 192);
    auto at = [&](int x, int yFromTop) {
        const unsigned char* p = px + (static_cast<size_t>(yFromTop) * w + x) * 4;
        return engine::Color::FromBytes(p[0], p[1], p[2]);
    };
    engine::Color sky = at(54, 4), sea = at(54, 185);
    stbi_image_free(px);
    // The sky is the first level's gradient, between its upper and lower colours; the water near
    // the camera is a clearly bluer, darker blue.
    const auto& level = content::levels::NormalLevelSettings().front();
    const engine::Color top = engine::Color::FromHex(level.skyTop),
                        bottom = engine::Color::FromHex(level.skyBottom);
    for (auto [got, a, b] : {std::tuple{sky.r, top.r, bottom.r}, std::tuple{sky.g, top.g, bottom.g},
                             std::tuple{sky.b, top.b, bottom.b}}) {
        EXPECT_GE(got, std::min(a, b) - 0.02f) << sky;
        EXPECT_LE(got, std::max(a, b) + 0.02f) << sky;
    }
    EXPECT_GT(sea.b, sea.r + 0.3f) << sea;
    EXPECT_LT(sea.r, sky.r - 0.2f) << sea;
}

// A window with --frame-time steps every frame by exactly that much simulated time, however long
// the machine takes to draw it (on the clock, 5 quick frames take far less than a second).
TEST(WindowedRun, FrameTimeGivesFixedStepsInAWindow) {
    const testing_support::ScratchFolder scratch("app");
    app::CommandLine o;
    std::string err;
    ASSERT_TRUE(o.Parse({"--frames", "5", "--seed", "1", "--size", "108x192", "--frame-time", "0.2",
                         "--data-dir", scratch.file("data")},
                        err))
        << err;
    std::vector<std::string> lines;
    const int sub =
        engine::Log::Subscribe([&](engine::LogLevel, const std::string& l) { lines.push_back(l); });
    engine::SceneManager::ClearRegistry();
    const int code = app::GameApp(o).Run();
    engine::Log::Unsubscribe(sub);
    ASSERT_EQ(code, 0);
    EXPECT_NEAR(SimulatedSeconds(lines), 1.0, 1e-4);
}

TEST(WindowedRun, ScreenshotOptionNeedsAFileAndHeadlessIgnoresIt) {
    const testing_support::ScratchFolder scratch("app");
    app::CommandLine o;
    std::string err;
    EXPECT_FALSE(o.Parse({"--screenshot"}, err));
    EXPECT_FALSE(app::CommandLine().Parse({"--screenshot", ""}, err));
    ASSERT_TRUE(o.Parse({"--headless", "--frames", "3", "--screenshot", scratch.file("never.png"),
                         "--data-dir", scratch.file("data")},
                        err));
    engine::SceneManager::ClearRegistry();
    EXPECT_EQ(app::GameApp(o).Run(), 0);
    EXPECT_FALSE(std::filesystem::exists(scratch.file("never.png")));
}

}  // namespace
