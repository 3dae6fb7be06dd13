// State machine behaviour: conditions, triggers, exit times, any-state transitions, Play, resets.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "engine/anim/Animator.h"
#include "engine/core/Time.h"
#include "engine/tween/Tween.h"
#include "tests/engine/anim/AnimTestSupport.h"

using namespace engine;
using anim_test::Marker;

namespace {

// Builds small controllers in code, attaches them with AddAnimator, advances frames with Step, and
// then reads the current state, the transform or the captured warnings. Most states play a Marker
// clip that writes its own number to the local x position, so x tells which state was really
// sampled, independently of the state name. The first Step enters the starting state at time 0,
// and only later steps add time; the worked times in these tests count from there. Parameters are
// set between steps, and the next Step evaluates transitions and poses the object in one go.
class AnimatorStates : public anim_test::AnimTest {};

TEST_F(AnimatorStates, EachConditionKindGatesItsTransition) {
    using Setup = std::function<void(Animator&)>;
    using Condition = std::function<void(AnimatorStateTransition&)>;
    // One row per rule: condition is applied to the A to B edge, set writes parameters on the
    // animator, and moves says whether a single frame must end in B.
    struct Case {
        const char* what;
        Condition condition;
        Setup set;
        bool moves;
    } cases[] = {
        {"trigger set", [](auto& t) { t.When("T"); }, [](Animator& a) { a.SetTrigger("T"); }, true},
        {"trigger not set", [](auto& t) { t.When("T"); }, [](Animator&) {}, false},
        {"trigger set then reset", [](auto& t) { t.When("T"); },
         [](Animator& a) {
             // Both calls land before any frame is evaluated, so the transition must not see a
             // trigger that was set for a moment in between.
             a.SetTrigger("T");
             a.ResetTrigger("T");
         },
         false},
        {"bool true", [](auto& t) { t.When("B"); }, [](Animator& a) { a.SetBool("B", true); }, true},
        {"bool false on When", [](auto& t) { t.When("B"); }, [](Animator& a) { a.SetBool("B", false); },
         false},
        {"bool false on WhenNot", [](auto& t) { t.WhenNot("B"); }, [](Animator& a) { a.SetBool("B", false); },
         true},
        {"bool true on WhenNot", [](auto& t) { t.WhenNot("B"); }, [](Animator& a) { a.SetBool("B", true); },
         false},
        {"float above", [](auto& t) { t.WhenGreater("F", 0.5f); }, [](Animator& a) { a.SetFloat("F", 0.6f); },
         true},
        {"float at threshold is not above", [](auto& t) { t.WhenGreater("F", 0.5f); },
         [](Animator& a) { a.SetFloat("F", 0.5f); }, false},
        {"float below", [](auto& t) { t.WhenLess("F", 0.5f); }, [](Animator& a) { a.SetFloat("F", 0.4f); },
         true},
        {"float not below", [](auto& t) { t.WhenLess("F", 0.5f); },
         [](Animator& a) { a.SetFloat("F", 0.9f); }, false},
        {"int equal", [](auto& t) { t.WhenEquals("I", 3); }, [](Animator& a) { a.SetInteger("I", 3); }, true},
        {"int not equal", [](auto& t) { t.WhenEquals("I", 3); }, [](Animator& a) { a.SetInteger("I", 2); },
         false},
        {"int above", [](auto& t) { t.WhenGreater("I", 1); }, [](Animator& a) { a.SetInteger("I", 2); },
         true},
        {"int NotEqual", [](auto& t) { t.WhenNotEqual("I", 0); }, [](Animator& a) { a.SetInteger("I", 5); },
         true},
        {"all conditions must hold", [](auto& t) { t.When("B").WhenGreater("F", 1.0f); },
         [](Animator& a) { a.SetBool("B", true); }, false},
        {"two conditions both hold", [](auto& t) { t.When("B").WhenGreater("F", 1.0f); },
         [](Animator& a) {
             // The row before sets only B and leaves F at its default, which must keep the object
             // in A. Here 2.0 is above 1.0 as well, so both conditions hold.
             a.SetBool("B", true);
             a.SetFloat("F", 2.0f);
         },
         true},
    };
    for (const Case& c : cases) {
        // A fresh controller per row is needed because the condition is added to its edge; a
        // shared one would collect the edges of earlier rows.
        auto ctrl = std::make_shared<AnimatorController>("c");
        ctrl->AddTrigger("T").AddBool("B").AddFloat("F").AddInt("I");
        ctrl->AddState("A", Marker("a", 1));
        ctrl->AddState("B", Marker("b", 2));
        // AddTransition returns a reference to the edge, and the row's lambda adds its conditions
        // to that edge in place.
        c.condition(ctrl->AddTransition("A", "B"));
        GameObject* go = GameObject::Create(c.what);
        auto* a = AddAnimator(ctrl, go);
        c.set(*a);  // before the first frame, so the controller's defaults never get a turn
        // This one frame enters A, evaluates the edge and samples the result, which is why x is
        // already 2 for the rows that move.
        Step();
        EXPECT_EQ(State(a), c.moves ? "B" : "A") << c.what;
        EXPECT_FLOAT_EQ(go->transform().localPosition().x, c.moves ? 2.0f : 1.0f) << c.what;
    }
    // GoogleTest evaluates the streamed message only on failure, so front() is reached only when
    // there is a warning to show.
    EXPECT_TRUE(warnings.empty()) << warnings.front();
}

TEST_F(AnimatorStates, BoolDefaultFromControllerIsHonoured) {
    auto ctrl = std::make_shared<AnimatorController>("c");
    ctrl->AddBool("Visible", true);
    ctrl->AddState("Hidden");
    ctrl->AddState("Shown");
    ctrl->AddTransition("Hidden", "Shown").When("Visible");
    auto* a = AddAnimator(ctrl);
    // Read before any Step: the controller's defaults must be in place as soon as the animator is
    // attached, not from the first frame on.
    EXPECT_TRUE(a->GetBool("Visible"));
    Step();
    EXPECT_EQ(State(a), "Shown");
}

TEST_F(AnimatorStates, TriggerIsConsumedByTheTransitionThatUsesItAndOtherwiseWaits) {
    auto ctrl = std::make_shared<AnimatorController>("c");
    ctrl->AddTrigger("Go").AddTrigger("Flash");
    ctrl->AddState("A", Marker("a", 1));
    ctrl->AddState("B", Marker("b", 2));
    ctrl->AddState("C", Marker("c", 3));
    // Both edges use the same trigger: one SetTrigger must move exactly one step.
    ctrl->AddTransition("A", "B").When("Go");
    // If Go survived the first move, this edge could send the object straight back to A on the
    // next frame.
    ctrl->AddTransition("B", "A").When("Go");
    ctrl->AddTransition("B", "C").When("Flash");
    auto* a = AddAnimator(ctrl);
    Step();

    a->SetTrigger("Flash");  // nothing in A uses it: it stays set
    Step(3);
    EXPECT_EQ(State(a), "A");
    EXPECT_TRUE(a->IsTriggerSet("Flash"));

    a->SetTrigger("Go");
    Step();
    EXPECT_EQ(State(a), "B");
    EXPECT_FALSE(a->IsTriggerSet("Go"));
    Step();  // the waiting trigger fires as soon as a state uses it, and goes with it
    EXPECT_EQ(State(a), "C");
    EXPECT_FALSE(a->IsTriggerSet("Flash"));
    // C has no outgoing edge and both triggers are spent, so extra frames must change nothing.
    Step(3);
    EXPECT_EQ(State(a), "C");
}

TEST_F(AnimatorStates, ExitTimeOnAClipThatEnds) {
    auto ctrl = std::make_shared<AnimatorController>("c");
    ctrl->AddState("Intro", Marker("intro", 1, 1.0f));
    ctrl->AddState("Idle", Marker("idle", 2, 1.0f));
    // There is no condition here, so time alone fires the edge. The value is a fraction of the
    // clip, which for this 1 second clip equals seconds.
    ctrl->AddTransition("Intro", "Idle").ExitTime(1.0f);
    auto* a = AddAnimator(ctrl);
    Step(1, 0.25f);  // enters at 0
    Step(3, 0.25f);  // 0.75
    EXPECT_EQ(State(a), "Intro");
    EXPECT_FLOAT_EQ(a->GetCurrentStateInfo().normalizedTime, 0.75f);
    // The fourth counted quarter gives exactly 1.0, since 0.25 adds up without rounding in binary.
    // Reaching the exit point is enough; it need not be passed. The next state then starts at 0 in
    // this same frame.
    Step(1, 0.25f);  // 1.0
    EXPECT_EQ(State(a), "Idle");
    EXPECT_FLOAT_EQ(a->GetCurrentStateInfo().normalizedTime, 0.0f);
}

TEST_F(AnimatorStates, ExitTimeOfALoopWaitsForTheNextPassWhenConditionsComeLate) {
    auto ctrl = std::make_shared<AnimatorController>("c");
    ctrl->AddBool("Stop");
    ctrl->AddState("Spin", Marker("spin", 1, 1.0f, true));
    ctrl->AddState("Still", Marker("still", 2));
    // On a loop the exit point returns with every pass: 0.5, 1.5, 2.5 and so on. The condition
    // must hold when one of them is reached.
    ctrl->AddTransition("Spin", "Still").When("Stop").ExitTime(0.5f);
    auto* a = AddAnimator(ctrl);
    Step(1, 0.25f);
    Step(3, 0.25f);  // 0.75: past the exit point of this pass
    a->SetBool("Stop", true);
    // Stop now holds, and 1.0 and 1.25 are both larger than 0.5, yet neither crosses an exit
    // point. Comparing total time with 0.5 would leave too early here.
    Step(2, 0.25f);  // 1.25
    EXPECT_EQ(State(a), "Spin");
    Step(1, 0.25f);  // 1.5: the exit point of the second pass
    EXPECT_EQ(State(a), "Still");
}

TEST_F(AnimatorStates, AnyStateTransitionLeavesEveryStateButRestartsOnlyWhenAllowed) {
    auto ctrl = std::make_shared<AnimatorController>("c");
    ctrl->AddTrigger("Hide").AddTrigger("Flash").AddInt("Go");
    ctrl->AddState("Idle", Marker("idle", 1));
    ctrl->AddState("Open", Marker("open", 2, 1.0f, true));
    ctrl->AddState("Hidden", Marker("hidden", 3, 1.0f, true));
    ctrl->AddState("Flash", Marker("flash", 4, 1.0f, true));
    ctrl->AddTransition("Idle", "Open").WhenEquals("Go", 1);
    // Without CanTransitionToSelf this edge is ignored while Hidden is already current; the Flash
    // edge below opts in to restarting.
    ctrl->AddAnyStateTransition("Hidden").When("Hide");
    ctrl->AddAnyStateTransition("Flash").When("Flash").CanTransitionToSelf();
    // The same trigger is tried from two different states. With Go at 1 the first frame passes
    // through Idle and ends in Open; otherwise it stays in Idle.
    for (bool fromOpen : {false, true}) {
        GameObject* go = GameObject::Create("g");
        auto* a = AddAnimator(ctrl, go);
        if (fromOpen) a->SetInteger("Go", 1);
        Step();
        EXPECT_EQ(State(a), fromOpen ? "Open" : "Idle");
        a->SetTrigger("Hide");
        Step();
        EXPECT_EQ(State(a), "Hidden");
    }

    auto* a = AddAnimator(ctrl);
    // Play before the first frame replaces the starting state, so the next Step enters Hidden at 0
    // and the two after it reach 0.5.
    a->Play("Hidden");
    Step(1, 0.25f);
    Step(2, 0.25f);
    a->SetTrigger("Hide");  // already hidden and not allowed to restart: time runs on
    Step(1, 0.25f);
    EXPECT_FLOAT_EQ(a->GetCurrentStateInfo().normalizedTime, 0.75f);
    EXPECT_TRUE(a->IsTriggerSet("Hide"));
    // No edge consumed Hide, so it is still set. Left alone, it would pull the object back to
    // Hidden once Flash is current, because that is a different state.
    a->ResetTrigger("Hide");

    a->SetTrigger("Flash");
    Step(1, 0.25f);
    Step(2, 0.25f);
    // Time stands at 0.5 here. A restart brings it to 0, while a refused one would show 0.75 as in
    // the Hide case above.
    a->SetTrigger("Flash");  // may restart itself
    Step(1, 0.25f);
    EXPECT_EQ(State(a), "Flash");
    EXPECT_FLOAT_EQ(a->GetCurrentStateInfo().normalizedTime, 0.0f);
}

TEST_F(AnimatorStates, AnyStateTransitionsWinOverTheStatesOwn) {
    auto ctrl = std::make_shared<AnimatorController>("c");
    ctrl->AddTrigger("T");
    ctrl->AddState("A");
    ctrl->AddState("Own");
    ctrl->AddState("Any");
    // The state's own edge is added first and uses the same trigger, so the result cannot come
    // from the order in which edges were added.
    ctrl->AddTransition("A", "Own").When("T");
    ctrl->AddAnyStateTransition("Any").When("T");
    auto* a = AddAnimator(ctrl);
    a->SetTrigger("T");
    Step();
    EXPECT_EQ(State(a), "Any");
}

TEST_F(AnimatorStates, PlayJumpsToAStateFromANormalisedTime) {
    auto bob = std::make_shared<AnimationClip>("bob", 2.0f, true);
    // The curve makes y equal to the clip time in seconds, from 0 to 2, so the checks below can
    // read the playback position straight from y.
    bob->AddCurve("", Prop::PositionY, AnimationCurve::Linear(0, 0, 2, 2));
    auto ctrl = std::make_shared<AnimatorController>("c");
    ctrl->AddState("Idle", Marker("idle", 7));
    ctrl->AddState("Bob", bob);
    auto* a = AddAnimator(ctrl);
    Step(1, 0.25f);

    // The arguments are state, layer and normalised time. A quarter of the 2 second clip is 0.5
    // seconds, so y is 0.5 on the next frame, which samples that point without advancing first.
    a->Play("Bob", 0, 0.25f);  // takes effect at once for queries, and is sampled this frame
    EXPECT_EQ(State(a), "Bob");
    Step(1, 0.25f);
    EXPECT_NEAR(root->transform().localPosition().y, 0.5f, 1e-5f);
    EXPECT_NEAR(a->GetCurrentStateInfo().normalizedTime, 0.25f, 1e-6f);
    EXPECT_FLOAT_EQ(a->GetCurrentStateInfo().length, 2.0f);
    Step(1, 0.25f);
    EXPECT_NEAR(root->transform().localPosition().y, 0.75f, 1e-5f);

    // 1.75 passes are 3.5 seconds; taking off one full pass of 2 leaves 1.5.
    a->Play("Bob", 0, 1.75f);  // past one pass of a loop: wraps
    Step(1, 0.25f);
    EXPECT_NEAR(root->transform().localPosition().y, 1.5f, 1e-5f);

    // No time is given and Bob is current, so the call must not rewind: 1.5 plus this frame's 0.25
    // gives 1.75.
    a->Play("Bob");  // already playing: keeps its time
    Step(1, 0.25f);
    EXPECT_NEAR(root->transform().localPosition().y, 1.75f, 1e-5f);

    a->Play("Idle");  // another state without a time: from its start
    Step(1, 0.25f);
    EXPECT_FLOAT_EQ(a->GetCurrentStateInfo().normalizedTime, 0.0f);
    EXPECT_FLOAT_EQ(root->transform().localPosition().x, 7.0f);
}

TEST_F(AnimatorStates, PlaySearchesLayersAndRejectsUnknownNames) {
    auto ctrl = std::make_shared<AnimatorController>("c");
    ctrl->AddState("Base");
    ctrl->AddLayer("Overlay");
    // Empty is added first and is therefore where the layer starts, so arriving in Normal proves
    // that Play did the move.
    ctrl->AddState("Empty", nullptr, 1);
    ctrl->AddState("Normal", nullptr, 1);
    auto* a = AddAnimator(ctrl);
    // The base layer has no state of this name, so the search goes on to layer 1 and leaves layer
    // 0 where it was.
    a->Play("Normal");
    EXPECT_EQ(State(a, 0), "Base");
    EXPECT_EQ(State(a, 1), "Normal");

    a->Play("Nowhere");
    a->Play("Nowhere");
    // Base does exist, but the layer asked for does not. The call must be refused rather than fall
    // back to a search of the other layers.
    a->Play("Base", 5);
    EXPECT_EQ(State(a, 0), "Base");
    EXPECT_EQ(State(a, 1), "Normal");
    EXPECT_EQ(WarningsMentioning("Nowhere"), 1);
    EXPECT_EQ(WarningsMentioning("layer 5"), 1);
}

TEST_F(AnimatorStates, TriggerSetInUpdateShowsTheNewStateInTheSameFrame) {
    // Sets the trigger in Update and reads the result in LateUpdate, which pins the animator's
    // evaluation and sampling between those two callbacks of a frame.
    struct Driver : Component {
        Animator* animator = nullptr;
        float seenX = 0;
        std::string seenState;
        bool fire = false;
        void Update() override {
            if (fire) animator->SetTrigger("Open");
        }
        void LateUpdate() override {
            seenState = animator->GetCurrentStateInfo().name;
            seenX = transform().localPosition().x;
        }
    };
    auto ctrl = std::make_shared<AnimatorController>("c");
    ctrl->AddTrigger("Open");
    ctrl->AddState("Closed", Marker("closed", 1));
    ctrl->AddState("Opened", Marker("opened", 2));
    ctrl->AddTransition("Closed", "Opened").When("Open");
    auto* a = AddAnimator(ctrl);
    auto* d = root->AddComponent<Driver>();
    // Both callbacks use this pointer without a check, so it has to be set before the first Step.
    d->animator = a;
    Step(2);
    EXPECT_EQ(d->seenState, "Closed");
    d->fire = true;
    Step();
    EXPECT_EQ(d->seenState, "Opened");
    EXPECT_FLOAT_EQ(d->seenX, 2.0f);
}

TEST_F(AnimatorStates, ClipsWriteAfterTweensOfTheSameFrame) {
    struct Reader : Component {
        // Starts at a value that neither the clip (3) nor the tween (100 to 200) writes, so a
        // reader that did not run is easy to tell apart.
        float seen = -1;
        void LateUpdate() override { seen = transform().localPosition().x; }
    };
    Tween::CancelAll();
    // The tween and the clip both write x in each frame. Reading 3 in LateUpdate means the clip
    // wrote last; 100 or more would mean the tween did.
    Tween::Value(root, 100.0f, 200.0f, 10.0f, [this](float v) {
        root->transform().setLocalPosition({v, 0, 0});
    });
    auto ctrl = std::make_shared<AnimatorController>("c");
    ctrl->AddState("Hold", Marker("hold", 3, 1.0f, true));
    AddAnimator(ctrl);
    auto* reader = root->AddComponent<Reader>();
    Step(3);
    EXPECT_FLOAT_EQ(reader->seen, 3.0f);
    // The tween's callback holds this fixture, and its 10 seconds are meant to outlast the test,
    // so it has to be cancelled before the fixture goes away.
    Tween::CancelAll();
}

TEST_F(AnimatorStates, UnscaledAnimatorsMoveUnderTimeScaleZeroAndGameTimeOnesHold) {
    auto clip = std::make_shared<AnimationClip>("slide", 1.0f);
    clip->AddCurve("", Prop::PositionX, AnimationCurve::Linear(0, 0, 1, 1));
    auto ctrl = std::make_shared<AnimatorController>("c");
    ctrl->AddTrigger("Go");
    ctrl->AddState("Wait");
    ctrl->AddState("Slide", clip);
    ctrl->AddTransition("Wait", "Slide").When("Go");
    GameObject* game = GameObject::Create("game");
    GameObject* ui = GameObject::Create("ui");
    auto* g = AddAnimator(ctrl, game);
    auto* u = AddAnimator(ctrl, ui);
    u->updateMode = AnimatorUpdateMode::UnscaledTime;
    Time::setTimeScale(0.0f);
    g->SetTrigger("Go");
    u->SetTrigger("Go");
    Step(1, 0.25f);
    EXPECT_EQ(State(g), "Slide");  // transitions still run while time stands still
    // Two unscaled frames add 0.5 seconds, and the curve maps seconds to x one to one. The
    // game-time animator gets a zero delta and stays at the start of Slide.
    Step(2, 0.25f);
    EXPECT_FLOAT_EQ(game->transform().localPosition().x, 0.0f);
    EXPECT_FLOAT_EQ(ui->transform().localPosition().x, 0.5f);

    // The 0.25 second frame now counts as 0.5, which takes x from 0.5 to 1.0, the end of the clip.
    u->speed = 2.0f;  // the animator's own rate multiplies the clock
    Step(1, 0.25f);
    EXPECT_FLOAT_EQ(ui->transform().localPosition().x, 1.0f);
}

TEST_F(AnimatorStates, DisabledAnimatorHoldsAndReactivationStartsFromTheDefaults) {
    auto ctrl = std::make_shared<AnimatorController>("c");
    ctrl->AddTrigger("Disable").AddBool("Visible");
    ctrl->AddState("Shown", Marker("shown", 1));
    ctrl->AddState("Gone", Marker("gone", 2));
    ctrl->AddTransition("Shown", "Gone").When("Disable");
    auto* a = AddAnimator(ctrl);
    Step();
    a->SetTrigger("Disable");
    a->SetBool("Visible", true);
    Step();
    EXPECT_EQ(State(a), "Gone");

    a->setEnabled(false);
    // Neither clip writes 9, so any sampling while disabled would show up at once.
    root->transform().setLocalPosition({9, 0, 0});
    Step(3);
    EXPECT_FLOAT_EQ(root->transform().localPosition().x, 9.0f);  // nothing written while disabled
    // No Step follows: state and parameters must already be back at their starting values when the
    // call returns.
    a->setEnabled(true);
    EXPECT_EQ(State(a), "Shown");
    EXPECT_FALSE(a->GetBool("Visible"));

    // Deactivating the object does the same, and what is set while inactive is kept.
    a->SetTrigger("Disable");
    // Moves to Gone first, so that finding Shown after reactivation proves a reset took place.
    Step();
    root->SetActive(false);
    a->SetBool("Visible", true);
    root->SetActive(true);
    EXPECT_EQ(State(a), "Shown");
    EXPECT_TRUE(a->GetBool("Visible"));

    // With this set, the same round trip must leave the state machine where it was instead of
    // returning it to Shown.
    a->keepStateOnDisable = true;
    a->SetTrigger("Disable");
    Step();
    root->SetActive(false);
    root->SetActive(true);
    EXPECT_EQ(State(a), "Gone");
}

TEST_F(AnimatorStates, CrossFadeBlendsTheTwoStatesOverItsDuration) {
    auto ctrl = std::make_shared<AnimatorController>("c");
    ctrl->AddTrigger("Go");
    ctrl->AddState("A", Marker("a", 0));
    ctrl->AddState("B", Marker("b", 10));
    // The fade covers two of the 0.25 frames used below.
    ctrl->AddTransition("A", "B").When("Go").Duration(0.5f);
    auto* a = AddAnimator(ctrl);
    Step(1, 0.25f);
    a->SetTrigger("Go");
    Step(1, 0.25f);
    // The destination counts as the current state from the first frame of the fade, although its
    // weight is still 0 and x still shows A. One frame later the weight is 0.25 / 0.5, so x is
    // halfway between 0 and 10.
    EXPECT_EQ(State(a), "B");
    EXPECT_TRUE(a->IsInTransition());
    EXPECT_FLOAT_EQ(root->transform().localPosition().x, 0.0f);
    Step(1, 0.25f);
    EXPECT_FLOAT_EQ(root->transform().localPosition().x, 5.0f);
    Step(1, 0.25f);
    EXPECT_FALSE(a->IsInTransition());
    EXPECT_FLOAT_EQ(root->transform().localPosition().x, 10.0f);
}

TEST_F(AnimatorStates, LayerWeightFromAFloatParameterBlendsOverTheLowerLayers) {
    auto pulse = std::make_shared<AnimationClip>("pulse", 1.0f, true);
    pulse->AddCurve("Panel", Prop::ScaleX, AnimationCurve::Constant(0, 1, 2));
    auto ctrl = std::make_shared<AnimatorController>("c");
    ctrl->AddFloat("PulsingAmount");
    // This state has no clip, so the lower layer leaves the panel at its own scale of 1, which is
    // what the upper layer blends from.
    ctrl->AddState("Normal");
    ctrl->AddLayer("Pulse");
    ctrl->AddState("Pulse", pulse, 1);
    ctrl->SetLayerWeightParameter(1, "PulsingAmount");
    auto* a = AddAnimator(ctrl);
    // The result is 1 + (2 - 1) * weight: 0.5 gives 1.5. The weight is limited to 1, so an amount
    // of 3 gives 2 and not 4.
    struct Case {
        float amount, scale;
    } cases[] = {{0, 1}, {0.5f, 1.5f}, {1, 2}, {3, 2}};
    for (auto c : cases) {
        a->SetFloat("PulsingAmount", c.amount);
        Step();
        EXPECT_FLOAT_EQ(panel->transform().localScale().x, c.scale) << c.amount;
    }
}

TEST_F(AnimatorStates, BadNamesAndValuesAreLoggedOnceAndChangeNothing) {
    auto ctrl = std::make_shared<AnimatorController>("c");
    // A default other than 0 lets the check at the end tell a refused write from one that cleared
    // the value.
    ctrl->AddTrigger("T").AddFloat("F", 0.25f);
    ctrl->AddState("A");
    // The calls chain on, so AddTransition must return something usable even when a name is
    // unknown. T is set further down, so a bad edge that stayed active could still fire.
    ctrl->AddTransition("A", "Missing").When("T");      // unknown destination
    ctrl->AddTransition("A", "A").When("NoSuchParam");  // unknown parameter
    ctrl->AddTransition("Nowhere", "A");                // unknown source
    ctrl->AddTransition("A", "A").WhenGreater("T", 0);  // a trigger is not a number
    EXPECT_EQ(WarningsMentioning("unknown state 'Missing'"), 1);
    EXPECT_EQ(WarningsMentioning("unknown parameter 'NoSuchParam'"), 1);
    EXPECT_EQ(WarningsMentioning("unknown state 'Nowhere'"), 1);
    EXPECT_EQ(WarningsMentioning("cannot be tested that way"), 1);
    auto* a = AddAnimator(ctrl);
    // Repeating the same mistakes checks that a caller making them each frame does not flood the
    // log.
    for (int i = 0; i < 3; ++i) {
        a->SetTrigger("Nope");
        a->SetBool("F", true);  // wrong kind
        a->SetFloat("F", std::nanf(""));
    }
    a->SetTrigger("T");
    Step(3);
    EXPECT_EQ(State(a), "A");
    EXPECT_FLOAT_EQ(a->GetFloat("F"), 0.25f);
    EXPECT_FALSE(a->GetBool("Nope"));
    EXPECT_EQ(WarningsMentioning("\"Nope\""), 1);  // once per name, whichever call met it first
    EXPECT_EQ(WarningsMentioning("SetBool(\"F\")"), 1);
    EXPECT_EQ(WarningsMentioning("NaN"), 1);

    // A second animator on the same object, with no controller assigned. Two different calls on it
    // must share a single warning.
    Animator* bare = root->AddComponent<Animator>();
    bare->SetTrigger("T");
    bare->Play("A");
    Step();
    EXPECT_EQ(WarningsMentioning("without a controller"), 1);
    EXPECT_EQ(State(bare), "");
}

}  // namespace
