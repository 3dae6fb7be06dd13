/*
 * Defines the animator controllers for popups, hints, the cup and the steering line, and attaches
 * animators to objects. Each motion function builds its controller on the first call, keeps it in
 * a local static and returns that same object afterwards, so its users share one definition.
 * Curves name their target by path: an empty path is the animated object, a name is a child. Alpha
 * curves need a canvas group on that object; GivePopupMotion adds one, while callers of
 * AddUiAnimator must add it themselves.
 */
#include "content/ui/detail/ScreenMotion.h"

#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/AnimationCurve.h"
#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "ui/UiStyle.h"

namespace content::detail {

using engine::AnimationClip;
using engine::AnimationCurve;
using engine::AnimatorController;
using engine::Keyframe;
using engine::Prop;

namespace {

// One curve drives both axes, so scaling keeps an element's proportions.
const std::initializer_list<Prop> kScale = {Prop::ScaleX, Prop::ScaleY};

std::shared_ptr<AnimationClip> Clip(const char* name, float length, bool loop = false) {
    return std::make_shared<AnimationClip>(name, length, loop);
}

}  // namespace

const std::shared_ptr<const AnimatorController>& PopupMotion() {
    static const std::shared_ptr<const AnimatorController> c = [] {
        auto open = Clip("Open", ui::kOpenDuration);
        // Alpha is full at 70% of the duration and the scale peaks at 65%. Over 0.24 s that is
        // 0.168 s and 0.156 s, so the overshoot settles while the popup is almost or fully opaque.
        open->AddCurve<engine::CanvasGroup>("", "alpha", AnimationCurve::Linear(0, 0, ui::kOpenDuration * 0.7f, 1))
            .AddCurve("", kScale,
                      AnimationCurve({{0, 0.85f}, {ui::kOpenDuration * 0.65f, 1.04f}, {ui::kOpenDuration, 1.0f}}));
        auto close = Clip("Close", ui::kCloseDuration);
        close->AddCurve<engine::CanvasGroup>("", "alpha", AnimationCurve::Linear(0, 1, ui::kCloseDuration, 0))
            .AddCurve("", kScale, AnimationCurve::EaseInOut(0, 1.0f, ui::kCloseDuration, 0.9f));
        auto ctrl = std::make_shared<AnimatorController>("Popup");
        ctrl->AddTrigger("Open").AddTrigger("Close").AddBool("FirstPlace");
        ctrl->AddState("Idle");
        ctrl->AddState("Open", open);
        ctrl->AddState("Close", close);
        // Any-state transitions let "Close" cut in while the popup is still opening, and "Open"
        // while it is closing.
        ctrl->AddAnyStateTransition("Open").When("Open");
        ctrl->AddAnyStateTransition("Close").When("Close");
        return ctrl;
    }();
    return c;
}

// Does not look for an existing animator, so call it once per object.
engine::Animator* AddUiAnimator(engine::GameObject* go, std::shared_ptr<const AnimatorController> controller) {
    auto* a = go->AddComponent<engine::Animator>(std::move(controller));
    a->updateMode = engine::AnimatorUpdateMode::UnscaledTime;
    return a;
}

// The two parts are checked separately: a screen with its own animator still gets a canvas group,
// and a repeated call adds nothing.
void GivePopupMotion(engine::GameObject* screen) {
    if (!screen->GetComponent<engine::CanvasGroup>()) screen->AddComponent<engine::CanvasGroup>();
    if (!screen->GetComponent<engine::Animator>()) AddUiAnimator(screen, PopupMotion());
}

const std::shared_ptr<const AnimatorController>& HintMotion() {
    static const std::shared_ptr<const AnimatorController> c = [] {
        auto pulse = Clip("Pulse", 0.9f, true);
        // Shrinks to 0.86 in 0.3 s and grows back over the next 0.6 s. The first and last keys are
        // equal, so the loop has no jump.
        pulse->AddCurve("", kScale, AnimationCurve({{0, 1.0f}, {0.3f, 0.86f}, {0.9f, 1.0f}}))
            .AddCurve<engine::CanvasGroup>("", "alpha", AnimationCurve::Linear(0, 1, 0.9f, 1));
        auto hide = Clip("Disabled", 0.2f);
        // The fade ends at 0.18 s and the object stays active until after 0.19 s, so it is already
        // invisible when it is switched off at 0.2 s.
        hide->AddCurve<engine::CanvasGroup>("", "alpha", AnimationCurve::Linear(0, 1, 0.18f, 0))
            .AddCurve("", Prop::Active, AnimationCurve({{0, 1}, {0.19f, 1}, {0.2f, 0}}));
        auto ctrl = std::make_shared<AnimatorController>("Hint");
        ctrl->AddTrigger("Disable");
        ctrl->AddState("Pulse", pulse);
        ctrl->AddState("Disabled", hide);
        ctrl->AddAnyStateTransition("Disabled").When("Disable");
        return ctrl;
    }();
    return c;
}

const std::shared_ptr<const AnimatorController>& CupMotion() {
    static const std::shared_ptr<const AnimatorController> c = [] {
        auto pour = Clip("Pour", 0.5f, true);
        pour->AddCurve("", Prop::RotationZ, AnimationCurve({{0, -28}, {0.25f, -36}, {0.5f, -28}}));
        auto settle = Clip("Settle", 0.3f);
        // Starts from -28, the angle at which the pouring loop begins and ends.
        settle->AddCurve("", Prop::RotationZ, AnimationCurve::EaseInOut(0, -28, 0.3f, 0));
        auto ctrl = std::make_shared<AnimatorController>("Cup");
        ctrl->AddTrigger("Pour").AddTrigger("StopPouring");
        ctrl->AddState("Idle");
        ctrl->AddState("Pour", pour);
        ctrl->AddState("Settle", settle);
        ctrl->AddAnyStateTransition("Pour").When("Pour");
        ctrl->AddAnyStateTransition("Settle").When("StopPouring");
        return ctrl;
    }();
    return c;
}

const std::shared_ptr<const AnimatorController>& LineMotion() {
    static const std::shared_ptr<const AnimatorController> c = [] {
        // Makes the looping clip for one side. With `left` true, "Left" is active, "Right" is
        // inactive, and the left arrow's curve goes from 0 to -30 and back. Setting both arrows in
        // both clips lets the line switch sides directly.
        auto side = [](const char* name, bool left) {
            auto clip = Clip(name, 0.6f, true);
            // A constant 1 brings the line back after the hidden state has taken alpha to 0.
            clip->AddCurve<engine::CanvasGroup>("", "alpha", AnimationCurve::Linear(0, 1, 0.6f, 1))
                .AddCurve("Left", Prop::Active, AnimationCurve::Constant(0, 0.6f, left ? 1.0f : 0.0f))
                .AddCurve("Right", Prop::Active, AnimationCurve::Constant(0, 0.6f, left ? 0.0f : 1.0f))
                .AddCurve(left ? "Left" : "Right", Prop::PositionX,
                          AnimationCurve({{0, 0}, {0.3f, left ? -30.0f : 30.0f}, {0.6f, 0}}));
            return clip;
        };
        auto hidden = Clip("Hidden", 0.2f);
        hidden->AddCurve<engine::CanvasGroup>("", "alpha", AnimationCurve::Linear(0, 1, 0.2f, 0));
        auto ctrl = std::make_shared<AnimatorController>("Line");
        ctrl->AddBool("Visible").AddTrigger("Left").AddTrigger("Right");
        ctrl->AddState("Hidden", hidden);
        ctrl->AddState("Left", side("Left", true));
        ctrl->AddState("Right", side("Right", false));
        // A side trigger needs "Visible" as well, so set the bool before or together with it. With
        // "Visible" on, "Left" leaves the hidden state and a later "Right" switches straight over;
        // a second "Left" in a row has no transition. Clearing "Visible" hides the line from
        // either side.
        ctrl->AddTransition("Hidden", "Left").When("Left").When("Visible");
        ctrl->AddTransition("Hidden", "Right").When("Right").When("Visible");
        ctrl->AddTransition("Left", "Right").When("Right").When("Visible");
        ctrl->AddTransition("Right", "Left").When("Left").When("Visible");
        ctrl->AddTransition("Left", "Hidden").WhenNot("Visible");
        ctrl->AddTransition("Right", "Hidden").WhenNot("Visible");
        return ctrl;
    }();
    return c;
}

}  // namespace content::detail
