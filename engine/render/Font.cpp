/*
 * Finds a font file through fontconfig, opens it with SDL_ttf and turns strings into textures.
 * Info does the lookup once and remembers the outcome, failure included; FontFile and Default both
 * read it. Default keeps one Font per pixel size in a process-wide cache, and after a failure it
 * opens no further sizes. Render draws with the handle its Font owns, copies the pixels into a new
 * Texture and frees the surfaces it used.
 */
#include "engine/render/Font.h"

#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <map>

#include "engine/core/Log.h"
#include "engine/render/detail/ForeignAllocations.h"

namespace engine {

namespace {

struct FontFileInfo {
    std::string file;
    int index = 0;
    bool looked = false;
};

FontFileInfo& Info() {
    static FontFileInfo info;
    if (info.looked) return info;
    // Set before the attempt, so a failed lookup is neither repeated nor logged again.
    info.looked = true;
    detail::ForeignAllocations caches;  // fontconfig keeps its configuration until exit
    if (!FcInit()) {
        Log::Error("Font: fontconfig did not start; text meshes stay empty");
        return info;
    }
    FcPattern* pat = FcNameParse(reinterpret_cast<const FcChar8*>("Noto Sans CJK SC"));
    FcConfigSubstitute(nullptr, pat, FcMatchPattern);
    FcDefaultSubstitute(pat);
    FcResult result;
    FcPattern* match = FcFontMatch(nullptr, pat, &result);
    if (match) {
        FcChar8* file = nullptr;
        int index = 0;
        // The string belongs to `match`, so it is copied before that pattern is destroyed.
        if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch)
            info.file = reinterpret_cast<char*>(file);
        if (FcPatternGetInteger(match, FC_INDEX, 0, &index) == FcResultMatch) info.index = index;
        FcPatternDestroy(match);
    }
    FcPatternDestroy(pat);
    if (info.file.empty()) Log::Error("Font: no font found (install fonts-noto-cjk); text meshes stay empty");
    return info;
}

}  // namespace

std::string Font::FontFile(int* faceIndex) {
    const FontFileInfo& i = Info();
    if (faceIndex) *faceIndex = i.index;
    return i.file;
}

std::shared_ptr<Font> Font::Default(int pixelSize) {
    static std::map<int, std::shared_ptr<Font>> cache;
    static bool failed = false;
    // Clamped before the lookup, so sizes 4 and 8 share one entry.
    pixelSize = std::clamp(pixelSize, 8, 512);
    if (auto it = cache.find(pixelSize); it != cache.end()) return it->second;
    // Checked after the cache, so sizes opened earlier are still served once a later one has
    // failed.
    if (failed) return nullptr;
    if (!TTF_WasInit() && TTF_Init() != 0) {
        Log::Error("Font: SDL_ttf did not start: ", TTF_GetError());
        failed = true;
        return nullptr;
    }
    const FontFileInfo& info = Info();
    if (info.file.empty()) {
        failed = true;
        return nullptr;
    }
    // A collection file holds several faces; the index picks the Simplified Chinese one.
    TTF_Font* f = TTF_OpenFontIndex(info.file.c_str(), pixelSize, info.index);
    if (!f) {
        Log::Error("Font: cannot open \"", info.file, "\" face ", info.index, ": ", TTF_GetError());
        failed = true;
        return nullptr;
    }
    std::shared_ptr<Font> font(new Font(f, pixelSize));
    cache[pixelSize] = font;
    return font;
}

Font::~Font() {
    // Cached fonts live in a static map and may be destroyed after TTF_Quit, when the handle must
    // not be touched.
    if (ttf_ && TTF_WasInit()) TTF_CloseFont(static_cast<TTF_Font*>(ttf_));
}

int Font::lineHeight() const {
    return TTF_FontLineSkip(static_cast<TTF_Font*>(ttf_));
}

std::shared_ptr<Texture> Font::Render(const std::string& utf8) const {
    if (utf8.empty()) return nullptr;
    // The wrap width 0 makes SDL_ttf break lines at newlines only.
    SDL_Surface* s =
        TTF_RenderUTF8_Blended_Wrapped(static_cast<TTF_Font*>(ttf_), utf8.c_str(), {255, 255, 255, 255}, 0);
    if (!s) {
        Log::Warning("Font: cannot render \"", utf8, "\": ", TTF_GetError());
        return nullptr;
    }
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ABGR8888, 0);  // bytes R, G, B, A
    SDL_FreeSurface(s);
    if (!rgba) return nullptr;
    auto tex = std::make_shared<Texture>(rgba->w, rgba->h, Color::clear());
    tex->name = utf8;
    auto& px = tex->mutablePixels();
    SDL_LockSurface(rgba);
    for (int y = 0; y < rgba->h; ++y) {
        // Surfaces run top down; textures bottom up.
        const uint8_t* src = static_cast<const uint8_t*>(rgba->pixels) + static_cast<size_t>(y) * rgba->pitch;
        // Copied row by row, since pitch may exceed w * 4 and the order flips: in a 20-row
        // surface, row 0 lands in row 19.
        std::copy(src, src + static_cast<size_t>(rgba->w) * 4,
                  px.begin() + static_cast<size_t>(rgba->h - 1 - y) * rgba->w * 4);
    }
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    tex->Apply();
    return tex;
}

}  // namespace engine
