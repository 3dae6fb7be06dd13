#include "app/CommandLine.h"

#include <charconv>
#include <cmath>

namespace app {

namespace {

template <class T>
bool ParseNumber(const std::string& s, T& out) {
    const char* end = s.data() + s.size();
    auto r = std::from_chars(s.data(), end, out);
    return r.ec == std::errc() && r.ptr == end;
}

}  // namespace

const char* CommandLine::Usage() {
    return "usage: wakeflip [options]\n"
           "  --headless          no window and no sound: the real game loop, for tests and simulations\n"
           "  --frames N          quit after N frames\n"
           "  --seed S            seed the random source (same seed, same run)\n"
           "  --data-dir DIR      keep saves and settings in DIR instead of the player's data folder\n"
           "  --frame-time SEC    seconds per frame when headless (default 0.016667)\n"
           "  --size WxH          window size (default 540x960)\n"
           "  --fullscreen        start in fullscreen (F11 toggles)\n"
           "  --screenshot FILE   save the last frame (of --frames N, else frame 60) as PNG; F12 saves one "
           "any time\n"
           "  --help              this text\n";
}

bool CommandLine::Parse(const std::vector<std::string>& args, std::string& error) {
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                error = a + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        std::string v;
        if (a == "--headless") {
            headless = true;
        } else if (a == "--fullscreen") {
            fullscreen = true;
        } else if (a == "--help" || a == "-h") {
            help = true;
        } else if (a == "--frames") {
            if (!value(v)) return false;
            if (!ParseNumber(v, frames) || frames < 0) {
                error = "--frames wants a whole number of frames, not \"" + v + "\"";
                return false;
            }
        } else if (a == "--seed") {
            if (!value(v)) return false;
            uint64_t s = 0;
            if (!ParseNumber(v, s)) {
                error = "--seed wants a whole number, not \"" + v + "\"";
                return false;
            }
            seed = s;
        } else if (a == "--data-dir") {
            if (!value(dataDir)) return false;
            if (dataDir.empty()) {
                error = "--data-dir wants a folder";
                return false;
            }
        } else if (a == "--screenshot") {
            if (!value(screenshot)) return false;
            if (screenshot.empty()) {
                error = "--screenshot wants a file name";
                return false;
            }
        } else if (a == "--frame-time") {
            if (!value(v)) return false;
            float f = 0;
            if (!ParseNumber(v, f) || !std::isfinite(f) || f <= 0.0f || f > 1.0f) {
                error = "--frame-time wants seconds between 0 and 1, not \"" + v + "\"";
                return false;
            }
            frameTime = f;
        } else if (a == "--size") {
            if (!value(v)) return false;
            size_t x = v.find('x');
            int w = 0, h = 0;
            if (x == std::string::npos || !ParseNumber(v.substr(0, x), w) ||
                !ParseNumber(v.substr(x + 1), h) || w < 64 || h < 64 || w > 16384 || h > 16384) {
                error = "--size wants WIDTHxHEIGHT, for example 540x960, not \"" + v + "\"";
                return false;
            }
            width = w;
            height = h;
        } else {
            error = "unknown option \"" + a + "\"";
            return false;
        }
    }
    return true;
}

}  // namespace app
