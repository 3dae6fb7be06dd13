/*
 * Tests how a lucky find chooses its reward, opens its box and pays out. Var::luckyFindCountTotal
 * picks the source of the reward: the first finds read startingRewards, later ones go by chance
 * within the daily gem limit. SetReward chooses the reward and counts its gems against the day,
 * while the wallet changes when collecting starts, and continueGameOver runs after that. The
 * fixture narrows the gem range to a single value, so the random tests can check exact amounts and
 * measure just the shares.
 */
#include <gtest/gtest.h>

#include "economy/LuckyFindScreen.h"
#include "engine/sequence/Sequence.h"
#include "engine/ui/Button.h"
#include "tests/economy/EconomyTestWorld.h"

namespace economy_test {
namespace {

class LuckyFindTest : public EconomyTest {
  protected:
    void SetUp() override {
        EconomyTest::SetUp();
        BuildGui();
        Step();
        // Set after the step in which the interface starts, so the finds open in the game-over
        // state.
        logic->gameState = GameState::GameOver;
        GameObject* go = GameObject::Create("LuckyFind");
        go->AddComponent<engine::CanvasGroup>();
        lucky = go->AddComponent<LuckyFindScreen>();
        lucky->valueText = GameObject::Create("Value", go)->AddComponent<engine::Text>();
        lucky->doubleValueText = GameObject::Create("Double", go)->AddComponent<engine::Text>();
        GameObject* box = GameObject::Create("Box", go);
        lucky->boxLayer = box->AddComponent<engine::CanvasGroup>();
        // Left active here, so the check that opening hides it has something to prove.
        lucky->doubleBtn = GameObject::Create("DoubleButton", go);
        lucky->doubleBtn->AddComponent<engine::Button>();
        lucky->currencyHolder = GameObject::Create("Holder", go)->AddComponent<engine::RectTransform>();
        lucky->currencyIcons = {GameObject::Create("Icon", go)->AddComponent<engine::Image>()};
        // Find number 1 reads the first entry and number 2 the second; from number 3 on the list
        // is used up.
        lucky->startingRewards = {{RewardType::secondCurrency, 20}, {RewardType::coins, 100}};
        lucky->continueGameOver = [this] { ++continued; };
        // Equal bounds take the chance out of the amount: a regular gem find pays exactly 10.
        Var::minSecondReward = 10;
        Var::maxSecondReward = 10;
        Var::maxDailySecondCurrency = 100;
        Var::luckyFindExtraGemsChance = 25;
        Var::secondCurrencyRecievedDaily = 0;
        // The interface keeps these addresses, so the sprites are fixture members, which last
        // until after TearDown.
        gui->activeCoinSprite = &coin;
        gui->activeGemSprite = &gem;
    }

    // One random find at daily gems `r`: what it paid.
    LuckyFindReward RandomFind(int r) {
        // Any count past the two fixed rewards leads to the random branch. Both values are set
        // anew for each draw, because SetReward adds its gems to the daily total and the next draw
        // would otherwise start from a different one.
        Var::luckyFindCountTotal = 10;
        Var::secondCurrencyRecievedDaily = r;
        lucky->SetReward();
        return {lucky->rewardType(), lucky->reward()};
    }

