// Clips on an object tree: built-in transform and active channels, animatable components, missing
// and destroyed targets, and events at their crossings.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Quaternion.h"
#include "tests/engine/anim/AnimTestSupport.h"

using namespace engine;
using anim_test::Fader;

namespace {

class Clips : public anim_test::AnimTest {
  protected:
    // One looping or one-shot state playing `clip`.
    Animator* PlayAlone(std::shared_ptr<AnimationClip> clip) {
        auto ctrl = std::make_shared<AnimatorController>("single");
        ctrl->AddState("Only", std::move(clip));
        return AddAnimator(ctrl);
    }
};

TEST_F(Clips, LengthComesFromKeysAndEventsUnlessGiven) {
    AnimationClip byKeys("k");
    byKeys.AddCurve("", Prop::ScaleX, AnimationCurve::Linear(0, 0, 0.3f, 1)).AddEvent(0.5f, "End");
    EXPECT_FLOAT_EQ(byKeys.length(), 0.5f);
    byKeys.SetLength(2.0f);
    EXPECT_FLOAT_EQ(byKeys.length(), 2.0f);
    EXPECT_FLOAT_EQ(AnimationClip("empty").length(), 0.0f);
}

TEST_F(Clips, BadAuthoringIsLoggedAndLeftOut) {
    AnimationClip clip("bad");
    clip.AddCurve("", Prop::Custom, AnimationCurve::Linear(0, 0, 1, 1))  // a custom channel needs a name
        .AddEvent(-0.5f, "Early")
        .AddEvent(0.2f, "")
        .AddEvent(std::nanf(""), "Never")
        .AddEvent(0.7f, "Late")
        .AddEvent(0.1f, "Soon");
    EXPECT_TRUE(clip.bindings().empty());
    ASSERT_EQ(clip.events().size(), 2u);
    EXPECT_EQ(clip.events()[0].name, "Soon");  // kept in time order
    EXPECT_EQ(clip.events()[1].name, "Late");
    EXPECT_EQ(WarningsMentioning("AnimationClip 'bad'"), 4);
    clip.SetLength(std::numeric_limits<float>::infinity());
    EXPECT_FLOAT_EQ(clip.length(), 0.7f);
}

TEST_F(Clips, CurvesDriveTransformChannelsAndActivityDownThePath) {
    icon->transform().setLocalPosition({5, 6, 7});
    icon->SetActive(false);
    auto clip = std::make_shared<AnimationClip>("open", 1.0f);
    clip->AddCurve("", Prop::PositionX, AnimationCurve::Linear(0, 0, 1, 4))
        .AddCurve("Panel", {Prop::ScaleX, Prop::ScaleY}, AnimationCurve::Linear(0, 0, 1, 2))
        .AddCurve("Panel/Icon", Prop::PositionY, AnimationCurve::Linear(0, 0, 1, -1))
        .AddCurve("Panel/Icon", Prop::RotationZ, AnimationCurve::Linear(0, 0, 1, 90))
        .AddCurve("Panel/Icon", Prop::Active, AnimationCurve({{0, 0, 0, 0}, {0.5f, 1, 0, 0}}));
    PlayAlone(clip);
    Step(1, 0.25f);  // t = 0
    EXPECT_FALSE(icon->activeSelf());
    Step(1, 0.25f);  // t = 0.25
    EXPECT_FLOAT_EQ(root->transform().localPosition().x, 1.0f);
    EXPECT_FLOAT_EQ(panel->transform().localScale().x, 0.5f);
    EXPECT_FLOAT_EQ(panel->transform().localScale().y, 0.5f);
    EXPECT_FLOAT_EQ(panel->transform().localScale().z, 1.0f);  // not animated: left alone
    EXPECT_FLOAT_EQ(icon->transform().localPosition().y, -0.25f);
    EXPECT_FLOAT_EQ(icon->transform().localPosition().x, 5.0f);
    EXPECT_FLOAT_EQ(icon->transform().localPosition().z, 7.0f);
    EXPECT_FALSE(icon->activeSelf());  // curve at 0.25 is below a half
    Step(3, 0.25f);                    // t = 1 (held at the end)
    EXPECT_TRUE(icon->activeSelf());
    EXPECT_LT(Quaternion::Angle(icon->transform().localRotation(), Quaternion::Euler(0, 0, 90)), 0.01f);
    Step(2, 0.25f);
    EXPECT_FLOAT_EQ(root->transform().localPosition().x, 4.0f);
}

TEST_F(Clips, AnEulerAxisAnimatedPastNinetyDegreesNeitherFlipsNorDisturbsTheOthers) {
    // Past 90 degrees about x, a rotation reads back as another set of angles ((170, 30, 0) as
    // (10, 210, 180)); rebuilding each frame from that readout would flip the panel.
    panel->transform().setLocalEulerAngles({0, 30, 0});
    auto clip = std::make_shared<AnimationClip>("flip", 1.0f);
    clip->AddCurve("Panel", Prop::RotationX, AnimationCurve::Linear(0, 0, 1, 180));
    PlayAlone(clip);
    for (int frame = 0; frame <= 4; ++frame) {
        Step(1, 0.25f);
        float x = 180.0f * 0.25f * static_cast<float>(frame);
        EXPECT_LT(Quaternion::Angle(panel->transform().localRotation(), Quaternion::Euler(x, 30, 0)), 0.05f)
            << "frame " << frame;
    }
}

TEST_F(Clips, AnimatableComponentsReceiveTheirPropertiesAndBadOnesAreSkippedOnce) {
    auto* fader = panel->AddComponent<Fader>();
    auto* stubborn = icon->AddComponent<anim_test::Stubborn>();
    auto clip = std::make_shared<AnimationClip>("fade", 1.0f, true);
    clip->AddCurve<Fader>("Panel", "alpha", AnimationCurve::Linear(0, 0, 1, 1))
        .AddCurve("Panel", "color.a", AnimationCurve::Linear(0, 1, 1, 0))     // any animatable that knows it
        .AddCurve<Fader>("Panel", "glow", AnimationCurve::Constant(0, 1, 3))  // Fader refuses it
        .AddCurve<Fader>("Panel/Icon", "alpha", AnimationCurve::Constant(0, 1, 3))  // no Fader there
        .AddCurve<anim_test::Stubborn>("Panel/Icon", "broken", AnimationCurve::Constant(0, 1, 3));
    (void)stubborn;
    PlayAlone(clip);
    Step(1, 0.25f);
    Step(2, 0.25f);
    EXPECT_FLOAT_EQ(fader->alpha, 0.5f);
    EXPECT_FLOAT_EQ(fader->colorA, 0.5f);
    int writesBefore = fader->writes;
    Step(4, 0.25f);
    EXPECT_FLOAT_EQ(fader->alpha, 0.5f);             // one loop later
    EXPECT_EQ(fader->writes - writesBefore, 4 * 2);  // the refused property is no longer sent
    EXPECT_EQ(WarningsMentioning("'glow'"), 1);
    EXPECT_EQ(WarningsMentioning("'broken'"), 1);
    EXPECT_EQ(WarningsMentioning("Fader on 'Panel/Icon'"), 1);
}

TEST_F(Clips, MissingAndDestroyedTargetsAreSkippedAndARebuiltChildIsPickedUp) {
    auto clip = std::make_shared<AnimationClip>("grow", 1.0f, true);
    clip->AddCurve("", Prop::PositionX, AnimationCurve::Linear(0, 0, 1, 1))
        .AddCurve("Panel", Prop::ScaleX, AnimationCurve::Constant(0, 1, 3))
        .AddCurve("Ghost", Prop::ScaleX, AnimationCurve::Constant(0, 1, 3));
    Animator* a = PlayAlone(clip);
    Step(1, 0.25f);
    EXPECT_FLOAT_EQ(panel->transform().localScale().x, 3.0f);
    EXPECT_EQ(WarningsMentioning("'Ghost'"), 1);

    Object::Destroy(panel);
    Step(1, 0.25f);  // destroyed this frame: still written harmlessly or skipped, never dangling
    Step(3, 0.25f);  // gone
    EXPECT_FLOAT_EQ(root->transform().localPosition().x, 0.0f);  // the rest of the clip still plays
    EXPECT_EQ(WarningsMentioning("'Ghost'"), 1);

    GameObject* again = GameObject::Create("Panel", root);
    a->Play("Only", 0, 0.0f);
    Step(1, 0.25f);
    EXPECT_FLOAT_EQ(again->transform().localScale().x, 3.0f);
    EXPECT_EQ(WarningsMentioning("'Panel'"), 0);
}

// Counts of each event after each frame of a 1 s looping clip with events at 0, 0.5 and 1.
TEST_F(Clips, EventsFireOncePerCrossingIncludingStartWrapAndZeroLengthFrames) {
    auto clip = std::make_shared<AnimationClip>("loop", 1.0f, true);
    clip->AddEvent(0.0f, "Start").AddEvent(0.5f, "Half", 7).AddEvent(1.0f, "End");
    Animator* a = PlayAlone(clip);
    int start = 0, half = 0, end = 0, lastInt = -1;
    a->AddEventListener("Start", [&](const AnimationEvent&) { ++start; });
    a->AddEventListener("Half", [&](const AnimationEvent& e) {
        ++half;
        lastInt = e.intParameter;
        EXPECT_EQ(e.animator, a);
        ASSERT_NE(e.stateName, nullptr);
        EXPECT_EQ(*e.stateName, "Only");
    });
    a->AddEventListener("End", [&](const AnimationEvent&) { ++end; });
    struct Frame {
        float dt;
        int start, half, end;
    } frames[] = {
        {0.25f, 1, 0, 0},                    // enters at 0: the event at 0 fires, the clock has not moved yet
        {0.0f, 1, 0, 0},                     // a zero-length frame fires nothing again
        {0.25f, 1, 0, 0},                    // 0.25
        {0.25f, 1, 1, 0},                    // 0.5
        {0.0f, 1, 1, 0},  {0.25f, 1, 1, 0},  // 0.75
        {0.25f, 2, 1, 1},                    // 1.0: the end of one pass and the start of the next
        {0.0f, 2, 1, 1},  {0.3f, 2, 1, 1},   // 1.3
        {0.3f, 2, 2, 1},                     // 1.6
        {2.0f, 4, 4, 3},                     // 3.6 in one go: 2, 2.5, 3, 3.5 crossed
    };
    // Evaluated directly: the frame loop caps a frame at the maximum delta time.
    int i = 0;
    for (const Frame& f : frames) {
        a->Evaluate(f.dt);
        EXPECT_EQ(start, f.start) << "frame " << i;
        EXPECT_EQ(half, f.half) << "frame " << i;
        EXPECT_EQ(end, f.end) << "frame " << i;
        ++i;
    }
    EXPECT_EQ(lastInt, 7);
}

TEST_F(Clips, AFloodOfLoopEventsIsCappedKeepingTheEarliestInOrder) {
    auto clip = std::make_shared<AnimationClip>("buzz", 0.01f, true);
    clip->AddEvent(0.005f, "B").AddEvent(0.0f, "A");
    Animator* a = PlayAlone(clip);
    std::string order;
    for (const char* name : {"A", "B"})
        a->AddEventListener(name, [&order](const AnimationEvent& e) { order += e.name; });
    a->Evaluate(0.0f);
    order.clear();
    a->Evaluate(10.0f);  // a thousand passes in one step
    ASSERT_EQ(order.size(), 64u);
    EXPECT_EQ(order.substr(0, 6), "BABABA");  // 0.005 comes before 0.01 in playback order
    EXPECT_EQ(WarningsMentioning("loops faster"), 1);
}

TEST_F(Clips, EventsOfAOneShotClipFireOnceAndAtAStartTimeGivenToPlay) {
    auto clip = std::make_shared<AnimationClip>("shot", 1.0f);
    clip->AddEvent(0.5f, "Mid").AddEvent(1.0f, "Done");
    Animator* a = PlayAlone(clip);
    std::vector<std::string> seen;
    a->AddEventListener("Mid", [&](const AnimationEvent& e) { seen.push_back(e.name); });
    a->AddEventListener("Done", [&](const AnimationEvent& e) { seen.push_back(e.name); });
    Step(10, 0.25f);
    EXPECT_EQ(seen, (std::vector<std::string>{"Mid", "Done"}));
    seen.clear();
    a->Play("Only", 0, 0.5f);  // starting exactly on an event fires it
    Step(1, 0.25f);
    EXPECT_EQ(seen, (std::vector<std::string>{"Mid"}));
    Step(4, 0.25f);
    EXPECT_EQ(seen, (std::vector<std::string>{"Mid", "Done"}));
}

TEST_F(Clips, EventListenersGoWithTheirOwnerAndHandlersMayChangeTheAnimator) {
    auto clip = std::make_shared<AnimationClip>("tick", 1.0f, true);
    clip->AddEvent(0.5f, "Tick").AddEvent(0.5f, "Nobody");
    auto ctrl = std::make_shared<AnimatorController>("c");
    ctrl->AddState("Ticking", clip);
    ctrl->AddState("Done");
    Animator* a = AddAnimator(ctrl);
    struct Hooks : Component {};
    auto* owner = root->AddComponent<Hooks>();
    int owned = 0, free = 0;
    a->AddEventListener(owner, "Tick", [&](const AnimationEvent&) { ++owned; });
    a->AddEventListener("Tick", [&](const AnimationEvent& e) {
        ++free;
        if (free == 2) e.animator->Play("Done");  // takes effect in the next evaluation
    });
    Step(1, 0.25f);
    Step(2, 0.25f);
    EXPECT_EQ(owned, 1);
    Object::Destroy(owner);
    Step(4, 0.25f);
    EXPECT_EQ(owned, 1);
    EXPECT_EQ(free, 2);
    EXPECT_EQ(a->GetCurrentStateInfo().name, "Done");
    EXPECT_EQ(WarningsMentioning("'Nobody'"), 1);
}

TEST_F(Clips, AHandlerDestroyingTheAnimatedObjectEndsPlaybackCleanly) {
    auto clip = std::make_shared<AnimationClip>("pop", 1.0f, true);
    clip->AddCurve("Panel", Prop::ScaleX, AnimationCurve::Linear(0, 0, 1, 1)).AddEvent(0.25f, "Pop");
    Animator* a = PlayAlone(clip);
    int pops = 0;
    a->AddEventListener("Pop", [&](const AnimationEvent& e) {
        ++pops;
        Object::Destroy(e.animator->gameObject());
    });
    Step(5, 0.25f);
    EXPECT_EQ(pops, 1);
    EXPECT_EQ(Engine::Get().FindObjectOfType<Animator>(true), nullptr);
}

// A clip that has ended is sampled once and its last frame reused; it must still be written every
// frame over what game code set, skip a target that went, and pick up a rebound one.
TEST_F(Clips, AnEndedClipKeepsWritingItsLastFrameOverChangesAndFollowsItsTargets) {
    auto* fader = panel->AddComponent<Fader>();
    auto clip = std::make_shared<AnimationClip>("open", 0.5f, false);
    clip->AddCurve("", Prop::PositionX, AnimationCurve::Linear(0, 0, 0.5f, 2))
        .AddCurve<Fader>("Panel", "alpha", AnimationCurve::Linear(0, 0, 0.5f, 1))
        .AddCurve("Panel/Icon", Prop::ScaleX, AnimationCurve::Constant(0, 0.5f, 3));
    Animator* a = PlayAlone(clip);
    Step(4, 0.25f);  // ended two frames ago
    EXPECT_FLOAT_EQ(root->transform().localPosition().x, 2.0f);
    EXPECT_FLOAT_EQ(fader->alpha, 1.0f);

    for (int frame = 0; frame < 3; ++frame) {
        root->transform().setLocalPosition({7, 0, 0});
        fader->alpha = 0.2f;
        icon->transform().setLocalScale({5, 5, 5});
        int writes = fader->writes;
        Step(1, 0.25f);
        EXPECT_FLOAT_EQ(root->transform().localPosition().x, 2.0f) << frame;
        EXPECT_FLOAT_EQ(fader->alpha, 1.0f) << frame;
        EXPECT_EQ(fader->writes - writes, 1) << frame;
        EXPECT_FLOAT_EQ(icon->transform().localScale().x, 3.0f) << frame;
    }

    Object::Destroy(icon);
    Step(2, 0.25f);
    root->transform().setLocalPosition({7, 0, 0});
    Step(1, 0.25f);
    EXPECT_FLOAT_EQ(root->transform().localPosition().x, 2.0f);  // the rest still holds

    GameObject* again = GameObject::Create("Icon", panel);
    a->Rebind();
    Step(1, 0.25f);
    EXPECT_FLOAT_EQ(again->transform().localScale().x, 3.0f);
    Step(1, 0.25f);
    again->transform().setLocalScale({1, 1, 1});
    Step(1, 0.25f);
    EXPECT_FLOAT_EQ(again->transform().localScale().x, 3.0f);
    EXPECT_EQ(WarningsMentioning("'Panel/Icon'"), 0);
}

// Two states whose clips end at the same time: leaving one for the other at its end must show the
// other's values, though the clip time stands where it stood.
TEST_F(Clips, AStateEnteredAtTheSameClipTimeIsSampledAfresh) {
    auto ctrl = std::make_shared<AnimatorController>("pair");
    ctrl->AddTrigger("Go").AddTrigger("Back");
    ctrl->AddState("A", anim_test::Marker("a", 1.0f, 0.5f));
    ctrl->AddState("B", anim_test::Marker("b", 2.0f, 0.5f));
    ctrl->AddAnyStateTransition("B").When("Go").Offset(1.0f);
    ctrl->AddAnyStateTransition("A").When("Back").Offset(1.0f);
    Animator* a = AddAnimator(ctrl);
    Step(4, 0.25f);
    EXPECT_FLOAT_EQ(root->transform().localPosition().x, 1.0f);
    for (int round = 0; round < 2; ++round) {
        a->SetTrigger("Go");
        Step(1, 0.25f);
        EXPECT_EQ(State(a), "B");
        EXPECT_FLOAT_EQ(root->transform().localPosition().x, 2.0f) << round;
        Step(2, 0.25f);
        a->SetTrigger("Back");
        Step(1, 0.25f);
        EXPECT_FLOAT_EQ(root->transform().localPosition().x, 1.0f) << round;
        Step(2, 0.25f);
    }
}

}  // namespace
