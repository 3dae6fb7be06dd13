// Text on the canvas: the Chinese face is found, glyphs are rasterised once, lines wrap and align,
// and the outline and shadow add their copies beneath the letters.

#include <SDL2/SDL_ttf.h>
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

#include "engine/core/Log.h"
#include "engine/ui/FontLibrary.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRasterizer.h"
#include "tests/engine/ui/UiTestSupport.h"

using namespace engine;

namespace {

class TextTest : public ui_test::UiTest {
  protected:
    Text* MakeText(std::string s, Vector2 size, float fontSize = 40) {
        Canvas* canvas = Engine::Get().FindObjectOfType<Canvas>();
        if (!canvas) canvas = MakeCanvas();
        RectTransform& rt = Element(canvas->gameObject(), "Text", {0, 0}, {540, 960}, size);
        Text* t = rt.gameObject()->AddComponent<Text>();
        t->text = std::move(s);
        t->fontSize = fontSize;
        return t;
    }
    static UiMesh Draw() {
        UiMesh mesh;
        for (Canvas* c : Canvas::RootCanvasesInDrawOrder())
            c->BuildDrawList(mesh);
        return mesh;
    }
};

TEST_F(TextTest, TheSimplifiedChineseFaceIsInUse) {
    FontLibrary& fonts = FontLibrary::Get();
    ASSERT_TRUE(fonts.available()) << "install fonts-noto-cjk";
    EXPECT_EQ(fonts.family(), "Noto Sans CJK SC");
    // Every character of the game's headings has a real glyph, not the '?' stand-in.
    const GlyphInfo& question = fonts.Glyph('?', 48, false);
    for (const char* s : {"翻", "转", "提", "升", "今", "日", "任", "务"}) {
        std::string str = s;
        size_t i = 0;
        uint32_t cp = DecodeUtf8(str, i);
        const GlyphInfo& g = fonts.Glyph(cp, 48, false);
        EXPECT_NE(&g, &question);
        EXPECT_NE(g.page, nullptr);
        EXPECT_GT(g.width, 20) << s;  // a full-width character at 48 px
        EXPECT_GT(g.advance, 40) << s;
    }
}

TEST_F(TextTest, AMissingFaceNamesThePackageAndFallsBack) {
    std::vector<std::string> errors;
    int sub = Log::Subscribe([&](LogLevel l, const std::string& s) {
        if (l == LogLevel::Error) errors.push_back(s);
    });
    FontChoice missing = FontLibrary::Choose("Wakeflip Face That Does Not Exist");
    FontChoice present = FontLibrary::Choose(FontLibrary::kFamily);
    Log::Unsubscribe(sub);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("fonts-noto-cjk"), std::string::npos) << errors[0];
    EXPECT_FALSE(missing.wanted);
    EXPECT_FALSE(missing.path.empty());  // some sans-serif face still shows Latin text
    EXPECT_TRUE(present.wanted);
    EXPECT_EQ(present.faceIndex, 2);  // the Simplified Chinese face of the collection
}

TEST_F(TextTest, CountingNumbersEveryFrameRasterisesEachGlyphOnce) {
    Text* score = MakeText("0", {400, 80}, 64);
    score->bold = true;
    for (int i = 0; i < 10; ++i) {  // every digit seen once
        score->text = std::to_string(i);
        Draw();
    }
    int64_t before = FontLibrary::Get().rasterizedCount();
    for (int i = 0; i < 3000; i += 7) {
        score->text = std::to_string(i * 131);
        UiMesh mesh = Draw();
        EXPECT_EQ(mesh.quadCount(), score->text.size());
    }
    EXPECT_EQ(FontLibrary::Get().rasterizedCount(), before);
    // A pulse on the element's scale stretches the same bitmaps.
    for (int i = 0; i <= 20; ++i) {
        float k = 1.0f + 0.02f * i;
        score->gameObject()->transform().setLocalScale({k, k, 1});
        UiMesh mesh = Draw();
        EXPECT_NEAR(mesh.vertices[2].position.x - mesh.vertices[0].position.x,
                    score->layout().glyphs[0].quad.width * k, 0.01f);
    }
    EXPECT_EQ(FontLibrary::Get().rasterizedCount(), before);
    // A new size is a new set of bitmaps.
    score->fontSize = 65;
    Draw();
    EXPECT_GT(FontLibrary::Get().rasterizedCount(), before);
}

