#include "engine/ui/UiTween.h"

#include <cmath>
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {

// A tween of one value of a component, read when the tween begins and eased towards `to`. The
// component is held by a checked reference: removed on its own, it ends the tween's effect quietly.
template <class C, class V, class Get, class Set>
TweenBuilder Of(C* target, V to, float duration, Get get, Set set) {
    if (!target) return TweenBuilder(0);
    Ref<C> ref(target);
    auto from = std::make_shared<V>();
    TweenBuilder b = Tween::Run(
        target->gameObject(), duration,
        [ref, from, get] {
            if (C* c = ref.get()) *from = get(*c);
        },
        [ref, from, to, set](float k) {
            if (C* c = ref.get()) set(*c, *from + (to - *from) * k);
        });
    b.SetUseRealTime(true);
    return b;
}

}  // namespace

TweenBuilder UiTween::AnchoredPosition(RectTransform* rt, Vector2 to, float duration) {
    return Of(
        rt, to, duration, [](RectTransform& r) { return r.anchoredPosition; },
        [](RectTransform& r, Vector2 v) { r.anchoredPosition = v; });
}

TweenBuilder UiTween::Size(RectTransform* rt, Vector2 to, float duration) {
    return Of(
        rt, to, duration, [](RectTransform& r) { return r.sizeDelta; },
        [](RectTransform& r, Vector2 v) { r.sizeDelta = v; });
}

TweenBuilder UiTween::Fill(Image* image, float to, float duration) {
    return Of(
        image, to, duration, [](Image& i) { return i.fillAmount; },
        [](Image& i, float v) { i.fillAmount = Mathf::Clamp01(v); });
}

TweenBuilder UiTween::Alpha(CanvasGroup* group, float to, float duration) {
    return Of(
        group, to, duration, [](CanvasGroup& g) { return g.alpha; },
        [](CanvasGroup& g, float v) { g.alpha = Mathf::Clamp01(v); });
}

TweenBuilder UiTween::Scale(RectTransform* rt, float to, float duration) {
    return Of(
        rt, to, duration, [](RectTransform& r) { return r.transform().localScale().x; },
        [](RectTransform& r, float v) {
            r.transform().setLocalScale({v, v, 1.0f});
        });
}

TweenBuilder UiTween::Flash(RectTransform* rt, float peak, float duration) {
    if (!rt) return TweenBuilder(0);
    Ref<RectTransform> ref(rt);
    TweenBuilder b = Tween::Run(rt->gameObject(), duration, nullptr, [ref, peak](float k) {
        // Up and back down in one go: a half sine from 1 to peak to 1.
        float s = 1.0f + (peak - 1.0f) * std::sin(Mathf::PI * Mathf::Clamp01(k));
        if (RectTransform* r = ref.get()) r->transform().setLocalScale({s, s, 1.0f});
    });
    b.SetUseRealTime(true);
    return b;
}

}  // namespace engine
