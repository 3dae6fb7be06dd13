#pragma once
// A progress bar: a dark track with a coloured fill that grows from the left. A new value animates
// (ease-out, unscaled time) instead of jumping, as players expect of progress.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/tween/Tween.h"

namespace engine {

class Image;

class FillBar : public Component {
  public:
    Ref<Image> fill;        // its fillAmount shows the value
    float duration = 0.6f;  // seconds to reach a new value

    // 0..1; the value the bar is heading to.
    float value() const { return value_; }
    // What the bar shows this frame.
    float shownValue() const;
    // Clamped to 0..1; animate false sets it at once (a screen's first look).
    void SetValue(float v, bool animate = true);

  private:
    float value_ = 0.0f;
    TweenId tween_ = 0;
};

}  // namespace engine