// The face is opened once and moved between sizes and weights; what it gives at each size must be
// what a face opened at that size gives, whatever sizes came before.
TEST_F(TextTest, OneFaceServesEverySizeAsAFaceOfItsOwnWould) {
    FontLibrary& fonts = FontLibrary::Get();
    ASSERT_TRUE(fonts.available()) << "install fonts-noto-cjk";
    const std::vector<uint32_t> cps = {'A', 'g', '7', ' ', '?', 0x91D1, 0x5E01, 0xFF01, 0xE000 /* none */};
    // Sizes out of order and weights mixed, so every change of size and of weight is crossed.
    const std::vector<std::pair<int, bool>> visits = {{40, false}, {13, true}, {96, false}, {40, true},
                                                      {7, false},  {200, true}, {13, false}, {41, false}};
    for (auto [px, bold] : visits) {
        FontMetrics m = fonts.Metrics(px, bold);
        std::vector<int> advances;
        for (uint32_t cp : cps)
            advances.push_back(fonts.Advance(cp, px, bold));
        TTF_Font* own = TTF_OpenFontIndex(fonts.path().c_str(), px, 2);
        ASSERT_NE(own, nullptr);
        if (bold) TTF_SetFontStyle(own, TTF_STYLE_BOLD);
        TTF_SetFontHinting(own, TTF_HINTING_LIGHT);
        SCOPED_TRACE(std::to_string(px) + (bold ? " px bold" : " px"));
        EXPECT_EQ(m.ascent, TTF_FontAscent(own));
        EXPECT_EQ(m.descent, -TTF_FontDescent(own));
        EXPECT_EQ(m.lineSkip, TTF_FontLineSkip(own));
        for (size_t i = 0; i < cps.size(); ++i) {
            uint32_t cp = TTF_GlyphIsProvided32(own, cps[i]) ? cps[i] : '?';
            int minx, maxx, miny, maxy, adv = -1;
            TTF_GlyphMetrics32(own, cp, &minx, &maxx, &miny, &maxy, &adv);
            EXPECT_EQ(advances[i], adv) << "U+" << std::hex << cps[i];
            // The bitmap made later at this size moves the pen as its measured advance did.
            EXPECT_EQ(fonts.Glyph(cps[i], px, bold).advance, adv) << "U+" << std::hex << cps[i];
        }
        TTF_CloseFont(own);
    }
    EXPECT_EQ(fonts.facesOpened(), 1);
}

// Best fit tries sizes by measuring; bitmaps are made only at the size it shows.
TEST_F(TextTest, BestFitMakesGlyphsOnlyAtTheSizeShown) {
    Text* t = MakeText("BOAT COLLECTION", {120, 60}, 80);
    t->bestFit = true;
    t->minFontSize = 4;
    t->wrap = false;
    const int64_t before = FontLibrary::Get().rasterizedCount();
    Draw();
    ASSERT_LT(t->shownFontSize(), 80.0f);
    std::set<uint32_t> distinct;
    for (char c : std::string("BOAT COLLECTION"))
        if (c != ' ') distinct.insert(static_cast<uint32_t>(c));
    EXPECT_EQ(FontLibrary::Get().rasterizedCount() - before, static_cast<int64_t>(distinct.size()));
    EXPECT_LE(t->layout().size.x, 120.5f);
    EXPECT_EQ(t->layout().glyphs.size(), 14u);
}

