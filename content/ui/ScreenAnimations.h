#pragma once
// The interface's shared animation controllers: a screen's "Open"/"Close", a counter's "Flash",
// the slide of a bar ("Unhide"/"Hide"), the dim layer ("Unhide"/"Hide", states "Visible" and
// "Hidden") and the whole-screen fade ("FadeToBlack"/"FadeToGame"). Interface animators run in
// unscaled time, so screens keep moving while the race is slowed or frozen.

#include <memory>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/GameObject.h"

namespace content::ui {

// Open: alpha 0 -> 1 and scale 0.85 -> 1 with a small overshoot over 0.24 s; Close: alpha 1 -> 0
// and scale 1 -> 0.9 over 0.2 s. Binds the screen's own CanvasGroup and transform.
std::shared_ptr<const engine::AnimatorController> ScreenController();
// 1 -> 1.15 -> 1 in 0.2 s on "Flash".
std::shared_ptr<const engine::AnimatorController> FlashController();
// Slides the object by `offsetY` canvas units (up when positive) on "Hide", back on "Unhide".
std::shared_ptr<const engine::AnimatorController> SlideController(float offsetY);
// Alpha of the object's CanvasGroup: "Visible" at `alpha`, "Hidden" at 0 (and inactive image input).
std::shared_ptr<const engine::AnimatorController> DimController(float alpha);
// The black fade over everything: "FadeToBlack" to opaque in 0.2 s, "FadeToGame" back in 0.4 s.
std::shared_ptr<const engine::AnimatorController> FadeController();

// Adds an unscaled-time animator with `controller` to `go`.
engine::Animator* AddUiAnimator(engine::GameObject* go, std::shared_ptr<const engine::AnimatorController> controller);

}  // namespace content::ui
