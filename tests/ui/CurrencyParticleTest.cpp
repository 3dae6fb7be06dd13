/*
 * Tests the flying currency icons: how one travels to its counter, what happens when it arrives,
 * and how a burst of them counts the coin text up. The fixture builds a small interface with two
 * counter animators, a coin text and an icon template, and the tests get their icons through
 * GuiControl. Icons move as frames are stepped. On arrival an icon destroys itself and, if it adds
 * score, sets the Flash trigger on the animator of its own currency, which Flashed reads back.
 */
#include <gtest/gtest.h>

#include <memory>

#include "core/GameLogic.h"
#include "core/The.h"
#include "core/Var.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/GameObject.h"
#include "engine/core/ObjectTemplate.h"
#include "engine/sequence/Sequence.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/ScratchDataFolder.h"
#include "ui/CurrencyParticle.h"
#include "ui/GuiControl.h"
#include "ui/MenuScreen.h"

namespace {

using engine::GameObject;
using engine::Vector3;
using ui::CurrencyParticle;

class CurrencyParticleTest : public testing_support::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        ui::MenuScreen::ClearRegistry();
        // Made before GameLogic and released only after the engine's teardown, so the folder is
        // there for the whole life of the game objects.
        data_ = std::make_unique<testing_support::ScratchDataFolder>("particle");
        GameObject::Create("Game Logic")->AddComponent<GameLogic>();
        // Both animators use this one controller but hold their own triggers, which is how a test
        // can tell which counter flashed.
        controller_ = std::make_shared<engine::AnimatorController>("counter");
        controller_->AddTrigger("Flash");
        controller_->AddState("Idle");
        gui_ = GameObject::Create("Interface")->AddComponent<GuiControl>();
        gui_->primaryCurrencyAnimator = GameObject::Create("Coins")->AddComponent<engine::Animator>(controller_);
        gui_->secondaryCurrencyAnimator = GameObject::Create("Gems")->AddComponent<engine::Animator>(controller_);
        gui_->primaryCurrencyText = GameObject::Create("CoinText")->AddComponent<engine::Text>();
        gui_->currencyParticle = std::make_shared<engine::ObjectTemplate>("Particle", [] {
            GameObject* go = GameObject::Create("Particle");
            auto* p = go->AddComponent<CurrencyParticle>();
            // A straight pull: the blend follows the sequence time.
            p->targetCurve = engine::AnimationCurve({{0, 0}, {1, 1}});
            p->scaleCurve = engine::AnimationCurve({{0, 1}, {1, 1}});
            return go;
        });
        target_ = GameObject::Create("Counter");
        target_->transform().setPosition({100, 200, 0});
    }
    void TearDown() override {
        EngineTest::TearDown();
        data_.reset();
    }
    // The controller has a single state and no transition is added to it, so nothing uses the
    // trigger up and it can still be read some frames after the arrival.
    bool Flashed(const engine::Ref<engine::Animator>& a) const { return a->IsTriggerSet("Flash"); }

    std::unique_ptr<testing_support::ScratchDataFolder> data_;
    std::shared_ptr<engine::AnimatorController> controller_;
    GuiControl* gui_ = nullptr;
    GameObject* target_ = nullptr;
};

TEST_F(CurrencyParticleTest, WithoutPauseOrVelocityTheIconSlidesStraightIntoItsCounter) {
    CurrencyParticle* p = gui_->CreateCurrencyParticle({0, 0, 0}, target_, CurrencyType::Primary);
    ASSERT_NE(p, nullptr);
    p->pauseBeforeMovement = false;
    p->useVelocity = false;
    p->targetSpeed = 1.0f;
    engine::Ref<GameObject> icon(p->gameObject());
    // 31 frames of 1/60 s come to about 0.52 s. With the straight curve and a speed of 1 that puts
    // x near 52, inside the tolerance of 2.5. The 35 frames that follow bring the total to 1.1 s,
    // past the end of the flight.
    Step(31, 1.0f / 60.0f);  // half-way
    ASSERT_TRUE(icon);
    const Vector3 at = icon->transform().position();
    // The counter is at (100, 200), so equal fractions of x and y mean the icon is on the line,
    // whatever its exact timing.
    EXPECT_NEAR(at.x / 100.0f, at.y / 200.0f, 1e-4f);  // on the line to the counter
    EXPECT_NEAR(at.x, 50.0f, 2.5f);
    EXPECT_FALSE(Flashed(gui_->primaryCurrencyAnimator));
    Step(35, 1.0f / 60.0f);
    EXPECT_FALSE(icon);  // arrived and gone
    EXPECT_TRUE(Flashed(gui_->primaryCurrencyAnimator));
    EXPECT_FALSE(Flashed(gui_->secondaryCurrencyAnimator));
}

