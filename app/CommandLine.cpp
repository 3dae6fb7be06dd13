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
           "  --frame-time SEC    simulated seconds per frame, 0.001 to 0.25 (headless default 0.016667); a\n"
           "                      window steps by it too instead of by the clock, for tests and replays\n"
           "  --size WxH          window size (default 540x960)\n"
           "  --fullscreen        start in fullscreen (F11 toggles)\n"
           "  --screenshot FILE   save the last frame (of --frames N, else frame 60) as PNG; F12 saves one "
           "any time\n"
           "  --open NAME         open the screen NAME (MainScreen, Shop, Store, ...) once the game has started\n"
           "  --ui-demo           show the interface showcase instead of the game\n"
           "  --test-course       race on the short test course instead of the generated track\n"
           "  --autoplay          the computer drives the player's boat and plays whole races (without\n"
           "                      --data-dir in a fresh scratch folder, never on your own progress)\n"
           "  --races N           with --autoplay: quit after N races (default: play on)\n"
           "  --report FILE       with --autoplay: append one JSON line per race to FILE (default: stdout)\n"
           "  --dev               reach the debug menu and the version panel (always on in development builds)\n"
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
        } else if (a == "--ui-demo") {
            uiDemo = true;
        } else if (a == "--test-course") {
            testCourse = true;
        } else if (a == "--open") {
            if (!value(open)) return false;
            if (open.empty()) {
                error = "--open wants the name of a screen";
                return false;
            }
        } else if (a == "--autoplay") {
            autoplay = true;
        } else if (a == "--races") {
            if (!value(v)) return false;
            if (!ParseNumber(v, races) || races < 1) {
                error = "--races wants a number of races of at least 1, not \"" + v + "\"";
                return false;
            }
        } else if (a == "--report") {
            if (!value(report)) return false;
            if (report.empty()) {
                error = "--report wants a file name";
                return false;
            }
        } else if (a == "--dev") {
            dev = true;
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
            if (!ParseNumber(v, f) || !std::isfinite(f) || f < kMinFrameTime || f > kMaxFrameTime) {
                error = "--frame-time wants seconds from 0.001 to 0.25 (1000 to 4 frames a second), not \"" +
                        v + "\"";
                return false;
            }
            frameTime = f;
            fixedFrameTime = true;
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
    if (!autoplay && (races > 0 || !report.empty())) {
        error = std::string(races > 0 ? "--races" : "--report") + " needs --autoplay";
        return false;
    }
    if (!open.empty() && (uiDemo || testCourse)) {
        error = "--open opens a screen of the game; it cannot go with --ui-demo or --test-course";
        return false;
    }
    if (uiDemo && (autoplay || testCourse)) {
        error = "--ui-demo shows no race; it cannot go with --autoplay or --test-course";
        return false;
    }
    return true;
}

}  // namespace app
