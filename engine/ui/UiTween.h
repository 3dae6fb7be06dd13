#pragma once
// Tweens of interface elements through their RectTransform (never the Transform's position, which
// the interface does not read), an image's fill, a group's alpha and an element's scale.
//
//   UiTween::AnchoredPosition(rt, {0, -40}, 0.3f).SetEase(Ease::OutBack);
//   UiTween::Fill(bar, 0.8f, 0.6f).SetEase(Ease::OutQuad);
//
// Each starts from the value it finds when it begins (after any delay), belongs to the element's
// object and ends silently when the object or the component goes. Interface motion runs in unscaled
// time: these tweens start with SetUseRealTime(true), so a screen keeps moving while the game is
// slowed to a standstill; SetUseRealTime(false) ties one to game time instead.

#include "engine/core/Vector2.h"
#include "engine/tween/Tween.h"

namespace engine {

class CanvasGroup;
class Image;
class RectTransform;

class UiTween {
  public:
    static TweenBuilder AnchoredPosition(RectTransform* rt, Vector2 to, float duration);
    // sizeDelta: the element's size for equal anchors.
    static TweenBuilder Size(RectTransform* rt, Vector2 to, float duration);
    static TweenBuilder Fill(Image* image, float to, float duration);
    static TweenBuilder Alpha(CanvasGroup* group, float to, float duration);
    // A uniform scale of the element's Transform, which its RectTransform scales about the pivot.
    static TweenBuilder Scale(RectTransform* rt, float to, float duration);
    // Up to `peak` times the size and back over `duration` (a counter that has just risen).
    static TweenBuilder Flash(RectTransform* rt, float peak = 1.15f, float duration = 0.2f);
};

}  // namespace engine
