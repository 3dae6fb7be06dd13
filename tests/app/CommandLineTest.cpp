/*
 * Checks how app::CommandLine turns arguments into fields. Parse fills the object or returns false
 * with a message. For replays, ShapingArgs gives the options worth keeping from a recorded run,
 * and TakeRecorded applies them to an object that has already parsed its own line. Each case uses
 * a fresh object, so no field carries over from the one before.
 */
#include <gtest/gtest.h>

#include "app/CommandLine.h"

TEST(CommandLine, ParsesOptionsAndRejectsBadValues) {
    app::CommandLine c;
    std::string err;
    ASSERT_TRUE(c.Parse(
        {"--headless", "--frames", "600", "--seed", "9", "--data-dir", "/tmp/x", "--size", "720x1280"}, err))
        << err;
    EXPECT_TRUE(c.headless);
    EXPECT_EQ(c.frames, 600);
    EXPECT_EQ(*c.seed, 9u);
    EXPECT_EQ(c.dataDir, "/tmp/x");
    EXPECT_EQ(c.width, 720);
    EXPECT_FALSE(c.uiDemo);
    app::CommandLine demo;
    ASSERT_TRUE(demo.Parse({"--ui-demo", "--screenshot", "ui.png"}, err)) << err;
    EXPECT_TRUE(demo.uiDemo);
    EXPECT_EQ(demo.screenshot, "ui.png");
    // A missing value, a negative count, trailing letters, a word for a number and an unknown
    // option are all refused. 10x10 is well formed and is refused all the same.
    struct Bad {
        std::vector<std::string> args;
    } bad[] = {{{"--frames"}},      {{"--frames", "-3"}},  {{"--frames", "12x"}},
               {{"--seed", "abc"}}, {{"--size", "10x10"}}, {{"--bogus"}}};
    for (auto& b : bad) {
        app::CommandLine d;
        std::string e;
        EXPECT_FALSE(d.Parse(b.args, e)) << b.args[0];
        EXPECT_FALSE(e.empty());
    }
}

TEST(CommandLine, AutoplayOptionsAndTheirDependencies) {
    app::CommandLine c;
    std::string err;
    ASSERT_TRUE(
        c.Parse({"--headless", "--test-course", "--autoplay", "--races", "3", "--report", "r.jsonl"}, err))
        << err;
    EXPECT_TRUE(c.testCourse);
    EXPECT_TRUE(c.autoplay);
    EXPECT_EQ(c.races, 3);
    EXPECT_EQ(c.report, "r.jsonl");
    EXPECT_EQ(c.runsPerDay, 8) << "a computer player plays a day's runs, then comes back tomorrow";
    EXPECT_FALSE(c.clockStart.has_value());
    app::CommandLine days;
    // Zero is a valid number of runs per day, though -1 is not, and --races refuses zero.
    ASSERT_TRUE(days.Parse({"--autoplay", "--runs-per-day", "0", "--clock", "1798113600"}, err)) << err;
    EXPECT_EQ(days.runsPerDay, 0);
    // Comparing whole optionals makes an unset clock a plain test failure, where dereferencing it
    // would be undefined.
    EXPECT_EQ(days.clockStart, std::optional<int64_t>(1798113600));
    struct Bad {
        // The first two entries and the --report one have sound values and fail only because
        // --autoplay is absent. The entries that do give --autoplay fail on the value itself, on a
        // missing one, or on the clash with --ui-demo.
        std::vector<std::string> args;
    } bad[] = {{{"--races", "2"}},
               {{"--runs-per-day", "3"}},
               {{"--autoplay", "--runs-per-day", "-1"}},
               {{"--autoplay", "--runs-per-day", "x"}},
               {{"--clock", "-5"}},
               {{"--clock", "253402300800"}},
               {{"--clock", "soon"}},
               {{"--report", "r.jsonl"}},
               {{"--autoplay", "--races", "0"}},
               {{"--autoplay", "--races", "x"}},
               {{"--autoplay", "--report"}},
               {{"--ui-demo", "--autoplay"}}};
    for (auto& b : bad) {
        app::CommandLine d;
        std::string e;
        EXPECT_FALSE(d.Parse(b.args, e)) << b.args[0];
        EXPECT_FALSE(e.empty());
    }
}

