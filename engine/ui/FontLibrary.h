#pragma once
// The interface's typeface and its glyph cache. The face is Noto Sans CJK SC (Simplified Chinese and
// Latin), located through fontconfig and opened with SDL2_ttf. Every glyph is rasterised once per
// pixel size and weight into an atlas page; later requests are lookups, so a score that changes
// every frame costs no rasterising.
//
// The face is opened once and switched between sizes and weights: each opening of this collection
// costs several megabytes (FreeType's face and HarfBuzz's copies of the layout tables), and text
// that counts, pops and best-fits meets dozens of pixel sizes in a run. Layout asks only for
// advances; a glyph's bitmap is made when a text is drawn at that size.
//
// Without the font the library logs one error naming the package to install and falls back to
// whatever sans-serif face fontconfig offers; without any face, glyphs are empty boxes of half the
// size's width and text lays out but draws nothing.

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/ui/AtlasPage.h"
#include "engine/ui/UiGeometry.h"

typedef struct _TTF_Font TTF_Font;

namespace engine {

struct GlyphInfo {
    const AtlasPage* page = nullptr;  // null: nothing to draw (spaces, missing font)
    Rect uv;                          // 0..1 on the page, y down from the page's top row
    int x = 0, y = 0;                 // bitmap's corner on the page, pixels from the top left
    int width = 0, height = 0;        // bitmap size, pixels
    int left = 0;                     // bitmap's left edge right of the pen, pixels
    int top = 0;                      // bitmap's top edge above the baseline, pixels
    int advance = 0;                  // pen movement, pixels
};

struct FontMetrics {
    int ascent = 0;    // pixels above the baseline
    int descent = 0;   // pixels below the baseline (positive)
    int lineSkip = 0;  // baseline to baseline, pixels
};

// A font file and face chosen through fontconfig.
struct FontChoice {
    std::string path, family;
    long faceIndex = 0;
    bool wanted = false;  // the requested family itself, not a fallback
};

class FontLibrary {
  public:
    static constexpr const char* kFamily = "Noto Sans CJK SC";
    static constexpr const char* kPackage = "fonts-noto-cjk";

    // The face of `family`, else (with an error naming the package to install) fontconfig's
    // sans-serif; an empty path when there is no font at all.
    static FontChoice Choose(const char* family);

    static constexpr int kMinPixelSize = 1;
    static constexpr int kMaxPixelSize = 400;
    static constexpr int kPageSize = 1024;

    static FontLibrary& Get();
    ~FontLibrary();

    bool available() const { return !path_.empty(); }
    const std::string& path() const { return path_; }
    const std::string& family() const { return family_; }

    // pixelSize is clamped to kMinPixelSize..kMaxPixelSize.
    const GlyphInfo& Glyph(uint32_t codepoint, int pixelSize, bool bold);
    // The pen movement of Glyph(codepoint, ...) without making its bitmap.
    int Advance(uint32_t codepoint, int pixelSize, bool bold);
    FontMetrics Metrics(int pixelSize, bool bold);

    // Glyph bitmaps made so far; the cache's hit rate shows in how little this grows.
    int64_t rasterizedCount() const { return rasterized_; }
    const std::vector<std::unique_ptr<AtlasPage>>& pages() const { return pages_; }
    // Moves on whenever a glyph page grows (pages hold only the rows their glyphs need), which
    // changes the uv of the glyphs already on it: anything that keeps copies of glyph uv (a text's
    // layout) makes them again when this has moved.
    uint64_t atlasGeneration() const { return atlasGeneration_; }
    // Times the face was opened: once per launch (0 without a font).
    int facesOpened() const { return facesOpened_; }

  private:
    FontLibrary();
    // The face set to this size and weight, or null without a font.
    TTF_Font* FontFor(int pixelSize, bool bold);
    GlyphInfo Rasterize(uint32_t codepoint, int pixelSize, bool bold);
    // A glyph's uv from its pixels and its page's size today.
    static void PlaceOnPage(GlyphInfo& g);

    std::string path_, family_;
    long faceIndex_ = 0;
    TTF_Font* face_ = nullptr;
    bool faceFailed_ = false;  // logged once; text lays out with empty boxes from then on
    int faceSize_ = 0;
    bool faceBold_ = false;
    int facesOpened_ = 0;
    std::unordered_map<uint32_t, FontMetrics> metrics_;  // key: size << 1 | bold
    std::unordered_map<uint64_t, int> advances_;         // key: codepoint, size, bold
    std::unordered_map<uint64_t, GlyphInfo> glyphs_;     // key: codepoint, size, bold
    std::vector<std::unique_ptr<AtlasPage>> pages_;
    int64_t rasterized_ = 0;
    uint64_t atlasGeneration_ = 0;
    bool ttfReady_ = false;
};

// Decodes one UTF-8 sequence at s[i], advancing i. Malformed bytes decode as U+FFFD, one byte each,
// so damaged text still shows where it went wrong.
uint32_t DecodeUtf8(const std::string& s, size_t& i);

}  // namespace engine
