#pragma once
// Motions shared by the end-of-run layouts: a popup's open and close, a hint's pulse, an icon's
// wobble. All run on unscaled time, so they move while the game is slowed or frozen.

#include <memory>

namespace engine {
class Animator;
class AnimatorController;
class GameObject;
}  // namespace engine

namespace content::detail {

// "Open": alpha 0 -> 1 and scale 0.85 -> 1 with a small overshoot over 0.24 s; "Close": alpha to 0 and
// scale to 0.9 over 0.2 s. Also carries the bool "FirstPlace" the results set.
const std::shared_ptr<const engine::AnimatorController>& PopupMotion();
// Gives the screen its popup motion unless the scene already gave it an animator.
void GivePopupMotion(engine::GameObject* screen);
// An unscaled animator with `controller` on `go`.
engine::Animator* AddUiAnimator(engine::GameObject* go, std::shared_ptr<const engine::AnimatorController> controller);

// A hint that pulses while shown and hides on "Disable" (it fades out, then deactivates its object).
const std::shared_ptr<const engine::AnimatorController>& HintMotion();
// The trophy cup: "Pour" tips it and keeps it rocking, "StopPouring" sets it upright again.
const std::shared_ptr<const engine::AnimatorController>& CupMotion();
// The steering line: bool "Visible" fades it in and out; "Left" and "Right" show the arrow of
// that side (children "Left" and "Right").
const std::shared_ptr<const engine::AnimatorController>& LineMotion();

}  // namespace content::detail
