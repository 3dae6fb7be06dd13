/*
 * Reads the program's options into the fields of CommandLine and moves the ones that shape a run
 * in and out of a recording. Parse goes through the arguments once and then checks which options
 * may stand together. ShapingArgs writes a run's options back as arguments, and TakeRecorded feeds
 * such a list through Parse again when a recording is replayed. With --replay, Parse returns
 * before its last checks, and TakeRecorded must follow to bring in the recorded options.
 */
#include "app/CommandLine.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <set>

namespace app {

namespace {

// The whole text must be the number: "12" passes, while "12x", "", " 12" and "+12" fail. out may
// already be changed when this returns false, as with "12x", which leaves 12 in it.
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
           "  --runs-per-day N    with --autoplay: N runs a day, then the computer player is away until the\n"
           "                      same time the next day (default 8; 0 plays every run on one day)\n"
           "  --clock SECONDS     start the game's calendar on this date (seconds since 1970) and let it\n"
           "                      follow the simulated time, as autoplay and recordings do\n"
           "  --report FILE       with --autoplay: append one JSON line per race to FILE (default: stdout)\n"
           "  --dev               reach the debug menu and the version panel (always on in development builds)\n"
           "  --record FILE       write this run's frame steps and inputs to FILE, to play it again later\n"
           "  --replay FILE       play the run recorded in FILE (its seed and options), in a window or with\n"
           "                      --headless, in a fresh data folder (or an empty --data-dir)\n"
           "  --help              this text\n";
}

// Stops at the first error with a message in error, and the fields set up to then keep their new
// values, so the object is not to be used after a false. When an option is repeated the last one
// counts.
bool CommandLine::Parse(const std::vector<std::string>& args, std::string& error) {
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the following argument and moves i past it, so the loop does not read the value as
        // an option. The argument is taken as it stands, even when it starts with "--".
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
        } else if (a == "--runs-per-day") {
            if (!value(v)) return false;
            if (!ParseNumber(v, runsPerDay) || runsPerDay < 0) {
                error = "--runs-per-day wants a whole number of runs, 0 or more, not \"" + v + "\"";
                return false;
            }
            // The value alone cannot show whether the option was given, since it may equal the
            // default; the check for --autoplay below needs to know.
            runsPerDaySet_ = true;
        } else if (a == "--clock") {
            if (!value(v)) return false;
            int64_t c = 0;
            // Up to the year 9999: the calendar functions take nothing later.
            if (!ParseNumber(v, c) || c < 0 || c > 253402300799) {
                error = "--clock wants seconds since 1970 (0 to 253402300799), not \"" + v + "\"";
                return false;
            }
            clockStart = c;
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
            // 0 is accepted. A negative count cannot come from here, and ShapingArgs reads one as
            // "no limit given".
            if (!ParseNumber(v, frames) || frames < 0) {
                error = "--frames wants a whole number of frames, not \"" + v + "\"";
                return false;
            }
        } else if (a == "--seed") {
            if (!value(v)) return false;
            // Unsigned, so from_chars accepts no minus sign and "-1" is refused instead of
            // wrapping to a huge seed.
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
            // from_chars also reads "nan", which is neither below the minimum nor above the
            // maximum; without the isfinite test it would pass as a frame time.
            if (!ParseNumber(v, f) || !std::isfinite(f) || f < kMinFrameTime || f > kMaxFrameTime) {
                error = "--frame-time wants seconds from 0.001 to 0.25 (1000 to 4 frames a second), not \"" +
                        v + "\"";
                return false;
            }
            frameTime = f;
            // Records that the step was chosen, so ShapingArgs writes it out even if it equals the
            // default.
            fixedFrameTime = true;
        } else if (a == "--size") {
            if (!value(v)) return false;
            // Splits at the first x: "540x960" gives "540" and "960". In "540x960x2" the second
            // part is "960x2", which is no number, and "x960" has an empty width; both are
            // refused.
            size_t x = v.find('x');
            int w = 0, h = 0;
            if (x == std::string::npos || !ParseNumber(v.substr(0, x), w) ||
                !ParseNumber(v.substr(x + 1), h) || w < 64 || h < 64 || w > 16384 || h > 16384) {
                error = "--size wants WIDTHxHEIGHT, for example 540x960, not \"" + v + "\"";
                return false;
            }
            width = w;
            height = h;
        } else if (a == "--record" || a == "--replay") {
            // Both options need the same handling and differ only in the field they fill.
            std::string& file = a == "--record" ? record : replay;
            if (!value(file)) return false;
            if (file.empty()) {
                error = a + " wants a file name";
                return false;
            }
        } else {
            error = "unknown option \"" + a + "\"";
            return false;
        }
    }
    if (!replay.empty()) {
        if (!record.empty()) {
            error = "--replay plays a recording; it cannot record one with --record";
            return false;
        }
        // Looks at the arguments rather than the fields, because "--size 540x960" leaves the same
        // values as no --size at all. --headless is not in the list: a replay may choose for
        // itself whether to open a window.
        for (const std::string& a : args)
            if (a == "--autoplay" || a == "--races" || a == "--test-course" || a == "--ui-demo" || a == "--seed" ||
                a == "--frames" || a == "--frame-time" || a == "--size" || a == "--runs-per-day" || a == "--clock") {
                error = "--replay plays the recorded run's own options; " + a + " cannot go with it";
                return false;
            }
        return true;  // the rest is checked once the recording's options are in
    }
    // races is above 0 only when --races was given, as smaller values are refused above. If
    // several of the three are present, the message names --races first, then --runs-per-day, then
    // --report.
    if (!autoplay && (races > 0 || !report.empty() || runsPerDaySet_)) {
        error = std::string(races > 0 ? "--races" : runsPerDaySet_ ? "--runs-per-day" : "--report") +
                " needs --autoplay";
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

// Gives the options that a replay needs to repeat the run, in a form that Parse accepts. Personal
// choices such as the data folder, the report file and --dev stay out, and so does the seed. An
// option added here must also go into kShaping and the copies in TakeRecorded, or the recording is
// refused or the value lost; Parse's list of options barred with --replay should name it too.
std::vector<std::string> CommandLine::ShapingArgs() const {
    std::vector<std::string> a;
    if (headless) a.push_back("--headless");
    if (autoplay) a.push_back("--autoplay");
    if (races > 0) a.insert(a.end(), {"--races", std::to_string(races)});
    if (testCourse) a.push_back("--test-course");
    if (uiDemo) a.push_back("--ui-demo");
    if (frames >= 0) a.insert(a.end(), {"--frames", std::to_string(frames)});
    // Nine significant digits are enough to tell any two floats apart: 0.1 is written as
    // 0.100000001 and parses back to the same float, so the replay steps by exactly the recorded
    // time.
    if (fixedFrameTime) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%.9g", static_cast<double>(frameTime));  // the float's exact value
        a.insert(a.end(), {"--frame-time", buf});
    }
    // Written even when it is the default, so a recording does not depend on what the default is
    // when it is replayed.
    a.insert(a.end(), {"--size", std::to_string(width) + "x" + std::to_string(height)});
    // Only with autoplay, because Parse refuses --runs-per-day without it and the list would not
    // read back.
    if (autoplay) a.insert(a.end(), {"--runs-per-day", std::to_string(runsPerDay)});
    if (clockStart) a.insert(a.end(), {"--clock", std::to_string(*clockStart)});
    return a;
}

