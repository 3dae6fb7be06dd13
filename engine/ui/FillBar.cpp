/*
 * Keeps the target value apart from the image's fill amount, which a tween moves towards it.
 */
#include "engine/ui/FillBar.h"

#include "engine/core/Mathf.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiTween.h"

namespace engine {

float FillBar::shownValue() const {
    Image* f = fill.get();
    return f ? f->fillAmount : value_;
}

void FillBar::SetValue(float v, bool animate) {
    value_ = Mathf::Clamp01(v);
    // Cancelled before the fill is written, or the old tween would go on pulling it to its former
    // target.
    Tween::Cancel(tween_);
    tween_ = 0;
    Image* f = fill.get();
    if (!f) return;
    if (!animate || duration <= 0.0f) {
        f->fillAmount = value_;
        return;
    }
    tween_ = UiTween::Fill(f, value_, duration).SetEase(Ease::OutCubic).id();
}

}  // namespace engine
