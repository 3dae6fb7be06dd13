#pragma once
// The game's command-line options.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace app {

struct CommandLine {
    bool headless = false;
    int64_t frames = -1;             // stop after this many frames; -1 runs until quit
    std::optional<uint64_t> seed;    // random seed; a fresh one per launch when absent
    std::string dataDir;             // overrides the save folder
    float frameTime = 1.0f / 60.0f;  // simulated seconds per frame when headless
    bool fullscreen = false;
    std::string screenshot;  // PNG of the last frame (of --frames N, else of frame 60)
    int width = 540, height = 960;
    bool help = false;

    // Fills `error` and returns false on a bad or unknown option.
    bool Parse(const std::vector<std::string>& args, std::string& error);
    static const char* Usage();
};

}  // namespace app