// Expects a CommandLine whose own Parse has succeeded with --replay. On false, error says why.
bool CommandLine::TakeRecorded(const std::vector<std::string>& recorded, std::string& error) {
    static const std::set<std::string> kShaping = {"--headless", "--autoplay", "--races",      "--test-course",
                                                   "--ui-demo",  "--frames",   "--size",       "--frame-time",
                                                   "--clock",    "--runs-per-day"};
    // Only entries that start with "--" are compared with the set; values such as "540x960" are
    // left for Parse to judge. This keeps a recording from naming a file or folder, since
    // --data-dir, --report and --record are not in the set.
    for (const std::string& a : recorded)
        if (a.rfind("--", 0) == 0 && !kShaping.count(a)) {
            error = "the recording holds the option \"" + a + "\", which no recording keeps";
            return false;
        }
    // Parsed into a separate object, so invalid options leave this one untouched and Parse's usual
    // checks apply to the recorded set as a whole.
    CommandLine r;
    if (!r.Parse(recorded, error)) {
        error = "the recording's options are not valid: " + error;
        return false;
    }
    // Only the shaping fields are copied. The report file, data folder, screenshot and headless
    // choice stay as given for the replay itself.
    frames = r.frames;
    frameTime = r.frameTime;
    fixedFrameTime = r.fixedFrameTime;
    width = r.width;
    height = r.height;
    uiDemo = r.uiDemo;
    testCourse = r.testCourse;
    autoplay = r.autoplay;
    races = r.races;
    runsPerDay = r.runsPerDay;
    clockStart = r.clockStart;
    // headless is not taken over but remembered here: a run recorded in a window sets this true
    // even when it is replayed with --headless.
    racesAsInWindow = !r.headless;
    // The check that Parse put off for --replay: only now is it known whether the recorded run was
    // an autoplay run.
    if (!autoplay && !report.empty()) {
        error = "--report needs a recording of an --autoplay run";
        return false;
    }
    return true;
}

}  // namespace app
