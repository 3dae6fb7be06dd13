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
    struct Bad {
        std::vector<std::string> args;
    } bad[] = {{{"--frames"}},        {{"--frames", "-3"}},    {{"--frames", "12x"}},     {{"--seed", "abc"}},
               {{"--size", "10x10"}}, {{"--frame-time", "0"}}, {{"--frame-time", "nan"}}, {{"--bogus"}}};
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
    struct Bad {
        std::vector<std::string> args;
    } bad[] = {{{"--races", "2"}},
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
