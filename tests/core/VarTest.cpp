#include <gtest/gtest.h>

#include <cmath>

#include "core/Var.h"

namespace {

TEST(VarFormulas, ReferenceValues) {
    struct Case {
        const char* name;
        double got;
        double want;
        double tolerance;
    };
    const Case cases[] = {
        {"price(0)", Var::GetUpgradePrice(0), 0.0, 0.0},
        {"price(1)", Var::GetUpgradePrice(1), 200.0, 0.0},
        {"price(3)", Var::GetUpgradePrice(3), 600.0, 0.0},
        {"price(-2)", Var::GetUpgradePrice(-2), -400.0, 0.0},
        {"price(1e6)", Var::GetUpgradePrice(1000000), 200000000.0, 0.0},
        {"earnings(1)", Var::GetEarningsMultiplier(1), 1.0, 1e-6},
        {"earnings(0)", Var::GetEarningsMultiplier(0), 0.9, 1e-6},
        {"earnings(-3)", Var::GetEarningsMultiplier(-3), 0.6, 1e-6},
        {"earnings(11)", Var::GetEarningsMultiplier(11), 2.0, 1e-6},
        {"boost(1)", Var::GetBoostVal(1), 10.0, 1e-5},
        {"boost(32)", Var::GetBoostVal(32), 20.0, 1e-4},
        {"boost(49)", Var::GetBoostVal(49), 21.779, 1e-3},
        {"boost(50)", Var::GetBoostVal(50), 21.782, 1e-3},
        {"speed(1)", Var::GetSpeedMultiplier(1), 1.0, 1e-6},
        {"speed(4)", Var::GetSpeedMultiplier(4), std::pow(4.0, 0.45) * 0.5 + 0.5, 1e-5},
        {"offline", Var::GetOfflineCoinAmount(), 0.0, 0.0},
        {"strength(1)", Var::GetStrength(1), 1.5, 1e-6},
        {"fuel(1)", Var::GetFuelSize(1), std::pow(10.0, 0.65) * 5 + 80, 1e-4},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(c.got, c.want, c.tolerance) << c.name;
}

TEST(VarFormulas, BoostCurvesMeetAtFiftyWithoutDrop) {
    // The second curve takes over at exactly 50; the step there is tiny and upward.
    const float below = Var::GetBoostVal(49);
    const float at = Var::GetBoostVal(50);
    EXPECT_GT(at, below);
    EXPECT_LT(at - below, 0.01f);
    EXPECT_NE(Var::GetBoostVal(50), 10.0f * std::pow(50.0f, 0.2f)) << "level 50 must use the second curve";
    for (int lvl = 2; lvl < 200; ++lvl)
        EXPECT_GE(Var::GetBoostVal(lvl), Var::GetBoostVal(lvl - 1)) << lvl;
}

TEST(VarFollow, AvailableUntilAllThreeFollowed) {
    struct Case {
        bool fb, insta, twitter, available;
    };
    const Case cases[] = {
        {false, false, false, true}, {true, false, false, true}, {true, true, false, true},
        {false, true, true, true},   {true, true, true, false},
    };
    for (const Case& c : cases) {
        Var::harrowFbFollow = c.fb;
        Var::harrowInstagramFollow = c.insta;
        Var::harrowTwitterFollow = c.twitter;
        Var::brindleFbFollow = Var::brindleInstagramFollow = Var::brindleTwitterFollow = false;
        EXPECT_EQ(Var::HarrowFollowAvailable(), c.available);
        EXPECT_TRUE(Var::BrindleFollowAvailable()) << "the two studios' follows are separate";
        Var::brindleFbFollow = c.fb;
        Var::brindleInstagramFollow = c.insta;
        Var::brindleTwitterFollow = c.twitter;
        EXPECT_EQ(Var::BrindleFollowAvailable(), c.available);
    }
}

TEST(VarInitial, FirstRunOfLaunchStartsWithFiveCoins) {
    // Each test program is its own process, so these are the launch values.
    EXPECT_EQ(Var::score, 5.0);
    EXPECT_EQ(Var::selectedShipName, "Jetski4");
    EXPECT_EQ(Var::selectedShipName, Var::defaultiOSShip);
    EXPECT_EQ(Var::bestRacePosition, 1000);
    EXPECT_EQ(Var::missionDate, 500);
    EXPECT_EQ(Var::currentYear, 2018);
    EXPECT_TRUE(Var::firstRunInSession);
    EXPECT_FLOAT_EQ(Var::suffixSize, 50.0f);
}

}  // namespace
