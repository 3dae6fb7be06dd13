/*
 * Checks the upgrade buttons of the menu against the static economy values in Var. Each test sets
 * coins and levels first, then builds buttons, which take their label, price and lock from those
 * values as they become active. A tap spends the coins, raises the level and refreshes the other
 * buttons too. The rest covers saving, the pulse after a lost race, the free-offer look and the
 * shared entry through which other code reaches the buttons.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/SaveData.h"
#include "core/The.h"
#include "core/Var.h"
#include "economy/UpgradeButton.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/GameObject.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/ScratchDataFolder.h"
#include "ui/EconomyListeners.h"

namespace {

using engine::GameObject;

// Starts each test from default progress in a scratch folder of its own. The animators of all
// buttons share one controller, but each keeps its own parameter values.
class UpgradeButtonTest : public testing_support::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        data_ = std::make_unique<testing_support::ScratchDataFolder>(
            std::string("upgrade-") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        ::SaveData{}.ApplyData();
        Var::suffixSize = -1;  // plain numbers, no size tags
        Var::lastRaceWasLost = false;
        controller_ = std::make_shared<engine::AnimatorController>("upgrade");
        // The parameters the buttons drive and the tests read back: Disabled follows the lock,
        // PulsingAmount the pulse.
        controller_->AddBool("Disabled").AddFloat("PulsingAmount").AddTrigger("Normal").AddBool("Active");
        controller_->AddState("Normal");
    }
    void TearDown() override {
        EngineTest::TearDown();
        // A static that would otherwise leave later tests without size tags.
        Var::suffixSize = 50;
        data_.reset();
    }
    // Builds a button while its object is inactive, so type and texts are set before the button
    // first becomes active and fills them in. Tests can read the labels straight after this call,
    // without a frame in between. Set coins and levels beforehand.
    UpgradeButton* Make(UpgradeType type) {
        GameObject* go = GameObject::Create("Upgrade");
        go->SetActive(false);
        go->AddComponent<engine::Button>();
        go->AddComponent<engine::Animator>(controller_);
        auto* b = go->AddComponent<UpgradeButton>();
        b->type = type;
        b->levelText = GameObject::Create("Level", go)->AddComponent<engine::Text>();
        b->priceText = GameObject::Create("Price", go)->AddComponent<engine::Text>();
        go->SetActive(true);
        return b;
    }
    // Fires the click event directly, even when the button is locked. A tap the player cannot
    // afford therefore reaches the purchase code, which has to refuse it by itself.
    static void Tap(UpgradeButton* b) { b->button->onClick.Invoke(); }

    std::unique_ptr<testing_support::ScratchDataFolder> data_;
    std::shared_ptr<engine::AnimatorController> controller_;
};

TEST_F(UpgradeButtonTest, EachUpgradeShowsItsStrengthAndPriceAndRaisesItsLevel) {
    // One upgrade with its texts before and after a single purchase at level 1.
    struct Case {
        UpgradeType type;
        int* level;  // what a purchase raises; null: nothing
        const char* label;
        const char* price;
        const char* labelAfter;
        const char* priceAfter;
    };
    const Case cases[] = {
        {UpgradeType::FlipBoost, &Var::boostLevel, "100%", "200", "110%", "400"},
        {UpgradeType::Earnings, &Var::earningLevel, "100%", "200", "110%", "400"},
        // Each level adds the first level's hourly coins.
        {UpgradeType::OfflineEarnings, &Var::offlinePointLevel, "100%", "200", "200%", "400"},
        // Priced by the flip-boost level and raising nothing, which is why the menu shows none.
        {UpgradeType::FuelCapacity, nullptr, "100%", "200", "100%", "200"},
    };
    for (const Case& c : cases) {
        ::SaveData{}.ApplyData();
        // Enough for the first level at 200 but not for the next: 250 - 200 = 50.
        Var::totalScore = 250;
        UpgradeButton* b = Make(c.type);
        EXPECT_EQ(b->levelText->text, c.label) << static_cast<int>(c.type);
        EXPECT_EQ(b->priceText->text, c.price) << static_cast<int>(c.type);
        EXPECT_TRUE(b->button->interactable);
        Tap(b);
        EXPECT_DOUBLE_EQ(Var::totalScore, 50) << static_cast<int>(c.type);
        if (c.level) {
            EXPECT_EQ(*c.level, 2) << static_cast<int>(c.type);
        }
        // The fuel row expects the same texts as before, because the level behind its price did
        // not change.
        EXPECT_EQ(b->levelText->text, c.labelAfter) << static_cast<int>(c.type);
        EXPECT_EQ(b->priceText->text, c.priceAfter) << static_cast<int>(c.type);
        EXPECT_FALSE(b->button->interactable) << "50 coins do not buy the next level";
        EXPECT_TRUE(b->anim->GetBool("Disabled"));
        // Destruction completes during the step, so the old button is gone before the next case
        // resets the values and builds its own.
        engine::Object::Destroy(b->gameObject());
        Step(1);
    }
}

TEST_F(UpgradeButtonTest, ExactlyThePriceBuysAndLeavesNothing) {
    Var::totalScore = 200;
    UpgradeButton* b = Make(UpgradeType::Earnings);
    EXPECT_TRUE(b->button->interactable);
    EXPECT_TRUE(b->iconAnimator == nullptr || b->iconAnimator->GetBool("Active"));
    Tap(b);
    EXPECT_DOUBLE_EQ(Var::totalScore, 0);
    EXPECT_EQ(Var::earningLevel, 2);
    // The tap still arrives on the locked button; level and coins must both stay as they are.
    Tap(b);  // cannot afford: nothing
    EXPECT_EQ(Var::earningLevel, 2);
    EXPECT_DOUBLE_EQ(Var::totalScore, 0);
}

TEST_F(UpgradeButtonTest, APurchaseGreysEveryButtonItLeavesUnaffordable) {
    Var::totalScore = 300;
    UpgradeButton* boost = Make(UpgradeType::FlipBoost);
    UpgradeButton* earn = Make(UpgradeType::Earnings);
    EXPECT_TRUE(earn->button->interactable);
    // The other button is checked with no step in between: the purchase itself refreshes it.
    Tap(boost);
    EXPECT_FALSE(earn->button->interactable) << "100 coins left, the earnings level costs 200";
    EXPECT_TRUE(earn->anim->GetBool("Disabled"));
}

TEST_F(UpgradeButtonTest, FlipBoostBoughtSixTimesInALevelCountsFive) {
    Var::totalScore = 1e6;
    UpgradeButton* b = Make(UpgradeType::FlipBoost);
    for (int i = 0; i < 6; ++i)
        Tap(b);
    // Six purchases from level 1 give level 7, while the per-level counter stops at 5.
    EXPECT_EQ(Var::boostLevel, 7);
    EXPECT_EQ(Var::timesUpgradedInLevel, 5);
    // Each price is 200 times the current level, so levels 1 to 6 cost 4,200 together.
    EXPECT_DOUBLE_EQ(Var::totalScore, 1e6 - (200 + 400 + 600 + 800 + 1000 + 1200));
}

TEST_F(UpgradeButtonTest, ABoughtLevelReachesTheProgressFile) {
    Var::totalScore = 500;
    Tap(Make(UpgradeType::Earnings));
    Var::SaveData();
    ::SaveData{}.ApplyData();
    // Shows that memory is back at the defaults, so the 2 read after LoadData can only have come
    // from the file.
    EXPECT_EQ(Var::earningLevel, 1);
    Var::LoadData();
    EXPECT_EQ(Var::earningLevel, 2);
    EXPECT_DOUBLE_EQ(Var::totalScore, 300);
}

TEST_F(UpgradeButtonTest, AffordableButtonsPulseAfterALostRace) {
    Var::lastRaceWasLost = true;
    Var::totalScore = 200;
    UpgradeButton* affordable = Make(UpgradeType::Earnings);
    // Both buttons read this one level. Raising it after the first was built makes the second cost
    // 5 * 200 = 1000, while the first keeps the look it took at 200.
    Var::earningLevel = 5;
    UpgradeButton* dear = Make(UpgradeType::Earnings);
    Step(1);
    EXPECT_FLOAT_EQ(affordable->anim->GetFloat("PulsingAmount"), 1.0f);
    EXPECT_FLOAT_EQ(dear->anim->GetFloat("PulsingAmount"), 0.0f);
    // Back to a price of 200, which the 200 coins can pay; at level 5 the tap would be refused and
    // nothing bought.
    Var::earningLevel = 1;
    Tap(affordable);
    EXPECT_FLOAT_EQ(affordable->anim->GetFloat("PulsingAmount"), 0.0f) << "a purchase stops the pulse";
}

TEST_F(UpgradeButtonTest, FreeOfferLookHidesThePriceAndTakingItGrantsNothing) {
    Var::totalScore = 0;
    UpgradeButton* b = Make(UpgradeType::FlipBoost);
    // Make leaves this group unset, so it is added here before the free look hides it.
    b->contentsGroup = GameObject::Create("Contents", b->gameObject())->AddComponent<engine::CanvasGroup>();
    b->EnableFreeGraphics();
    EXPECT_TRUE(b->hasFreeUpgrade);
    // Open to a tap with no coins at all, since the free look overrides the price check.
    EXPECT_TRUE(b->button->interactable);
    EXPECT_FALSE(b->contentsGroup->gameObject()->activeSelf());
    Tap(b);
    EXPECT_FALSE(b->hasFreeUpgrade);
    // The tap only uses up the offer and records which button was pressed; the level stays at 1.
    EXPECT_EQ(UpgradeButton::freeUpgBtn.get(), b);
    EXPECT_EQ(Var::boostLevel, 1);
    b->DisableFreeGraphics();
    EXPECT_TRUE(b->contentsGroup->gameObject()->activeSelf());
    EXPECT_FALSE(b->button->interactable) << "back to the normal look, which the player cannot afford";
}

TEST_F(UpgradeButtonTest, TheButtonsAnswerTheInterfaceTogether) {
    UpgradeButton* a = Make(UpgradeType::FlipBoost);
    Var::earningLevel = 3;
    Make(UpgradeType::Earnings);
    // Creating the buttons is enough to fill this entry; no menu object is needed.
    ASSERT_TRUE(The::upgrades);
    ASSERT_EQ(The::upgrades->UpgradeButtonCount(), 2);
    EXPECT_DOUBLE_EQ(The::upgrades->NextUpgradePrice(0), 200);
    // Indexes follow the order of creation: 0 is the flip boost at level 1, 1 the earnings at
    // level 3, hence 3 * 200.
    EXPECT_DOUBLE_EQ(The::upgrades->NextUpgradePrice(1), 600);
    Var::totalScore = 1000;
    The::upgrades->RefreshUpgradeButtons();
    EXPECT_TRUE(a->button->interactable);
    // Loops over a copy, because buttons leave the live list as they are destroyed and that would
    // upset the iteration.
    for (UpgradeButton* b : std::vector<UpgradeButton*>(UpgradeButton::All()))
        engine::Object::Destroy(b->gameObject());
    Step(1);
    EXPECT_FALSE(The::upgrades) << "the last button to go clears the entry";
}

}  // namespace
