/*
 * Finds a font file through fontconfig, opens one face of it with SDL2_ttf and turns characters
 * into glyphs packed on atlas pages. A glyph request is clamped in size, looked up by key, and
 * rasterized only on a miss; metrics and advances have caches of their own, so text can be
 * measured without drawing it. All of them share the single face, which FontFor switches to the
 * size and weight asked for. When no font can be used, callers still get plausible sizes and blank
 * glyphs.
 */
#include "engine/ui/FontLibrary.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cstring>

#include "engine/core/Log.h"

namespace engine {

namespace {

// Bit 0 holds bold, the size starts at bit 1 and the code point at bit 20, so a size must stay
// below 2^19 to keep out of the code point. 'A' (65) at 32 px bold gives 65 << 20 | 64 | 1.
uint64_t GlyphKey(uint32_t cp, int size, bool bold) {
    return (static_cast<uint64_t>(cp) << 20) | (static_cast<uint64_t>(size) << 1) | (bold ? 1u : 0u);
}

struct Match {
    std::string file, family;
    int index = 0;
};

Match MatchFont(FcConfig* config, const char* name) {
    Match out;
    FcPattern* pat = FcNameParse(reinterpret_cast<const FcChar8*>(name));
    if (!pat) return out;
    FcConfigSubstitute(config, pat, FcMatchPattern);
    FcDefaultSubstitute(pat);
    FcResult result = FcResultNoMatch;
    FcPattern* m = FcFontMatch(config, pat, &result);
    FcPatternDestroy(pat);
    if (!m) return out;
    FcChar8* file = nullptr;
    // The string belongs to the pattern, so it is copied out before the pattern is destroyed.
    if (FcPatternGetString(m, FC_FILE, 0, &file) == FcResultMatch && file)
        out.file = reinterpret_cast<const char*>(file);
    FcPatternGetInteger(m, FC_INDEX, 0, &out.index);
    // A pattern lists the family under several languages; keep the one that names our face if any.
    FcChar8* fam = nullptr;
    for (int i = 0; FcPatternGetString(m, FC_FAMILY, i, &fam) == FcResultMatch; ++i) {
        std::string f = reinterpret_cast<const char*>(fam);
        if (i == 0 || f == name) out.family = f;
    }
    FcPatternDestroy(m);
    return out;
}

}  // namespace

// Reads one character at i and moves i past it; i must be below s.size(). Malformed input yields
// U+FFFD and moves on by a single byte, so a caller's loop advances and can pick up again at the
// next valid lead byte.
uint32_t DecodeUtf8(const std::string& s, size_t& i) {
    auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    unsigned char c = byte(i);
    if (c < 0x80) {
        ++i;
        return c;
    }
    int extra = (c & 0xE0) == 0xC0 ? 1 : (c & 0xF0) == 0xE0 ? 2 : (c & 0xF8) == 0xF0 ? 3 : -1;
    if (extra < 0 || i + extra >= s.size()) {
        ++i;
        return 0xFFFD;
    }
    // The mask keeps the lead byte's payload: 0x1F, 0x0F or 0x07 for one, two or three extra
    // bytes. E4 B8 AD starts as 4, becomes 0x138, then 0x4E2D.
    uint32_t cp = c & (0x3F >> extra);
    for (int k = 1; k <= extra; ++k) {
        unsigned char cc = byte(i + k);
        if ((cc & 0xC0) != 0x80) {
            ++i;
            return 0xFFFD;
        }
        cp = (cp << 6) | (cc & 0x3F);
    }
    // Rejects overlong forms, such as C0 80 for zero, along with surrogates and values past the
    // Unicode range.
    static constexpr uint32_t kMinForLength[] = {0, 0x80, 0x800, 0x10000};
    if (cp < kMinForLength[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        ++i;
        return 0xFFFD;
    }
    i += extra + 1;
    return cp;
}

FontLibrary& FontLibrary::Get() {
    static FontLibrary library;
    return library;
}

FontLibrary::FontLibrary() {
    if (TTF_Init() != 0) {
        Log::Error("Text: SDL2_ttf failed to start (", TTF_GetError(), "); text will not be drawn");
        return;
    }
    ttfReady_ = true;
    FontChoice c = Choose(kFamily);
    path_ = c.path;
    family_ = c.family;
    faceIndex_ = c.faceIndex;
}

FontLibrary::~FontLibrary() {
    // The face must be closed while SDL2_ttf is still running, so this comes before TTF_Quit.
    if (face_) TTF_CloseFont(face_);
    face_ = nullptr;
    if (ttfReady_) TTF_Quit();
}

FontChoice FontLibrary::Choose(const char* family) {
    FontChoice out;
    // A configuration of our own, released once the face is chosen, so nothing of fontconfig's
    // stays allocated for the life of the process.
    FcConfig* config = FcInitLoadConfigAndFonts();
    if (!config) {
        Log::Error("Text: fontconfig failed to start; install the package ", kPackage, " and fontconfig");
        return out;
    }
    Match m = MatchFont(config, family);
    // Fontconfig offers its nearest match even when the family is not installed, so finding a file
    // is not enough: the name must agree too.
    out.wanted = !m.file.empty() && m.family == family;
    Match fallback;
    if (!out.wanted) fallback = MatchFont(config, "sans-serif");
    FcConfigDestroy(config);
    if (!out.wanted) {
        Log::Error("Text: the font '", family, "' was not found; Chinese text needs the package ", kPackage,
                   " (apt-get install ", kPackage, ")");
        if (fallback.file.empty()) {
            Log::Error("Text: fontconfig offers no font at all; text will not be drawn");
            return out;
        }
        Log::Warning("Text: falling back to '", fallback.family, "' (", fallback.file, ")");
        m = fallback;
    }
    out.path = m.file;
    out.family = m.family;
    out.faceIndex = m.index;
    return out;
}

// The returned face is shared: the next call with another size or weight changes it under the
// caller. Any failure sets faceFailed_, which makes later calls return null at once instead of
// logging the same error for each glyph.
TTF_Font* FontLibrary::FontFor(int pixelSize, bool bold) {
    if (!available() || faceFailed_) return nullptr;
    if (!face_) {
        face_ = TTF_OpenFontIndex(path_.c_str(), pixelSize, faceIndex_);
        if (!face_) {
            Log::Error("Text: cannot open ", path_, " face ", faceIndex_, ": ", TTF_GetError(),
                       "; text will not be drawn");
            faceFailed_ = true;
            return nullptr;
        }
        ++facesOpened_;
        TTF_SetFontHinting(face_, TTF_HINTING_LIGHT);
        faceSize_ = pixelSize;
        faceBold_ = false;
    }
    // Each switch empties SDL2_ttf's own small glyph cache; ours sits in front of it.
    if (bold != faceBold_) {
        TTF_SetFontStyle(face_, bold ? TTF_STYLE_BOLD : TTF_STYLE_NORMAL);
        faceBold_ = bold;
    }
    if (pixelSize != faceSize_) {
        if (TTF_SetFontSize(face_, pixelSize) != 0) {
            Log::Error("Text: cannot set ", path_, " to ", pixelSize, " px: ", TTF_GetError(),
                       "; text will not be drawn");
            faceFailed_ = true;
            return nullptr;
        }
        faceSize_ = pixelSize;
    }
    return face_;
}

FontMetrics FontLibrary::Metrics(int pixelSize, bool bold) {
    pixelSize = std::clamp(pixelSize, kMinPixelSize, kMaxPixelSize);
    uint32_t key = static_cast<uint32_t>(pixelSize) << 1 | (bold ? 1u : 0u);
    if (auto it = metrics_.find(key); it != metrics_.end()) return it->second;
    TTF_Font* font = FontFor(pixelSize, bold);
    if (!font) return {pixelSize, pixelSize / 4, pixelSize * 5 / 4};
    // SDL2_ttf reports descent as a negative number; it is stored here as a positive distance
    // below the baseline.
    FontMetrics m{TTF_FontAscent(font), -TTF_FontDescent(font), TTF_FontLineSkip(font)};
    metrics_.emplace(key, m);
    return m;
}

const GlyphInfo& FontLibrary::Glyph(uint32_t codepoint, int pixelSize, bool bold) {
    pixelSize = std::clamp(pixelSize, kMinPixelSize, kMaxPixelSize);
    // The key is built after clamping, so sizes beyond a limit share the limit's entry.
    uint64_t key = GlyphKey(codepoint, pixelSize, bold);
    auto it = glyphs_.find(key);
    if (it != glyphs_.end()) return it->second;
    return glyphs_.emplace(key, Rasterize(codepoint, pixelSize, bold)).first->second;
}

int FontLibrary::Advance(uint32_t codepoint, int pixelSize, bool bold) {
    pixelSize = std::clamp(pixelSize, kMinPixelSize, kMaxPixelSize);
    uint64_t key = GlyphKey(codepoint, pixelSize, bold);
    // A glyph already rasterized carries its advance, so the font need not be switched to this
    // size.
    if (auto g = glyphs_.find(key); g != glyphs_.end()) return g->second.advance;
    if (auto a = advances_.find(key); a != advances_.end()) return a->second;
    // The same choices as Rasterize: a missing character advances as the '?' drawn in its place.
    int advance = pixelSize / 2;
    if (TTF_Font* font = FontFor(pixelSize, bold)) {
        if (!TTF_GlyphIsProvided32(font, codepoint)) {
            if (codepoint != 0xFFFD && codepoint != '?') advance = Advance('?', pixelSize, bold);
        } else {
            int minx, maxx, miny, maxy, adv;
            if (TTF_GlyphMetrics32(font, codepoint, &minx, &maxx, &miny, &maxy, &adv) == 0) advance = adv;
        }
    }
    advances_.emplace(key, advance);
    return advance;
}

GlyphInfo FontLibrary::Rasterize(uint32_t codepoint, int pixelSize, bool bold) {
    GlyphInfo g;
    g.advance = pixelSize / 2;
    TTF_Font* font = FontFor(pixelSize, bold);
    if (!font) return g;
    if (!TTF_GlyphIsProvided32(font, codepoint)) {
        // Excluding '?' itself ends the recursion when the font lacks that too.
        if (codepoint != 0xFFFD && codepoint != '?') return Rasterize('?', pixelSize, bold);
        return g;
    }
    int minx, maxx, miny, maxy, advance;
    if (TTF_GlyphMetrics32(font, codepoint, &minx, &maxx, &miny, &maxy, &advance) == 0) g.advance = advance;
    // Spaces have an advance but no ink, so they take no atlas room.
    if (codepoint == ' ' || codepoint == '\t' || codepoint == 0x3000) return g;

    ++rasterized_;
    SDL_Surface* raw = TTF_RenderGlyph32_Blended(font, codepoint, SDL_Color{255, 255, 255, 255});
    if (!raw) return g;
    // In RGBA32 the bytes lie in R, G, B, A order on any platform, which is why alpha can be read
    // at offset 3.
    SDL_Surface* surf = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(raw);
    if (!surf) return g;

    // The rendered surface spans the whole line height; keep only the inked box.
    auto alpha = [&](int x, int y) {
        return static_cast<const uint8_t*>(surf->pixels)[y * surf->pitch + x * 4 + 3];
    };
    // The box starts inside out, so the first inked pixel sets all four edges; x1 still at -1
    // afterwards means there was no ink.
    int x0 = surf->w, y0 = surf->h, x1 = -1, y1 = -1;
    for (int y = 0; y < surf->h; ++y)
        for (int x = 0; x < surf->w; ++x)
            if (alpha(x, y)) {
                x0 = std::min(x0, x);
                x1 = std::max(x1, x);
                y0 = std::min(y0, y);
                y1 = std::max(y1, y);
            }
    if (x1 < 0) {
        SDL_FreeSurface(surf);
        return g;
    }
    // Both edges are inclusive: ink from column 3 to 7 is 5 wide.
    int w = x1 - x0 + 1, h = y1 - y0 + 1;
    // Glyphs are white: their pages keep coverage alone, a quarter of RGBA.
    std::vector<uint8_t> block(static_cast<size_t>(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            block[static_cast<size_t>(y) * w + x] = alpha(x0 + x, y0 + y);
    int ascent = TTF_FontAscent(font);
    SDL_FreeSurface(surf);

    std::optional<AtlasPage::Slot> slot;
    // Taken before Allocate, which may make the page taller.
    const int rowsBefore = pages_.empty() ? 0 : pages_.back()->height();
    if (!pages_.empty()) slot = pages_.back()->Allocate(w, h);
    if (!slot) {
        pages_.push_back(std::make_unique<AtlasPage>(kPageSize, kPageSize, AtlasPage::Format::Alpha8,
                                                     AtlasPage::Growth::ToFit));
        slot = pages_.back()->Allocate(w, h);
        if (!slot) {
            Log::Warning("Text: glyph U+", std::hex, codepoint, std::dec, " at ", pixelSize,
                         " px does not fit an atlas page; drawn blank");
            return g;
        }
    } else if (pages_.back()->height() != rowsBefore) {
        // Texture coordinates are fractions of the page, so growth makes the stored ones stale: y
        // 64 is 0.25 of a 256-row page but 0.125 of 512. The glyph in hand is not in glyphs_ yet
        // and gets its own below.
        for (auto& [key, other] : glyphs_)
            if (other.page == pages_.back().get()) PlaceOnPage(other);
        ++atlasGeneration_;
    }
    AtlasPage& page = *pages_.back();
    page.Write(slot->x, slot->y, w, h, block.data());
    g.page = &page;
    g.x = slot->x;
    g.y = slot->y;
    g.width = w;
    g.height = h;
    PlaceOnPage(g);
    g.left = x0;
    // Height of the ink's top above the baseline: ascent 30 with the first inked row at 8 gives
    // 22.
    g.top = ascent - y0;
    return g;
}

// Needs g.page and the pixel box set first; the division uses the page's present size.
void FontLibrary::PlaceOnPage(GlyphInfo& g) {
    const float w = static_cast<float>(g.page->width()), h = static_cast<float>(g.page->height());
    g.uv = {static_cast<float>(g.x) / w, static_cast<float>(g.y) / h, static_cast<float>(g.width) / w,
            static_cast<float>(g.height) / h};
}

}  // namespace engine