TEST_F(TextTest, LinesWrapAtSpacesAndBetweenChineseCharacters) {
    FontLibrary& fonts = FontLibrary::Get();
    auto lay = [&](std::string_view s, float width, bool wrap = true) {
        TextLayoutSettings st;
        st.rect = {0, 0, width, 1000};
        st.wrap = wrap;
        return LayoutText(PlainText(s, TextStyle{40, Color::white(), false}), st, fonts);
    };
    auto widthOf = [&](std::string_view s) { return lay(s, 1e6f).lineWidths.at(0); };
    // Words of one letter repeated, so any two of them measure the same.
    const float pair = widthOf("aaaa aaaa");

    struct Case {
        std::string text;
        float width;
        std::vector<float> lines;
    };
    const std::vector<Case> cases = {
        {"aaaa bbbb cccc dddd", 1e6f, {widthOf("aaaa bbbb cccc dddd")}},
        // Breaks fall at spaces, which vanish at the line's end.
        {"aaaa aaaa aaaa aaaa", pair + 1, {pair, pair}},
        {"aaaa aaaa aaaa aaaa",
         pair - 1,
         {widthOf("aaaa"), widthOf("aaaa"), widthOf("aaaa"), widthOf("aaaa")}},
        // Chinese parts between any two characters, but not before its punctuation.
        {"今日任务完成", widthOf("今日任务") + 1, {widthOf("今日任务"), widthOf("完成")}},
        {"今日任务。完成", widthOf("今日任务") + 1, {widthOf("今日任"), widthOf("务。完成")}},
        {"line\nbreak", 1e6f, {widthOf("line"), widthOf("break")}},
        // A word wider than the box is cut where it must.
        {"abcdefgh", widthOf("abcd") + 1, {widthOf("abcd"), widthOf("efgh")}},
        {"", 100, {0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        auto got = lay(c.text, c.width).lineWidths;
        ASSERT_EQ(got.size(), c.lines.size());
        for (size_t i = 0; i < got.size(); ++i)
            EXPECT_NEAR(got[i], c.lines[i], 0.01f) << "line " << i;
    }
    // Without wrapping only '\n' breaks.
    EXPECT_EQ(lay("aaaa bbbb cccc dddd", 10, false).lineWidths.size(), 1u);
    // Through the component: the layout follows the box's width.
    Text* t = MakeText("aaaa aaaa aaaa aaaa", {pair + 1, 600});
    Draw();
    EXPECT_EQ(t->layout().lineWidths.size(), 2u);
    t->rectTransform()->sizeDelta.x = 1e5f;
    Draw();
    EXPECT_EQ(t->layout().lineWidths.size(), 1u);
}

TEST_F(TextTest, AlignmentPlacesTheBlockInItsBox) {
    Text* t = MakeText("FLIP", {600, 300}, 50);
    struct Case {
        TextAnchor a;
        int col, row;  // 0 left/top, 1 centre, 2 right/bottom
    };
    const Case cases[] = {{TextAnchor::UpperLeft, 0, 0},  {TextAnchor::MiddleCenter, 1, 1},
                          {TextAnchor::LowerRight, 2, 2}, {TextAnchor::UpperRight, 2, 0},
                          {TextAnchor::LowerLeft, 0, 2},  {TextAnchor::MiddleLeft, 0, 1}};
    // The box spans x 240..840, y 810..1110 in canvas units (one pixel each here).
    for (const Case& c : cases) {
        t->alignment = c.a;
        UiMesh mesh = Draw();
        float x0 = 1e9f, x1 = -1e9f, y0 = 1e9f, y1 = -1e9f;
        for (const UiVertex& v : mesh.vertices) {
            x0 = std::min(x0, v.position.x);
            x1 = std::max(x1, v.position.x);
            y0 = std::min(y0, v.position.y);
            y1 = std::max(y1, v.position.y);
        }
        float cx = (x0 + x1) / 2, cy = (y0 + y1) / 2;
        SCOPED_TRACE(static_cast<int>(c.a));
        if (c.col == 0) {
            EXPECT_NEAR(x0, 240, 8);
        } else if (c.col == 1) {
            EXPECT_NEAR(cx, 540, 8);
        } else {
            EXPECT_NEAR(x1, 840, 8);
        }
        if (c.row == 0) {
            EXPECT_GT(y1, 1110 - 30);
        } else if (c.row == 1) {
            EXPECT_NEAR(cy, 960, 15);
        } else {
            EXPECT_LT(y0, 810 + 30);
        }
    }
}

TEST_F(TextTest, OutlineAndShadowDrawUnderTheLetters) {
    Text* t = MakeText("A<color=#FF0000>B</color>", {600, 200}, 60);
    size_t plain = Draw().quadCount();
    ASSERT_EQ(plain, 2u);
    t->outline = true;
    t->shadow = true;
    t->outlineColor = Color(0, 0, 0, 1);
    t->shadowColor = Color(0, 0, 1, 0.5f);
    UiMesh mesh = Draw();
    ASSERT_EQ(mesh.quadCount(), plain * (1 + 8 + 1));
    // Shadow first, then the outline ring, then the letters in their own colours on top.
    EXPECT_EQ(mesh.vertices[0].color, Color(0, 0, 1, 0.5f));
    EXPECT_EQ(mesh.vertices[2 * 4].color, Color(0, 0, 0, 1));
    size_t lastB = mesh.vertices.size() - 4;
    EXPECT_EQ(mesh.vertices[lastB].color, Color::red());
    EXPECT_EQ(mesh.vertices[lastB - 4].color, Color::white());
}

TEST_F(TextTest, GlyphsLandOnScreenAsInk) {
    Screen::SetSize(540, 960);
    Text* t = MakeText("翻转提升", {1000, 200}, 100);
    t->alignment = TextAnchor::MiddleCenter;
    t->color = Color::black();
    UiRasterizer r(540, 960);
    r.Clear(Color::white());
    r.DrawAllCanvases();
    // The text block covers about 400 x 100 canvas units, 200 x 50 pixels around the centre.
    int ink = 0, outside = 0;
    for (int y = 0; y < 960; ++y)
        for (int x = 0; x < 540; ++x) {
            bool dark = r.PixelAt(x, y).r < 0.5f;
            bool inBox = std::abs(x - 270) < 110 && std::abs(y - 480) < 40;
            (inBox ? ink : outside) += dark ? 1 : 0;
        }
    EXPECT_GT(ink, 2000);
    EXPECT_EQ(outside, 0);
}

// Coverage under a glyph's uv rectangle, read from its page as it is now.
int64_t InkUnder(const AtlasPage& page, const Rect& uv) {
    const int x0 = static_cast<int>(std::lround(uv.x * page.width()));
    const int y0 = static_cast<int>(std::lround(uv.y * page.height()));
    const int w = static_cast<int>(std::lround(uv.width * page.width()));
    const int h = static_cast<int>(std::lround(uv.height * page.height()));
    int64_t ink = 0;
    for (int y = y0; y < y0 + h; ++y)
        for (int x = x0; x < x0 + w; ++x)
            ink += page.pixels()[static_cast<size_t>(y) * page.width() + x];
    return ink;
}

TEST_F(TextTest, GlyphPagesGrowAsGlyphsArriveAndTextsFollow) {
    FontLibrary& fonts = FontLibrary::Get();
    ASSERT_TRUE(fonts.available()) << "install fonts-noto-cjk";
    const GlyphInfo& q = fonts.Glyph('Q', 37, false);
    Text* label = MakeText("Wave", {400, 100});
    Draw();
    ASSERT_FALSE(label->layout().glyphs.empty());
    const LaidGlyph laid = label->layout().glyphs[0];
    const AtlasPage* page = laid.page;
    ASSERT_EQ(q.page, page);
    const int rows = page->height();
    EXPECT_LT(rows, FontLibrary::kPageSize);  // a page holds only the rows its glyphs need
    const int64_t laidInk = InkUnder(*page, laid.uv), qInk = InkUnder(*page, q.uv);
    EXPECT_GT(laidInk, 0);
    EXPECT_GT(qInk, 0);
    const uint64_t generation = fonts.atlasGeneration();

    // Large Chinese glyphs fill rows quickly.
    std::string big = "今日任务翻转提升船只收藏开始按住加速练习赛";
    for (size_t i = 0; i < big.size();)
        fonts.Glyph(DecodeUtf8(big, i), 150, false);
    ASSERT_EQ(fonts.pages().front().get(), page);
    EXPECT_GT(page->height(), rows);
    EXPECT_GT(fonts.atlasGeneration(), generation);
    // A glyph made before the page grew still shows its own bitmap...
    EXPECT_EQ(InkUnder(*page, q.uv), qInk);
    EXPECT_FLOAT_EQ(q.uv.y * page->height(), static_cast<float>(q.y));
    // ...and a text laid out before lays out again on the page's new coordinates.
    Draw();
    const LaidGlyph& again = label->layout().glyphs[0];
    EXPECT_EQ(again.codepoint, laid.codepoint);
    EXPECT_NE(again.uv.y, laid.uv.y);
    EXPECT_FLOAT_EQ(again.quad.height, laid.quad.height);
    EXPECT_EQ(InkUnder(*page, again.uv), laidInk);
}

}  // namespace
