// The markup the game writes into its texts, and what a typo in it looks like on screen.

#include <gtest/gtest.h>

#include "engine/ui/FontLibrary.h"
#include "engine/ui/RichText.h"

using namespace engine;

namespace {

// One run written compactly: text, size, colour as 0xRRGGBBAA, bold.
struct R {
    std::string text;
    float size;
    uint32_t rgba;
    bool bold;
};

const TextStyle kBase{30.0f, Color::white(), false};
constexpr uint32_t W = 0xFFFFFFFF;

std::vector<R> Runs(std::string_view markup) {
    std::vector<R> out;
    for (const TextRun& r : ParseRichText(markup, kBase)) {
        auto b = [](float v) { return static_cast<uint32_t>(v * 255.0f + 0.5f); };
        uint32_t rgba = b(r.style.color.r) << 24 | b(r.style.color.g) << 16 | b(r.style.color.b) << 8 |
                        b(r.style.color.a);
        out.push_back({r.text, r.style.size, rgba, r.style.bold});
    }
    return out;
}

void ExpectRuns(std::string_view markup, const std::vector<R>& want) {
    SCOPED_TRACE(std::string(markup));
    auto got = Runs(markup);
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
        EXPECT_EQ(got[i].text, want[i].text) << "run " << i;
        EXPECT_FLOAT_EQ(got[i].size, want[i].size) << "run " << i;
        EXPECT_EQ(got[i].rgba, want[i].rgba) << std::hex << "run " << i;
        EXPECT_EQ(got[i].bold, want[i].bold) << "run " << i;
    }
}

TEST(RichText, WellFormedTags) {
    ExpectRuns("plain 文本", {{"plain 文本", 30, W, false}});
    ExpectRuns("", {});
    ExpectRuns("<b>翻转</b>提升", {{"翻转", 30, W, true}, {"提升", 30, W, false}});
    ExpectRuns("x<size=60>BIG</size>y", {{"x", 30, W, false}, {"BIG", 60, W, false}, {"y", 30, W, false}});
    ExpectRuns("<size=12.5>s</size>", {{"s", 12.5f, W, false}});
    ExpectRuns("<color=#FF8000>a</color>", {{"a", 30, 0xFF8000FF, false}});
    ExpectRuns("<color=#11223380>a</color>", {{"a", 30, 0x11223380, false}});
    ExpectRuns("<color=red>a</color><color=\"lime\">b</color>",
               {{"a", 30, 0xFF0000FF, false}, {"b", 30, 0x00FF00FF, false}});
    // Nesting, and closing the inner tag of a kind first.
    ExpectRuns("<color=red>r<color=blue>b</color>r</color>",
               {{"r", 30, 0xFF0000FF, false}, {"b", 30, 0x0000FFFF, false}, {"r", 30, 0xFF0000FF, false}});
    ExpectRuns("<b><size=40>+500</size></b> 金币", {{"+500", 40, W, true}, {" 金币", 30, W, false}});
    // Tags left open run to the end; tags with nothing between them leave no empty run.
    ExpectRuns("a<b>b", {{"a", 30, W, false}, {"b", 30, W, true}});
    ExpectRuns("<b></b>x", {{"x", 30, W, false}});
}

TEST(RichText, MalformedTagsShowAsWritten) {
    const char* asText[] = {
        "<i>italic</i>",         // a tag we do not support
        "</b>stray",             // closing what was never opened
        "<size=>x",              // missing value
        "<size=-4>x",            // not a size
        "<size=9000>x",          // beyond any sane size
        "<size=4px>x",           // trailing junk
        "<color=#12345>x",       // wrong length
        "<color=#GGHHII>x",      // not hex
        "<color=chartreuse2>x",  // unknown name
        "<color=>x",             // empty
        "5 < 6 and 7 > 2",       // comparison signs in prose
        "<b",                    // never closed
        "a<<b>>c",               // only the inner pair is a tag
    };
    for (const char* m : asText) {
        SCOPED_TRACE(m);
        auto runs = ParseRichText(m, kBase);
        std::string all;
        for (const TextRun& r : runs)
            all += r.text;
        if (std::string(m) == "a<<b>>c") {
            EXPECT_EQ(all, "a<>c");
            ASSERT_EQ(runs.size(), 2u);
            EXPECT_TRUE(runs[1].style.bold);
        } else {
            EXPECT_EQ(all, m);
            ASSERT_EQ(runs.size(), 1u);
            EXPECT_EQ(runs[0].style, kBase);
        }
    }
    // A bad tag between good ones leaves the good ones working.
    ExpectRuns("<b>x<size=abc>y</b>", {{"x<size=abc>y", 30, W, true}});
}

TEST(RichText, Utf8DecodingSurvivesDamage) {
    struct Case {
        std::string bytes;
        std::vector<uint32_t> codepoints;
    };
    const Case cases[] = {
        {"A翻", {'A', 0x7FFB}},
        {"\xF0\x9F\x9A\xA4", {0x1F6A4}},  // four bytes
        {"\xE7\xBF", {0xFFFD, 0xFFFD}},   // cut short at the end
        {"\xE7"
         "A",
         {0xFFFD, 'A'}},                             // cut short by an ASCII byte
        {"\xC0\x80", {0xFFFD, 0xFFFD}},              // overlong form of NUL
        {"\xED\xA0\x80", {0xFFFD, 0xFFFD, 0xFFFD}},  // a lone surrogate
        {"\xFF", {0xFFFD}},
    };
    for (const Case& c : cases) {
        std::vector<uint32_t> got;
        for (size_t i = 0; i < c.bytes.size();)
            got.push_back(DecodeUtf8(c.bytes, i));
        EXPECT_EQ(got, c.codepoints);
    }
}

}  // namespace
