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
