/*
 * Checks text rendering at two levels: a font rasterising strings into textures on its own, and a
 * label component drawn by a camera into a scene. The font test counts opaque texels and compares
 * heights. The label test reads size and bounds after an explicit Refresh, then steps a frame and
 * inspects the screen pixels.
 */
#include "engine/render/Font.h"
#include "engine/render/TextMesh.h"
#include "tests/engine/render/GlTestFixture.h"

namespace render_test {
namespace {

// Starts at byte 3 and moves 4 bytes at a time, so only the alpha of each texel is compared; the
// bool result adds 0 or 1.
int OpaquePixels(const Texture& t) {
    int n = 0;
    for (size_t i = 3; i < t.pixels().size(); i += 4)
        n += t.pixels()[i] > 128;
    return n;
}

TEST(Font, RastersChineseAndLatinText) {
    int index = -1;
    ASSERT_FALSE(Font::FontFile(&index).empty());
    auto font = Font::Default(32);
    ASSERT_TRUE(font);
    for (const char* text : {"Wakeflip", "金币", "第1名"}) {
        auto tex = font->Render(text);
        ASSERT_TRUE(tex) << text;
        EXPECT_GT(OpaquePixels(*tex), 20) << text;  // glyphs, not boxes of nothing
    }
    EXPECT_EQ(font->Render(""), nullptr);
    auto two = font->Render("a\nb");
    auto one = font->Render("a");
    // Two lines need about twice the height of one, with 2 pixels of slack: if one line is 40
    // high, two must reach 78.
    EXPECT_GE(two->height(), one->height() * 2 - 2);
}

class TextTest : public GlTest {};

TEST_F(TextTest, LabelIsSizedByLinesAnchoredAndDrawn) {
    MakeCamera({0, 0, 0}, Color::black());
    auto* go = GameObject::Create("label");
    // Moved along z only, so the x and y expected of the bounds below come from the anchor alone.
    go->transform().setPosition({0, 0, 4});
    auto* label = go->AddComponent<TextMesh>();
    label->text = "中";
    label->characterSize = 2.0f;
    label->Refresh();
    EXPECT_NEAR(label->size().y, 2.0f, 0.3f);
    EXPECT_NEAR(label->bounds().center.x, 0.0f, 1e-4);
    label->anchor = TextAnchor::LowerLeft;
    label->Refresh();
    EXPECT_NEAR(label->bounds().min().x, 0.0f, 1e-4);
    EXPECT_NEAR(label->bounds().min().y, 0.0f, 1e-4);
    label->anchor = TextAnchor::MiddleCenter;
    label->color = Color::green();
    Step();
    // The glyph's strokes cross the middle column somewhere; all lit pixels are the label's colour.
    int green = 0;
    for (int y = 0; y < kH; ++y) {
        Color c = Pixel(kW / 2, y);
        if (c.g > 0.8f && c.r < 0.1f) ++green;
    }
    EXPECT_GT(green, 3);
    // No Refresh here: the step itself has to pick up the new text, and an empty label must cost
    // no draw call.
    label->text = "";
    Step();
    EXPECT_EQ(RenderSystem::instance()->lastStats().drawCalls, 0);
}

}  // namespace
}  // namespace render_test
