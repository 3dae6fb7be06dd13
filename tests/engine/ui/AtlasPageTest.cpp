// Atlas pages that grow to what they hold: blocks keep their pixels and places, the page never
// passes its limit, and the sprites already on a page still show their own pictures after it grew.

#include <gtest/gtest.h>

#include <vector>

#include "engine/ui/AtlasPage.h"
#include "engine/ui/SpriteAtlas.h"

using namespace engine;

namespace {

std::vector<uint8_t> Solid(int w, int h, uint8_t r, uint8_t g) {
    std::vector<uint8_t> px(static_cast<size_t>(w) * h * 4);
    for (size_t i = 0; i < px.size(); i += 4) {
        px[i] = r;
        px[i + 1] = g;
        px[i + 2] = 7;
        px[i + 3] = 255;
    }
    return px;
}

// The colour at a point of a sprite given in its own 0..1 coordinates, read through its uv the way
// the renderer samples it (nearest texel).
const uint8_t* Sample(const Sprite& s, float fx, float fy) {
    const AtlasPage& page = *s.page;
    int x = static_cast<int>((s.uv.x + fx * s.uv.width) * page.width());
    int y = static_cast<int>((s.uv.y + fy * s.uv.height) * page.height());
    return &page.pixels()[(static_cast<size_t>(y) * page.width() + x) * 4];
}

TEST(AtlasPage, AFixedPageHasAllItsRowsAndRefusesWhatDoesNotFit) {
    AtlasPage page(64, 64);
    EXPECT_EQ(page.height(), 64);
    EXPECT_EQ(page.pixels().size(), 64u * 64 * 4);
    EXPECT_TRUE(page.Allocate(40, 40));
    EXPECT_FALSE(page.Allocate(40, 40));  // the next shelf would pass row 64
    EXPECT_EQ(page.height(), 64);
}

TEST(AtlasPage, AGrowingPageTakesRowsInStepsAsBlocksArriveAndKeepsThem) {
    AtlasPage page(100, 256, AtlasPage::Format::Alpha8, AtlasPage::Growth::ToFit);
    EXPECT_EQ(page.height(), AtlasPage::kRowStep);
    EXPECT_EQ(page.maxHeight(), 256);
    const uint32_t before = page.revision();

    struct Case {
        int w, h;
        bool fits;
        int rowsAfter;  // the page's height once the block is placed (or refused)
    };
    // 1 px margins: shelf one holds rows 1..20, shelf two 22..71, shelf three 73..202.
    const Case cases[] = {
        {40, 20, true, 32},   {40, 20, true, 32},  {40, 50, true, 96},
        {90, 130, true, 224}, {90, 60, false, 224}, {10, 300, false, 224},
    };
    std::vector<std::pair<AtlasPage::Slot, uint8_t>> placed;
    uint8_t ink = 10;
    for (const Case& c : cases) {
        auto slot = page.Allocate(c.w, c.h);
        EXPECT_EQ(slot.has_value(), c.fits) << c.w << "x" << c.h;
        EXPECT_EQ(page.height(), c.rowsAfter) << c.w << "x" << c.h;
        EXPECT_EQ(page.pixels().size(), static_cast<size_t>(page.width()) * page.height());
        if (!slot) continue;
        std::vector<uint8_t> block(static_cast<size_t>(c.w) * c.h, ink);
        page.Write(slot->x, slot->y, c.w, c.h, block.data());
        placed.push_back({*slot, ink});
        ink += 40;
    }
    EXPECT_GT(page.revision(), before);  // the GPU copy follows the new rows
    // Every block still holds its own ink at its first pixel after the page grew under it.
    for (auto& [slot, want] : placed)
        EXPECT_EQ(*page.pixel(slot.x, slot.y), want) << slot.x << "," << slot.y;
    EXPECT_EQ(*page.pixel(0, page.height() - 1), 0);  // new rows start transparent
}

TEST(SpriteAtlas, SpritesOnAPageThatGrewStillShowTheirOwnPictures) {
    SpriteAtlas& atlas = SpriteAtlas::Get();
    const Sprite* first = atlas.Add("test_first", 200, 100, Solid(200, 100, 200, 10));
    const AtlasPage* page = first->page;
    const int rows = page->height();
    EXPECT_LT(rows, SpriteAtlas::kPageSize);  // a page holds only the rows it needs
    // Enough tall pictures to make the page grow (or start another page).
    std::vector<const Sprite*> more;
    for (int i = 0; i < 6; ++i)
        more.push_back(atlas.Add("test_more_" + std::to_string(i), 300, 150,
                                 Solid(300, 150, static_cast<uint8_t>(20 + i), 99)));
    EXPECT_GT(page->height(), rows);
    for (const Sprite* s : more)
        EXPECT_LE(s->page->height(), SpriteAtlas::kPageSize);
    for (float f : {0.0f, 0.5f, 0.999f}) {
        EXPECT_EQ(Sample(*first, f, f)[0], 200) << f;
        EXPECT_EQ(Sample(*first, f, f)[1], 10) << f;
        for (size_t i = 0; i < more.size(); ++i) {
            EXPECT_EQ(Sample(*more[i], f, f)[0], 20 + i) << i << " at " << f;
            EXPECT_EQ(Sample(*more[i], f, f)[1], 99) << i << " at " << f;
        }
    }
    // Half a texel in at each edge, on the page as it is now.
    EXPECT_FLOAT_EQ(first->uv.y * page->height(), first->y + 0.5f);
    EXPECT_FLOAT_EQ(first->uv.height * page->height(), 99.0f);
}

}  // namespace
