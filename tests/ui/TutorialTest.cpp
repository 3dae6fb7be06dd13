// The practice race's hints: what shows at the start, the opening text's fade, the steering line,
// the hold hand for the jumps, the frozen jump and the restart points.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "boats/PlayerControl.h"
#include "boats/TouchControls.h"
#include "core/GameLogic.h"
#include "core/The.h"
#include "core/Var.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/CanvasGroup.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/ScratchDataFolder.h"
#include "ui/Tutorial.h"

namespace {

using engine::GameObject;

// The object pointers stay null until Build has run, so a test calls Build before it touches the
// boat, the run or the hints.
class TutorialTest : public testing_support::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Reporting zero elements under every position keeps a simulated press from being
        // attributed to the interface. The hook is static, so TearDown has to clear it.
        TouchControls::elementsUnder = [](engine::Vector2) { return 0; };
        controller_ = std::make_shared<engine::AnimatorController>("hint");
        // One controller serves all three hint animators, so it carries the parameters of each.
        // LineVisible reads the Visible flag back from it.
        controller_->AddTrigger("Disable").AddTrigger("Left").AddTrigger("Right").AddBool("Visible");
        controller_->AddState("Shown");
    }
    void TearDown() override {
        // Input and the time scale are global. The frozen-jump tests drive the scale to 0, and a
        // test that stopped there would leave the next one with a standing clock.
        engine::Input::Reset();
        TouchControls::elementsUnder = nullptr;
        engine::Time::setTimeScale(1.0f);
        EngineTest::TearDown();
    }

    // The practice race's scene: the run in play, the player's boat held still, the hints.
    void Build(bool tutorialCompleted) {
        {
            // Objects made inside this scope wake when it closes, so the references assigned below
            // are in place by the time the components first run.
            engine::Engine::BuildScope scope;
            logic_ = GameObject::Create("Game Logic")->AddComponent<GameLogic>();
            GameObject* boat = GameObject::Create("Player");
            auto* body = boat->AddComponent<engine::Rigidbody>();
            body->setUseGravity(false);
            // Without gravity and kinematic, the boat stays exactly where At puts it, so positions
            // can be tested close to a threshold.
            body->setIsKinematic(true);
            boat->AddComponent<engine::CapsuleCollider>();
            player_ = boat->AddComponent<PlayerControl>();
            // Each of the seven transform fields gets its own child object, so the control has
            // real transforms to work on.
            for (engine::Transform** t : {&player_->front, &player_->back, &player_->contents, &player_->graphicsHolder,
                                          &player_->pivot, &player_->localParticleSpace, &player_->infoPoint})
                *t = &GameObject::Create("marker", boat)->transform();

            GameObject* root = GameObject::Create("Tutorial");
            tutorial_ = root->AddComponent<Tutorial>();
            tutorial_->tutorialObject = GameObject::Create("Hints", root);
            GameObject* hints = tutorial_->tutorialObject.get();
            tutorial_->tutorialHandHold = GameObject::Create("Hand", hints)->AddComponent<engine::Animator>(controller_);
            tutorial_->flipTutorialAnimator =
                GameObject::Create("FlipHint", hints)->AddComponent<engine::Animator>(controller_);
            tutorial_->TutorialLine = GameObject::Create("Line", hints)->AddComponent<engine::Animator>(controller_);
            GameObject* text = GameObject::Create("Text", hints);
            tutorial_->tutorialText = text->AddComponent<engine::Text>();
            // Starting from 0.3 rather than 1 makes the opening test meaningful: an alpha of
            // exactly 1 can then only come from the tutorial setting it.
            text->AddComponent<engine::CanvasGroup>()->alpha = 0.3f;
        }
        // After the objects woke (loading the absent progress) and before the scene starts.
        Var::tutorialCompleted = tutorialCompleted;
        // The first frame runs with the completed flag already decided. Play is switched on by
        // hand afterwards, so no test has to go through the start of a run.
        Step();
        logic_->gameState = GameState::Gameplay;
    }

    // Writes the position to both the transform and the rigidbody, so that they agree on where the
    // boat is whichever of them is read in the next frame.
    void At(float z, float x = 0.0f) {
        const engine::Vector3 p(x, 0.5f, z);
        player_->transform().setPosition(p);
        player_->rb->setPosition(p);
    }
    // Feeds a pointer event straight into the input state. The tests Step afterwards so that a
    // frame sees it, and only down or up matters, as the position is fixed.
    static void Hold(bool down) {
        engine::InputEvent e;
        e.type = down ? engine::InputEvent::Type::PointerDown : engine::InputEvent::Type::PointerUp;
        e.position = engine::Vector2(500, 900);
        engine::Input::Apply(e);
    }
    float TextAlpha() const { return tutorial_->tutorialText->gameObject()->GetComponent<engine::CanvasGroup>()->alpha; }
    bool Shown(const engine::Ref<engine::Animator>& a) const { return a->gameObject()->activeSelf(); }
    // The steering line can be hidden in two ways, by its object being inactive or by its Visible
    // flag being off, so both have to be on.
    bool LineVisible() const { return Shown(tutorial_->TutorialLine) && tutorial_->TutorialLine->GetBool("Visible"); }

    GameLogic* logic_ = nullptr;
    PlayerControl* player_ = nullptr;
    Tutorial* tutorial_ = nullptr;

  private:
    std::shared_ptr<engine::AnimatorController> controller_;
    // A data folder of its own, so that Build finds no saved progress and the completed flag comes
    // from the test alone.
    testing_support::ScratchDataFolder data_{"tutorial"};
};

