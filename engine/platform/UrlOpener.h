#pragma once
// Hands a web address to the platform (the default browser, or the store app for its own links).

#include <string_view>

namespace engine {

class UrlOpener {
  public:
    // Only https and http addresses are handed on; anything else is refused with a log line, so a
    // setting can never start a program or open a local file. True when the platform took it.
    static bool Open(std::string_view url);
};

}  // namespace engine