TEST_F(CurrencyParticleTest, FreeFlightFallsDriftsLeftAndSlows) {
    CurrencyParticle* p = gui_->CreateCurrencyParticle({0, 0, 0}, target_, CurrencyType::Secondary);
    p->velocity = {0, 10, 0};
    Step(1, 0.1f);
    // One step: v.y = 10 - 1 = 9, then drag 9 * (1 - 0.5) = 4.5; v.x = -0.3 * 0.5 = -0.15.
    EXPECT_NEAR(p->velocity.y, 4.5f, 1e-4f);
    EXPECT_NEAR(p->velocity.x, -0.15f, 1e-4f);
    // 4.5 * 0.1 = 0.45: the position moves by the velocity left after gravity and drag, not by the
    // 10 the icon started with.
    EXPECT_NEAR(p->freePosition().y, 0.45f, 1e-4f);
    EXPECT_FLOAT_EQ(p->targetInterpolation, 0.0f);  // still waiting before the pull
}

TEST_F(CurrencyParticleTest, SilentIconArrivesWithoutFlash) {
    CurrencyParticle* p = gui_->CreateCurrencyParticle({0, 0, 0}, target_, CurrencyType::Secondary);
    p->pauseBeforeMovement = false;
    // Only the flash depends on this flag; the icon still flies to the counter and removes itself.
    p->addsScore = false;
    engine::Ref<GameObject> icon(p->gameObject());
    Step(90);
    EXPECT_FALSE(icon);
    EXPECT_FALSE(Flashed(gui_->secondaryCurrencyAnimator));
}

TEST_F(CurrencyParticleTest, BurstCountsTheCoinCounterUpFromTheOldBalance) {
    // The run's 200 coins are already part of the 1000, so the counter has to start from 1000 -
    // 200 = 800.
    Var::totalScore = 1000;
    Var::score = 200;
    // With 0 coins there is no icon to wait for, yet the text must count up on the same schedule
    // as with 12.
    for (int coins : {0, 12}) {
        SCOPED_TRACE(coins);
        engine::StartSequence(gui_, gui_->CoinFlyEffect({0, 0, 0}, target_, false, coins, CurrencyType::Primary));
        // Read before any Step, so the icons must be created as soon as the sequence starts, and
        // as children of the interface.
        EXPECT_EQ(static_cast<int>(gui_->gameObject()->GetComponentsInChildren<CurrencyParticle>().size()), coins);
        Step(1);
        // Emptied so that any write during the first second shows up as text.
        gui_->primaryCurrencyText->text.clear();
        Step(55);
        EXPECT_EQ(gui_->primaryCurrencyText->text, "");  // untouched during the first second
        Step(8);
        // Counting: between the balance before the run and the new one, never a jump to the end.
        const int shown = std::stoi(gui_->primaryCurrencyText->text);
        // Below 1000 the text is plain digits, which stoi can read. The finished text "1.00..."
        // would parse as 1 and fail this check, so a jump to the end is caught.
        EXPECT_GT(shown, 800);
        EXPECT_LT(shown, 1000);
        Step(40);
        EXPECT_EQ(gui_->primaryCurrencyText->text, "1.00<size=50>K</size>");
        Step(120);
        EXPECT_TRUE(gui_->gameObject()->GetComponentsInChildren<CurrencyParticle>().empty());
        gui_->primaryCurrencyText->text.clear();
    }
}

}  // namespace
