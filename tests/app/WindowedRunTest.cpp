#include <gtest/gtest.h>
#include <stb_image.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <tuple>

#include "app/CommandLine.h"
#include "app/GameApp.h"
#include "content/levels/Levels.h"
#include "engine/core/Color.h"
#include "engine/core/SceneManager.h"

namespace {

std::string TempPath(const char* name) {
    return (std::filesystem::temp_directory_path() / name).string();
}

TEST(WindowedRun, ScreenshotShowsSkyAboveAndWaterBelow) {
    // ctest sets SDL_VIDEODRIVER=offscreen, so this opens a real GLES context without a display.
    const std::string shot = TempPath("wakeflip-app-shot.png");
    std::remove(shot.c_str());
    app::CommandLine o;
    std::string err;
    ASSERT_TRUE(o.Parse({"--frames", "5", "--seed", "1", "--size", "108x192", "--screenshot", shot,
                         "--data-dir", TempPath("wakeflip-app-data")},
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
    std::remove(shot.c_str());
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

TEST(WindowedRun, ScreenshotOptionNeedsAFileAndHeadlessIgnoresIt) {
    app::CommandLine o;
    std::string err;
    EXPECT_FALSE(o.Parse({"--screenshot"}, err));
    EXPECT_FALSE(app::CommandLine().Parse({"--screenshot", ""}, err));
    ASSERT_TRUE(o.Parse({"--headless", "--frames", "3", "--screenshot", TempPath("never.png")}, err));
    engine::SceneManager::ClearRegistry();
    EXPECT_EQ(app::GameApp(o).Run(), 0);
    EXPECT_FALSE(std::filesystem::exists(TempPath("never.png")));
}

}  // namespace