TEST(CommandLine, FrameTimeIsBoundedOnBothSides) {
    app::CommandLine plain;
    std::string err;
    ASSERT_TRUE(plain.Parse({"--headless"}, err)) << err;
    EXPECT_FALSE(plain.fixedFrameTime) << "without the option a window follows the clock";
    EXPECT_FLOAT_EQ(plain.frameTime, 1.0f / 60.0f);

    // As floats, 1e-30 is an ordinary number, 1e-45 lands on the smallest value above zero and
    // 1e-50 becomes zero, so a check for zero alone would miss the first two. nan compares false
    // with both limits, so a test that only asks whether it is below or above the range would let
    // it through.
    struct Case {
        const char* value;
        bool ok;
    } cases[] = {{"0.001", true},
                 {"0.016667", true},
                 {"0.05", true},
                 {"0.25", true},
                 // A frame so short that a race never ends in any time a person would wait...
                 {"1e-30", false},
                 {"0.0009", false},
                 {"1e-45", false},
                 {"1e-50", false},
                 // ...one longer than the engine steps in one frame, and what is no time at all.
                 {"0.26", false},
                 {"1", false},
                 {"0", false},
                 {"-0.01", false},
                 {"nan", false},
                 {"inf", false},
                 {"", false},
                 {"0.01s", false}};
    for (const Case& c : cases) {
        app::CommandLine o;
        std::string e;
        EXPECT_EQ(o.Parse({"--frame-time", c.value}, e), c.ok) << c.value;
        if (c.ok) {
            EXPECT_TRUE(o.fixedFrameTime) << c.value;
            // std::stof is reached only for accepted values; it throws on texts such as an empty
            // one or 1e-50.
            EXPECT_FLOAT_EQ(o.frameTime, std::stof(c.value));
        } else {
            EXPECT_NE(e.find("0.001 to 0.25"), std::string::npos) << c.value << ": " << e;
            // The quotes are part of the search. For the empty value it looks for two quotes in a
            // row, where searching for the bare value would match any message.
            EXPECT_NE(e.find(std::string("\"") + c.value + "\""), std::string::npos) << e;
            EXPECT_FALSE(o.fixedFrameTime);
        }
    }
}

TEST(CommandLine, ARecordingKeepsTheShapingOptionsAndAReplayTakesThemBack) {
    app::CommandLine rec;
    std::string err;
    // The frame time has more digits than a float holds, so it shows whether the kept text reads
    // back as the same float.
    ASSERT_TRUE(rec.Parse({"--headless", "--autoplay", "--races", "4", "--frame-time", "0.0123456789", "--size",
                           "300x500", "--data-dir", "/tmp/d", "--report", "r.jsonl", "--record", "run.wfr",
                           "--runs-per-day", "3", "--clock", "1798113600"},
                          err))
        << err;
    EXPECT_EQ(rec.record, "run.wfr");
    const std::vector<std::string> kept = rec.ShapingArgs();
    for (const std::string& a : kept) {
        EXPECT_NE(a, "--data-dir") << "where a run saves does not shape it";
        EXPECT_NE(a, "--report");
        EXPECT_NE(a, "--record");
    }
    app::CommandLine play;
    // The replay's own line is parsed first and the recorded options are added to the same object,
    // so its --report stays beside the recorded races, size and clock.
    ASSERT_TRUE(play.Parse({"--replay", "run.wfr", "--report", "again.jsonl"}, err)) << err;
    ASSERT_TRUE(play.TakeRecorded(kept, err)) << err;
    EXPECT_FALSE(play.headless) << "the replay chooses its own window or none";
    EXPECT_EQ(play.racesAsInWindow, std::optional<bool>(false)) << "races paced as when recorded, headless";
    EXPECT_TRUE(play.autoplay);
    EXPECT_EQ(play.races, 4);
    // Compared exactly and not with EXPECT_FLOAT_EQ: a tiny difference in each step would add up
    // over a replay.
    EXPECT_EQ(play.frameTime, rec.frameTime) << "the very same float";
    EXPECT_TRUE(play.fixedFrameTime);
    EXPECT_EQ(play.width, 300);
    EXPECT_EQ(play.height, 500);
    EXPECT_EQ(play.report, "again.jsonl");
    EXPECT_EQ(play.runsPerDay, 3) << "the days fall between the same runs";
    EXPECT_EQ(play.clockStart, std::optional<int64_t>(1798113600)) << "and on the same dates";

    // The first list goes to Parse and the second to TakeRecorded. Entries with an empty second
    // list are meant to fail on the line itself.
    struct Bad {
        std::vector<std::string> line, recorded;
    } bad[] = {
        {{"--replay", "a", "--record", "b"}, {}},
        {{"--replay", "a", "--autoplay"}, {}},
        {{"--replay", "a", "--frames", "3"}, {}},
        {{"--replay", "a", "--clock", "0"}, {}},
        {{"--replay"}, {}},
        {{"--record", ""}, {}},
        {{"--replay", "a"}, {"--data-dir", "/home/someone"}},  // a recording never keeps it
        {{"--replay", "a"}, {"--frames", "-1"}},
        {{"--replay", "a", "--report", "r"}, {"--headless"}},  // nothing to report without autoplay
    };
    for (const Bad& b : bad) {
        app::CommandLine c;
        std::string e;
        // TakeRecorded runs only if Parse succeeded, so e holds the message of whichever step
        // refused.
        const bool ok = c.Parse(b.line, e) && c.TakeRecorded(b.recorded, e);
        // Most of these lines begin with --replay, so the third argument is printed too, where
        // there is one, to tell them apart.
        EXPECT_FALSE(ok) << b.line[0] << " " << (b.line.size() > 2 ? b.line[2] : "");
        EXPECT_FALSE(e.empty());
    }
}
