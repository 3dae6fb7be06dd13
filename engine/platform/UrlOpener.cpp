/*
 * Screens an address by scheme, characters and length, then passes it to SDL as a terminated
 * string.
 */
#include "engine/platform/UrlOpener.h"

#include <SDL2/SDL.h>

#include <string>

#include "engine/core/Log.h"

namespace engine {

bool UrlOpener::Open(std::string_view url) {
    const bool web = url.starts_with("https://") || url.starts_with("http://");
    // The explicit length 6 keeps the leading NUL in the set; measured as a C string it would be
    // empty.
    const bool printable = url.find_first_of(std::string_view("\0\r\n \t\"", 6)) == std::string_view::npos;
    if (!web || !printable || url.size() > 2048) {
        Log::Warning("UrlOpener: refused \"", url, "\"");
        return false;
    }
    const std::string text(url);
    if (SDL_OpenURL(text.c_str()) != 0) {
        Log::Warning("UrlOpener: could not open ", text, ": ", SDL_GetError());
        return false;
    }
    return true;
}

}  // namespace engine
