#pragma once
// A sheet of content the player drags inside a viewport, sideways (horizontal), up and down
// (vertical) or both. Released, it keeps gliding and slows down (inertia); pulled past an end it
// stretches with growing resistance and springs back (elastic). With snap set it comes to rest with
// one of the content's children lined up in the viewport (a carousel of cards, a picker). Runs on
// unscaled time, so it scrolls while the game is paused.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class ScrollRect : public Component, public PointerHandler {
  public:
    enum class MovementType { Unrestricted, Elastic, Clamped };

    Ref<RectTransform> content;   // a child of the viewport, moved through its anchoredPosition
    Ref<RectTransform> viewport;  // none: this object's own RectTransform
    bool horizontal = true;
    bool vertical = false;
    MovementType movementType = MovementType::Elastic;
    float elasticity = 0.1f;  // seconds to spring back from past an end
    bool inertia = true;
    float decelerationRate = 0.135f;  // 0..1: share of the speed left after one second
    UiEvent<Vector2> onValueChanged;  // the normalised position, after every move

    // Snapping onto the content's active children, along every axis that scrolls.
    bool snap = false;
    float snapAlign = 0.5f;    // 0 lines a child's left (top) edge up with the view's, 0.5 centres it
    float snapTime = 0.12f;    // seconds to settle onto a child
    float snapSpeed = 400.0f;  // canvas units per second: a glide slower than this settles
    UiEvent<int> onSnapped;    // the child's index among the active children, once at rest

    // 0 shows the content's left end, 1 its right end.
    float horizontalNormalizedPosition() const;
    void SetHorizontalNormalizedPosition(float t);
    // 0 shows the content's top, 1 its bottom (reading order).
    float verticalNormalizedPosition() const;
    void SetVerticalNormalizedPosition(float t);
    // Canvas units per second.
    Vector2 velocity() const { return velocity_; }
    void SetVelocity(Vector2 v) {
        velocity_ = v;
        snapping_ = false;
    }
    void StopMovement() { velocity_ = {}; }
    bool isDragging() const { return dragging_; }

    // The child nearest its snapping place now, or -1 without children.
    int nearestSnapIndex() const;
    // The child last settled onto, or -1.
    int snappedIndex() const { return snapped_; }
    // Glides (or jumps) to line the index-th active child up; out-of-range indices clamp.
    void SnapTo(int index, bool animate = true);

    bool HandlesDrag() const override { return true; }
    bool AcceptsPointer() const override;
    void OnInitializePotentialDrag(const PointerEventData&) override {
        velocity_ = {};
        snapping_ = false;
    }
    void OnBeginDrag(const PointerEventData& e) override;
    void OnDrag(const PointerEventData& e) override;
    void OnEndDrag(const PointerEventData&) override;
    void LateUpdate() override;

  private:
    RectTransform* view() const;
    bool Scrolls(int axis) const { return axis == 0 ? horizontal : vertical; }
    // Content's and viewport's extents along an axis, in the viewport's space.
    bool Extents(int axis, float& contentMin, float& contentMax, float& viewMin, float& viewMax) const;
    // How far the content, moved by d, would have to move back to sit inside the bounds.
    float Offset(int axis, float d) const;
    bool PointerInView(Vector2 screen, Vector2& local) const;
    void SetContent(int axis, float v);
    // The content position along the axis that lines up child `index`, kept inside the bounds.
    float SnapPosition(int axis, int index) const;
    int NearestSnap(int axis, float contentPos) const;
    void StepAxis(int axis, float dt);

    bool dragging_ = false;
    Vector2 velocity_;
    Vector2 pointerStart_;
    Vector2 contentStart_;
    Vector2 prev_;
    bool hasPrev_ = false;
    bool snapping_ = false;
    int snapTarget_ = -1, snapped_ = -1;
};

}  // namespace engine
