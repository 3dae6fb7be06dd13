/*
 * Builds the state machines that move the interface: short keyframed clips on scale, position or
 * CanvasGroup alpha, played when a named trigger fires. The flash and the fade take no arguments,
 * so each is built on first use and shared from then on; the slide and the dim bake their argument
 * into the clips and build a new controller on every call. AddUiAnimator then ties a controller to
 * an object, which must carry the component its clips drive.
 */
#include "content/ui/ScreenAnimations.h"

#include "content/ui/detail/ScreenMotion.h"
#include "engine/anim/AnimationClip.h"
#include "engine/core/AnimationCurve.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace content::ui {

using engine::AnimationClip;
using engine::AnimationCurve;
using engine::AnimatorController;
using engine::Keyframe;
using engine::Prop;

namespace {

AnimationCurve Keys(std::initializer_list<Keyframe> keys) { return AnimationCurve(std::vector<Keyframe>(keys)); }

std::shared_ptr<AnimatorController> Build(const char* name) { return std::make_shared<AnimatorController>(name); }

}  // namespace

std::shared_ptr<const AnimatorController> ScreenController() { return detail::PopupMotion(); }

std::shared_ptr<const AnimatorController> FlashController() {
    static const auto controller = [] {
        auto flash = std::make_shared<AnimationClip>("Flash", 0.2f);
        flash->AddCurve("", {Prop::ScaleX, Prop::ScaleY}, Keys({{0, 1}, {0.08f, 1.15f}, {0.2f, 1}}));
        auto c = Build("Flash");
        c->AddTrigger("Flash");
        c->AddState("Idle");
        c->AddState("Flash", flash);
        c->AddAnyStateTransition("Flash").When("Flash");
        // Ends by exit time, so callers fire a single trigger and the counter settles in Idle by
        // itself.
        c->AddTransition("Flash", "Idle").ExitTime(1.0f);
        return c;
    }();
    return controller;
}

// The keys are absolute positions, so the object must rest at y 0. With 260, Hide runs from 0 to
// 260; Unhide starts at 260, overshoots to -15.6 at 0.2 s and settles at 0 by 0.3 s.
std::shared_ptr<const AnimatorController> SlideController(float offsetY) {
    auto hide = std::make_shared<AnimationClip>("Hide", 0.25f);
    hide->AddCurve<engine::RectTransform>("", "anchoredPosition.y", Keys({{0, 0}, {0.25f, offsetY}}));
    auto unhide = std::make_shared<AnimationClip>("Unhide", 0.3f);
    unhide->AddCurve<engine::RectTransform>("", "anchoredPosition.y",
                                            Keys({{0, offsetY}, {0.2f, -offsetY * 0.06f}, {0.3f, 0}}));
    auto c = Build("Slide");
    c->AddTrigger("Hide").AddTrigger("Unhide");
    c->AddState("Shown");
    c->AddState("Hide", hide);
    c->AddState("Unhide", unhide);
    // Nothing leads back to Shown: after a slide the machine moves on only by another trigger.
    c->AddAnyStateTransition("Hide").When("Hide");
    c->AddAnyStateTransition("Unhide").When("Unhide");
    return c;
}

std::shared_ptr<const AnimatorController> DimController(float alpha) {
    auto visible = std::make_shared<AnimationClip>("Visible", 0.25f);
    // `alpha` ends this clip and starts the Hidden one, so the two meet without a jump.
    visible->AddCurve<engine::CanvasGroup>("", "alpha", AnimationCurve::Linear(0, 0, 0.25f, alpha));
    auto hidden = std::make_shared<AnimationClip>("Hidden", 0.2f);
    hidden->AddCurve<engine::CanvasGroup>("", "alpha", AnimationCurve::Linear(0, alpha, 0.2f, 0));
    auto c = Build("Dim");
    c->AddTrigger("Unhide").AddTrigger("Hide");
    c->AddState("Hidden", hidden);
    c->AddState("Visible", visible);
    c->AddAnyStateTransition("Visible").When("Unhide");
    c->AddAnyStateTransition("Hidden").When("Hide");
    return c;
}

std::shared_ptr<const AnimatorController> FadeController() {
    static const auto controller = [] {
        auto toBlack = std::make_shared<AnimationClip>("FadeToBlack", 0.2f);
        toBlack->AddCurve<engine::CanvasGroup>("", "alpha", AnimationCurve::Linear(0, 0, 0.2f, 1));
        auto toGame = std::make_shared<AnimationClip>("FadeToGame", 0.4f);
        toGame->AddCurve<engine::CanvasGroup>("", "alpha", AnimationCurve::Linear(0, 1, 0.4f, 0));
        auto c = Build("Fade");
        c->AddTrigger("FadeToBlack").AddTrigger("FadeToGame");
        // Clear has no clip, so the starting alpha comes from whoever builds the object. Nothing
        // leaves FadeToBlack by time: the screen stays black until FadeToGame fires.
        c->AddState("Clear");
        c->AddState("FadeToBlack", toBlack);
        c->AddState("FadeToGame", toGame);
        c->AddAnyStateTransition("FadeToBlack").When("FadeToBlack");
        c->AddAnyStateTransition("FadeToGame").When("FadeToGame");
        return c;
    }();
    return controller;
}

engine::Animator* AddUiAnimator(engine::GameObject* go, std::shared_ptr<const AnimatorController> controller) {
    return detail::AddUiAnimator(go, std::move(controller));
}

}  // namespace content::ui