TEST_F(TutorialTest, WithTheTutorialCompletedNothingShowsOrReacts) {
    Build(true);
    EXPECT_FALSE(tutorial_->tutorialObject->activeSelf());
    EXPECT_EQ(The::tutorial.get(), tutorial_);
    // In an unfinished practice race z 450 is past the point where the hold hand returns, and a
    // hold would start the text's fade, so both triggers are offered here.
    At(450, 0);
    Hold(true);
    Step(10);
    // Calling Update directly checks that it does nothing even when it is run outside the frame
    // loop.
    tutorial_->Update();
    EXPECT_FALSE(tutorial_->holdHandShown());
    EXPECT_TRUE(tutorial_->openingTextWaiting());
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
}

TEST_F(TutorialTest, ThePracticeRaceOpensWithTheHandAndTheText) {
    Build(false);
    EXPECT_TRUE(tutorial_->tutorialObject->activeSelf());
    EXPECT_TRUE(tutorial_->holdHandShown());
    EXPECT_TRUE(Shown(tutorial_->tutorialHandHold));
    EXPECT_FALSE(Shown(tutorial_->flipTutorialAnimator));
    EXPECT_FALSE(Shown(tutorial_->TutorialLine));
    EXPECT_TRUE(tutorial_->tutorialText->gameObject()->activeSelf());
    EXPECT_EQ(TextAlpha(), 1.0f);
    // The count starts at the three failed jumps a hint needs, so the first jump hint does not
    // have to wait for failures.
    EXPECT_EQ(tutorial_->jumpsFailed, 3);
}

TEST_F(TutorialTest, AHoldHidesTheTextAndHandAndALaterHoldDoesNotRestartTheFade) {
    Build(false);
    At(10);
    Hold(true);
    Step(6);  // 0.1 s
    EXPECT_FALSE(tutorial_->holdHandShown());
    EXPECT_FALSE(tutorial_->openingTextWaiting());
    // After 0.1 s the fade must be under way but far from done, hence a band instead of an exact
    // value. The same value is then the ceiling for the second hold.
    const float early = TextAlpha();
    EXPECT_LT(early, 0.95f);
    EXPECT_GT(early, 0.6f);
    Hold(false);
    Step(3);
    Hold(true);
    Step(3);
    EXPECT_LT(TextAlpha(), early);  // still going down, not back at 1
    Step(20);
    EXPECT_FALSE(tutorial_->tutorialText->gameObject()->activeSelf());
}

TEST_F(TutorialTest, TheSteeringLineFollowsTheBoatAroundTheFirstTwoObstacles) {
    Build(false);
    struct Pos {
        float z, x;
        bool visible;
    };
    // The rows are one continuous run and their order matters. At x 2 the line keeps its previous
    // state, so it is visible at z 60, coming from x 0, but hidden at z 80, coming from x 3. The
    // second obstacle mirrors this at x -2.
    const Pos path[] = {
        {30, 0, false},     // before the first hint
        {50, 0, true},      // left of the first obstacle: steer right
        {60, 2, true},      // exactly on the edge keeps the state
        {70, 3, false},     // on the right side
        {80, 2, false},     // edge again: stays hidden
        {90, 1, true},
        {160, 1, false},    // past the first obstacle
        {200, 0, true},     // right of the second: steer left
        {210, -2, true},    // edge
        {220, -3, false},
        {230, -2, false},
        {335, 0, false},    // past the second obstacle
        {360, 0, false},    // and the line stays away
        {380, -5, false},
    };
    for (const Pos& p : path) {
        At(p.z, p.x);
        Step();
        EXPECT_EQ(LineVisible(), p.visible) << "z " << p.z << " x " << p.x;
    }
}

TEST_F(TutorialTest, TheHoldHandComesBackOnceForTheJumps) {
    Build(false);
    At(100);
    Hold(true);
    Step();
    Hold(false);
    Step();
    EXPECT_FALSE(tutorial_->holdHandShown());
    // The hand returns at about z 400: 399 is still too early and 401 is enough. The first hold,
    // at z 100, had already dismissed the opening hand.
    At(399);
    Step();
    EXPECT_FALSE(tutorial_->holdHandShown());
    At(401);
    Step();
    EXPECT_TRUE(tutorial_->holdHandShown());
    Hold(true);
    Step();
    Hold(false);
    At(420);
    Step();
    EXPECT_FALSE(tutorial_->holdHandShown());  // once only
}

