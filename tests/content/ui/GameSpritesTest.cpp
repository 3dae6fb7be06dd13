// The game's icons in the interface atlas: every name is there, painted where it should be, in its
// own colours with a darker rim, and adding them twice changes nothing.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "content/ui/GameSprites.h"
#include "engine/core/Color.h"
#include "engine/core/Log.h"
#include "engine/ui/SpriteAtlas.h"

namespace {

using engine::AtlasPage;
using engine::Color;
using engine::Sprite;
using engine::SpriteAtlas;

// Pixel (x, y) of a sprite, from its top-left corner, as 0..1 colour with straight alpha.
Color At(const Sprite& s, float fx, float fy) {
    const AtlasPage& page = *s.page;
    int x = static_cast<int>(s.uv.x * page.width() + fx * (s.size.x - 1));
    int y = static_cast<int>(s.uv.y * page.height() + fy * (s.size.y - 1));
    const uint8_t* p = &page.pixels()[(static_cast<size_t>(y) * page.width() + x) * 4];
    return Color::FromBytes(p[0], p[1], p[2], p[3]);
}

TEST(GameSprites, EveryIconIsPaintedInTheAtlasOnce) {
    content::AddGameSprites();
    SpriteAtlas& atlas = SpriteAtlas::Get();
    const auto& names = content::GameSpriteNames();
    for (const char* want : {"coin", "gem", "star", "crown", "trophy", "lock", "hand", "gear", "boat", "cart",
                             "calendar", "clock", "video", "check", "cross", "arrow", "gift"})
        EXPECT_NE(std::find(names.begin(), names.end(), want), names.end()) << want;
    for (const std::string& n : names) {
        ASSERT_TRUE(atlas.Has(n)) << n;
        const Sprite* s = atlas.Find(n);
        EXPECT_EQ(s->name, n);
        EXPECT_EQ(s->size.x, 128.0f) << n;
        // Mostly see-through at the corners, inked in the middle third, neither empty nor a block.
        int inked = 0, total = 0, corners = 0;
        for (float fy = 0.0f; fy <= 1.0f; fy += 1.0f / 31)
            for (float fx = 0.0f; fx <= 1.0f; fx += 1.0f / 31) {
                float a = At(*s, fx, fy).a;
                ++total;
                inked += a > 0.5f;
                if ((fx < 0.05f || fx > 0.95f) && (fy < 0.05f || fy > 0.95f)) corners += a > 0.1f;
            }
        EXPECT_GT(inked, total / 8) << n << ": too little painted";
        EXPECT_LT(inked, total * 9 / 10) << n << ": painted as a block";
        EXPECT_EQ(corners, 0) << n << ": ink in a corner (cut off at the edge)";
    }

    // However many threads painted them, they went into the atlas in the list's order.
    const std::vector<std::string> all = atlas.names();
    auto first = std::find(all.begin(), all.end(), names.front());
    ASSERT_LE(static_cast<size_t>(all.end() - first), all.size());
    EXPECT_TRUE(std::equal(names.begin(), names.end(), first, all.end()));

    // Adding them again keeps the same sprites, with no new page and no warning.
    const Sprite* coin = atlas.Find("coin");
    size_t pages = atlas.pageCount(), count = atlas.names().size();
    int warnings = 0;
    int sub = engine::Log::Subscribe(
        [&](engine::LogLevel l, const std::string&) { warnings += l != engine::LogLevel::Info; });
    content::AddGameSprites();
    engine::Log::Unsubscribe(sub);
    EXPECT_EQ(warnings, 0);
    EXPECT_EQ(atlas.Find("coin"), coin);
    EXPECT_EQ(atlas.pageCount(), pages);
    EXPECT_EQ(atlas.names().size(), count);
}

TEST(GameSprites, IconsWearTheStylesColoursWithADarkerRim) {
    content::AddGameSprites();
    SpriteAtlas& atlas = SpriteAtlas::Get();
    auto luminance = [](Color c) { return 0.3f * c.r + 0.59f * c.g + 0.11f * c.b; };
    struct Case {
        const char* name;
        float fx, fy;  // a point on the face, 0..1 from the top left
        Color face;
        float tolerance;
    } cases[] = {
        {"coin", 0.5f, 0.85f, Color::FromHex(0xFFC93C), 0.12f},    // gold, lighter towards the top
        {"gem", 0.5f, 0.55f, Color::FromHex(0x2A9DFF), 0.25f},     // blue
        {"check", 0.61f, 0.49f, Color::FromHex(0x49D35B), 0.05f},  // positive green
        {"cross", 0.5f, 0.5f, Color::FromHex(0xFF4D5E), 0.05f},    // negative red
        {"hand", 0.44f, 0.2f, Color::white(), 0.05f},
        {"video", 0.25f, 0.5f, Color::FromHex(0xF97B17), 0.1f},  // main-action orange
    };
    for (const Case& c : cases) {
        const Sprite* s = atlas.Find(c.name);
        Color face = At(*s, c.fx, c.fy);
        EXPECT_NEAR(face.a, 1.0f, 0.01f) << c.name;
        EXPECT_NEAR(face.r, c.face.r, c.tolerance) << c.name;
        EXPECT_NEAR(face.g, c.face.g, c.tolerance) << c.name;
        EXPECT_NEAR(face.b, c.face.b, c.tolerance) << c.name;
        // Walking out from the face, the last opaque pixel before the outside is darker: the rim.
        float fx = c.fx, fy = c.fy;
        Color last = face;
        const float dx = c.fx < 0.5f ? -1.0f / 127 : 1.0f / 127;
        for (; fx >= 0.0f && fx <= 1.0f; fx += dx) {
            Color px = At(*s, fx, fy);
            if (px.a < 0.9f) break;
            last = px;
        }
        EXPECT_LT(luminance(last), luminance(face) - 0.08f) << c.name << ": no darker rim";
    }
}

// What the atlas does with sprites handed in from above: a second picture of a taken name and one
// too large for a page are refused with a log line; a full page opens another, and sprites handed
// out before stay where they were.
TEST(GameSprites, TheAtlasTakesPicturesFromAboveWithoutMovingEarlierOnes) {
    SpriteAtlas& atlas = SpriteAtlas::Get();
    std::vector<uint8_t> red(64 * 64 * 4), blue(64 * 64 * 4);
    for (size_t i = 0; i < red.size(); i += 4) {
        red[i] = 255;
        red[i + 3] = 255;
        blue[i + 2] = 255;
        blue[i + 3] = 255;
    }
    std::vector<std::string> logged;
    int sub = engine::Log::Subscribe([&](engine::LogLevel l, const std::string& m) {
        if (l != engine::LogLevel::Info) logged.push_back(m);
    });
    const Sprite* first = atlas.Add("test_red", 64, 64, red);
    const Sprite* again = atlas.Add("test_red", 64, 64, blue);
    EXPECT_EQ(again, first);
    EXPECT_NEAR(At(*first, 0.5f, 0.5f).r, 1.0f, 0.01f) << "the first picture stays";
    const Sprite* huge = atlas.Add("test_huge", 2000, 8, std::vector<uint8_t>(2000 * 8 * 4, 255));
    EXPECT_EQ(huge, atlas.white());
    EXPECT_FALSE(atlas.Has("test_huge"));
    const Sprite* shortData = atlas.Add("test_short", 64, 64, std::vector<uint8_t>(10, 255));
    EXPECT_EQ(shortData, atlas.white());
    EXPECT_EQ(logged.size(), 3u);
    engine::Log::Unsubscribe(sub);

    // Enough 64 x 64 pictures to fill the page several times over.
    const size_t pages = atlas.pageCount();
    const Sprite* last = nullptr;
    for (int i = 0; i < 300; ++i)
        last = atlas.Add("test_fill" + std::to_string(i), 64, 64, i % 2 ? blue : red);
    EXPECT_GT(atlas.pageCount(), pages);
    EXPECT_NE(last->page, first->page);
    EXPECT_EQ(atlas.Find("test_red"), first);
    EXPECT_NEAR(At(*first, 0.5f, 0.5f).r, 1.0f, 0.01f);
    EXPECT_NEAR(At(*last, 0.5f, 0.5f).b, 1.0f, 0.01f);
}

}  // namespace
