/*
 * Turns a pointer position along a track into a value and lays out the fill and handle to match.
 * Presses and drags become a 0..1 fraction that SetValue maps to the range, cleans, stores and
 * draws before telling listeners.
 */
#include "engine/ui/Slider.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/ui/Canvas.h"

namespace engine {

float Slider::Clean(float v) const {
    float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    // NaN and infinities fall back to the lower limit, so they never reach the layout.
    if (!std::isfinite(v)) v = lo;
    v = Mathf::Clamp(v, lo, hi);
    if (wholeNumbers) v = std::round(v);
    return v;
}

void Slider::SetValue(float v) {
    float before = value_;
    SetValueWithoutNotify(v);
    if (value_ != before) onValueChanged.Invoke(value_);
}

void Slider::SetValueWithoutNotify(float v) {
    value_ = Clean(v);
    UpdateVisuals();
}

float Slider::normalizedValue() const {
    // Equal limits leave no range to divide by.
    if (Mathf::Approximately(minValue, maxValue)) return 0.0f;
    return Mathf::InverseLerp(minValue, maxValue, value_);
}

void Slider::OnPointerDown(const PointerEventData& e) {
    Selectable::OnPointerDown(e);
    SetFromPointer(e.position);
}

void Slider::OnDrag(const PointerEventData& e) {
    // Checked on each event, because the slider may be switched off mid-drag.
    if (IsInteractable()) SetFromPointer(e.position);
}

void Slider::SetFromPointer(Vector2 screen) {
    // The track is the parent the fill or handle moves in; without either, the slider's own rect.
    RectTransform* track = nullptr;
    if (handleRect) track = handleRect->parentRectTransform();
    if (!track && fillRect) track = fillRect->parentRectTransform();
    if (!track) track = GetComponent<RectTransform>();
    if (!track) return;
    Canvas* canvas = track->canvas();
    if (!canvas) return;
    Vector2 local = track->CanvasToLocal(canvas->ScreenToCanvas(screen));
    Rect r = track->rect();
    SetNormalizedValue(Mathf::InverseLerp(r.xMin(), r.xMax(), local.x));
}

void Slider::UpdateVisuals() {
    float t = normalizedValue();
    if (fillRect) {
        fillRect->anchorMin.x = 0.0f;
        // Anchors are fractions of the parent, so 3 in a range of 0..10 ends the fill at 0.3 of
        // the track.
        fillRect->anchorMax.x = t;
    }
    if (handleRect) {
        handleRect->anchorMin.x = t;
        handleRect->anchorMax.x = t;
    }
}

}  // namespace engine