TEST_F(TutorialTest, TheFrozenJumpWaitsForTheReleaseAfterTheStandstill) {
    Build(false);
    At(500);
    Hold(true);
    Step();
    tutorial_->EnableJumpTutorial();
    EXPECT_EQ(tutorial_->jumpsFailed, 0);
    EXPECT_TRUE(Shown(tutorial_->flipTutorialAnimator));
    // The slow-down is measured in real time, because a scaled timer would stall as the scale
    // nears 0. At 0.25 s it is partway, and 20 frames later, at about 0.58 s, it has reached 0.
    Step(15);  // 0.25 s of real time
    EXPECT_GT(engine::Time::timeScale(), 0.0f);
    EXPECT_LT(engine::Time::timeScale(), 1.0f);
    EXPECT_FALSE(tutorial_->frozenJumpRunning());
    Step(20);
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    EXPECT_TRUE(tutorial_->frozenJumpRunning());
    Step(120);  // the game waits while the player holds
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    EXPECT_TRUE(tutorial_->frozenJumpRunning());

    Hold(false);
    Step();
    EXPECT_FALSE(tutorial_->frozenJumpRunning());
    // The release only ends the waiting. The scale then climbs back over several frames, and the
    // flip hint is gone by the time it is 1 again.
    Step(35);
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_FALSE(Shown(tutorial_->flipTutorialAnimator));
}

TEST_F(TutorialTest, AReleaseDuringTheSlowDownDoesNotEndTheHintEarly) {
    Build(false);
    At(500);
    Hold(true);
    Step();
    tutorial_->EnableJumpTutorial();
    Step(10);
    Hold(false);
    // With no finger down the standstill may last very briefly before the scale rises again, so
    // the minimum over the frames is recorded instead of the value at the end.
    float lowest = 1.0f;
    for (int i = 0; i < 25; ++i) {
        Step();
        lowest = std::min(lowest, engine::Time::timeScale());
    }
    EXPECT_EQ(lowest, 0.0f);  // the game came to a standstill first
    Step(40);
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_FALSE(Shown(tutorial_->flipTutorialAnimator));
    // A second hint needs three more failed jumps; the boat's crash counts them.
    for (int i = 0; i < 3; ++i)
        tutorial_->CountFailedJump();
    EXPECT_EQ(tutorial_->jumpsFailed, 3);
}

TEST_F(TutorialTest, ACrashedPracticeBoatRestartsAtTheLastCheckpoint) {
    struct Case {
        float z, restart;
    };
    // Below 440 the boat restarts at its own z, as 439.5 shows. From 440 on, the restart point is
    // fixed per stretch: 440 up to 600, 580 up to 820, then 810. The last two lie before the
    // boundary that selects them, leaving the boat a run-up.
    const Case cases[] = {{0, 0},     {250, 250}, {439.5f, 439.5f}, {440, 440}, {599, 440},
                          {600, 580}, {700, 580}, {819, 580},       {820, 810}, {1500, 810}};
    for (const Case& c : cases)
        EXPECT_EQ(Tutorial::ResetPointFor(c.z), c.restart) << c.z;
    Build(false);
    At(700);
    EXPECT_EQ(tutorial_->GetResetPoint(), 580.0f);
}

TEST_F(TutorialTest, ACrashInThePracticeRaceRestartsTheBoatAtTheCheckpointInsteadOfEndingTheRun) {
    Build(false);
    ASSERT_EQ(The::tutorialListener.get(), tutorial_);
    At(700, 1.0f);
    player_->Crash(Pawn::CrashType::Generic, true);
    // One crash adds one failed jump to the initial three.
    EXPECT_EQ(tutorial_->jumpsFailed, 4);
    EXPECT_FALSE(tutorial_->holdHandShown());
    // The restart falls between two and three seconds after the crash, so the boat is checked on
    // both sides of it.
    Simulate(2.0f);
    EXPECT_NEAR(player_->transform().position().z, 700.0f, 1.0f);  // still where it crashed
    Simulate(1.0f);
    EXPECT_NEAR(player_->rb->position().z, 580.0f, 0.5f);
    EXPECT_EQ(logic_->gameState, GameState::Gameplay);
}

TEST_F(TutorialTest, TheHintsGoOnceThePracticeRaceIsCompleted) {
    Build(false);
    At(450);
    Step();
    ASSERT_TRUE(tutorial_->holdHandShown());
    // The flag is set in mid-race while the hand is showing, to check that the tutorial watches it
    // every frame and not just when the scene starts.
    Var::tutorialCompleted = true;  // the practice race's results
    Step();
    EXPECT_FALSE(tutorial_->tutorialObject->activeSelf());
}

}  // namespace
