#pragma once
// The game's command-line options.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace app {

struct CommandLine {
    bool headless = false;
    int64_t frames = -1;           // stop after this many frames; -1 runs until quit
    std::optional<uint64_t> seed;  // random seed; a fresh one per launch when absent
    std::string dataDir;           // overrides the save folder
    // Simulated seconds per frame. Headless runs always step by it; a window steps by it only when
    // --frame-time is given (fixedFrameTime) and otherwise follows the wall clock.
    float frameTime = 1.0f / 60.0f;
    bool fixedFrameTime = false;
    // Shorter frames could make a race of a few minutes take days of frames; longer ones would
    // lose time to the engine's cap on one frame's step.
    static constexpr float kMinFrameTime = 0.001f, kMaxFrameTime = 0.25f;
    bool fullscreen = false;
    bool uiDemo = false;     // the interface showcase instead of the game
    std::string screenshot;  // PNG of the last frame (of --frames N, else of frame 60)
    std::string open;        // a screen of the interface to open once the scene has started
    int width = 540, height = 960;
    bool testCourse = false;  // race on the short test course instead of the generated track
    bool autoplay = false;    // the computer drives the player's boat and plays whole races
    int races = 0;            // with --autoplay: quit after this many races; 0 plays on until quit
    // With --autoplay: the computer player plays this many runs a day, then is away until the same
    // time the next day; 0 plays every run on one day.
    int runsPerDay = 8;
    // The calendar date the game starts on, seconds since 1970; the game's calendar then follows
    // the simulated time from there, so a run replays on the same days. Unset: autoplay and
    // recordings start from the real date, a player's game follows the real clock.
    std::optional<int64_t> clockStart;
    std::string report;       // with --autoplay: one JSON line per race appended to this file
    bool dev = false;         // the debug menu and version panel in a release build too
    bool help = false;
    // Record and replay.
    std::string record;  // write this run's frame steps and input events to this file
    std::string replay;  // play the recording in this file instead of taking input
    // Races pace themselves as in a window (a pause on a wreck) or as headless; unset follows
    // --headless. A replay sets it to what the recorded run did.
    std::optional<bool> racesAsInWindow;
    // The options above that shape what happens in a run, as a recording keeps them.
    std::vector<std::string> ShapingArgs() const;
    // Takes a recording's shaping options in place of this line's; false with `error` when the list
    // holds an option that does not shape a run or a bad value.
    bool TakeRecorded(const std::vector<std::string>& recorded, std::string& error);

    // Fills `error` and returns false on a bad or unknown option.
    bool Parse(const std::vector<std::string>& args, std::string& error);
    static const char* Usage();

  private:
    bool runsPerDaySet_ = false;
};

}  // namespace app