    LuckyFindScreen* lucky = nullptr;
    int continued = 0;
    engine::Sprite coin, gem;
};

TEST_F(LuckyFindTest, TheFirstFindsPayTheFixedListThenChanceTakesOver) {
    // No frame has run since the component was added, so the screen must have registered itself by
    // now.
    EXPECT_TRUE(The::luckyFind && The::luckyFind->LuckyFindReady());
    Var::luckyFindCountTotal = 1;
    lucky->Open(true, true);
    EXPECT_EQ(lucky->rewardType(), RewardType::secondCurrency);
    EXPECT_EQ(lucky->reward(), 20);
    EXPECT_EQ(Var::secondCurrencyRecievedDaily, 20) << "fixed gems count against the daily limit";
    EXPECT_EQ(lucky->valueText->text, "20");
    EXPECT_EQ(lucky->doubleValueText->text, "GET 40");
    EXPECT_EQ(lucky->currencyIcons[0]->sprite, &gem);
    EXPECT_FALSE(lucky->doubleBtn->activeSelf()) << "hidden on every opening";
    EXPECT_FLOAT_EQ(lucky->boxLayer->alpha, 1.0f);

    Var::luckyFindCountTotal = 2;
    // SetReward alone, without a new opening, must also swap the icon.
    lucky->SetReward();
    EXPECT_EQ(lucky->rewardType(), RewardType::coins);
    EXPECT_EQ(lucky->reward(), 100);
    EXPECT_EQ(lucky->currencyIcons[0]->sprite, &coin);
    // Still the 20 from the first find, since coins do not touch the gem count.
    EXPECT_EQ(Var::secondCurrencyRecievedDaily, 20);
}

TEST_F(LuckyFindTest, ChanceRulesAroundTheDailyGemLimit) {
    // With a minimum of 10 and a limit of 100, a regular gem find needs 10 + r below 100: 85 gives
    // 95 and passes, 90 gives exactly 100 and does not. At 95 the extra 5 gems end exactly on the
    // limit. A gemAmount of 0 goes with a share of 0, where no gem find may turn up.
    struct Case {
        const char* what;
        int r;
        double gemShareLo, gemShareHi;
        int gemAmount;
    } cases[] = {
        {"plenty left: half gems, always 10", 0, 0.45, 0.55, 10},
        {"MIN + R < DAY by a little: still 10", 85, 0.45, 0.55, 10},
        {"MIN + R = DAY: always coins", 90, 0.0, 0.0, 0},
        {"used up: the extra 5 gems a quarter of the time", 95, 0.21, 0.29, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        int gems = 0;
        // Over 2000 draws a share of one half has a standard deviation of about 0.011 and one of a
        // quarter about 0.010, so the bounds lie more than four deviations out and chance failures
        // are rare.
        const int trials = 2000;
        for (int i = 0; i < trials; ++i) {
            LuckyFindReward got = RandomFind(c.r);
            if (got.type == RewardType::secondCurrency) {
                ++gems;
                EXPECT_EQ(got.amount, c.gemAmount);
                EXPECT_EQ(Var::secondCurrencyRecievedDaily, c.r + got.amount);
            } else {
                EXPECT_EQ(got.amount % 10, 0);
                EXPECT_GE(got.amount, 50);
                EXPECT_LE(got.amount, 200);
                EXPECT_EQ(Var::secondCurrencyRecievedDaily, c.r) << "coins leave the daily gems alone";
            }
        }
        const double share = static_cast<double>(gems) / trials;
        EXPECT_GE(share, c.gemShareLo);
        EXPECT_LE(share, c.gemShareHi);
    }
}

// The unscaled range of 50 to 200 becomes 60 to 240 at 1.2. The upper end is checked with one step
// of slack, so the test does not depend on drawing 240 itself.
TEST_F(LuckyFindTest, CoinFindsScaleWithTheEarningsMultiplierInStepsOfTen) {
    Var::earningLevel = 3;  // 1.2
    int lo = 1 << 30, hi = 0;
    // Starts above any possible payout, so the first draw replaces it.
    for (int i = 0; i < 3000; ++i) {
        // 10 + 90 reaches the limit of 100, so each draw pays coins.
        LuckyFindReward got = RandomFind(90);
        ASSERT_EQ(got.type, RewardType::coins);
        EXPECT_EQ(got.amount % 10, 0);
        lo = std::min(lo, got.amount);
        hi = std::max(hi, got.amount);
    }
    EXPECT_EQ(lo, 60);
    EXPECT_GE(hi, 230);
    EXPECT_LE(hi, 240);
}

TEST_F(LuckyFindTest, TheBoxOpensOnceAndTheDoubleOfferShowsAsUnavailable) {
    Var::luckyFindCountTotal = 1;
    lucky->Open(true, true);
    // Hidden first, so that the counters seen at the end were brought back by the box.
    gui->HideCurrency();
    // Other sequences may be running already, so the test compares against this count and not
    // against zero.
    const int before = engine::RunningSequenceCount();
    lucky->OpenBox();
    EXPECT_TRUE(lucky->openingBox());
    EXPECT_EQ(engine::RunningSequenceCount(), before + 1);
    lucky->OpenBox();
    EXPECT_EQ(engine::RunningSequenceCount(), before + 1) << "a second tap is ignored";
    EXPECT_TRUE(lucky->doubleBtn->activeSelf());
    EXPECT_FALSE(lucky->doubleBtn->GetComponent<engine::Button>()->interactable);
    lucky->CollectDouble();
    EXPECT_EQ(lucky->reward(), 20) << "no advertising layer: the double does nothing";
    EXPECT_FALSE(gui->currencyVisible);
    Simulate(1.6f);
    EXPECT_TRUE(gui->currencyVisible) << "the counters show once the box is open";
}

TEST_F(LuckyFindTest, CollectBooksAtOncePaysOnceAndThenTheGameOverFlowGoesOn) {
    struct Case {
        int find;  // 1: 20 gems, 2: 100 coins
        int particles;
    } cases[] = {{1, 20}, {2, 20}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.find);
        lucky->Close(false);
        // A scene of its own for each find: the flags start clear.
        GameObject* go = lucky->gameObject();
        // The new screen shares the old one's object and takes over the fields set here; its
        // icons, double text and double button stay unset. The step after Destroy lets the old
        // component go before `lucky` moves on to the new one.
        auto* fresh = go->AddComponent<LuckyFindScreen>();
        fresh->valueText = lucky->valueText;
        fresh->boxLayer = lucky->boxLayer;
        fresh->currencyHolder = lucky->currencyHolder;
        fresh->startingRewards = lucky->startingRewards;
        fresh->continueGameOver = lucky->continueGameOver;
        engine::Object::Destroy(lucky);
        Step();
        lucky = fresh;
        particles = 0;
        continued = 0;
        Var::secondCurrency = 7;
        Var::totalScore = 500;
        // The coin counter leaves the run's coins out: 500 + 100 - 120 gives the 480 expected
        // below.
        Var::score = 120;  // the run's coins, already in the wallet
        Var::luckyFindCountTotal = c.find;
        lucky->Open(true, true);
        lucky->OpenBox();
        lucky->Collect();
        if (c.find == 1) {
            EXPECT_EQ(Var::secondCurrency, 27) << "booked when collecting starts";
        } else {
            EXPECT_EQ(Var::totalScore, 600);
        }
        // Neither a second tap nor a late doubling may pay again: the gems stay at 7 + 20 = 27,
        // the coins at 500 + 100 = 600.
        lucky->Collect();
        lucky->CollectDoubleConfirmed();
        EXPECT_EQ(Var::secondCurrency, c.find == 1 ? 27 : 7);
        EXPECT_EQ(Var::totalScore, c.find == 1 ? 500 : 600);
        // Both rewards send 20 icons, so the 100 coins are not shown one by one. A repeated shower
        // would raise the count.
        EXPECT_EQ(particles, c.particles) << "one shower";
        Simulate(1.0f + 0.5f + 0.3f);
        EXPECT_EQ(continued, 1);
        EXPECT_FALSE(lucky->isOpen());
        EXPECT_EQ(c.find == 1 ? gui->secondaryCurrencyText->text : gui->primaryCurrencyText->text,
                  c.find == 1 ? "27" : "480") << "the counter counted up to the new amount";
    }
}

TEST_F(LuckyFindTest, ADoubledRewardIsPaidTwiceOverButCountsOnceAgainstTheDay) {
    Var::luckyFindCountTotal = 1;
    Var::secondCurrency = 0;
    lucky->Open(true, true);
    // Called without opening the box or collecting first. Opening has already counted 20 gems
    // against the day, and doubling adds to the wallet alone: 2 x 20 = 40.
    lucky->CollectDoubleConfirmed();
    EXPECT_EQ(Var::secondCurrency, 40);
    EXPECT_EQ(Var::secondCurrencyRecievedDaily, 20);
}

}  // namespace
}  // namespace economy_test
