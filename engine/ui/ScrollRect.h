#pragma once
// A strip of content the player drags sideways inside a viewport. Released, it keeps gliding and
// slows down (inertia); pulled past an end it stretches with growing resistance and springs back
// (elastic). Runs on unscaled time, so it scrolls while the game is paused.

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
    MovementType movementType = MovementType::Elastic;
    float elasticity = 0.1f;  // seconds to spring back from past an end
    bool inertia = true;
    float decelerationRate = 0.135f;  // 0..1: share of the speed left after one second
    UiEvent<Vector2> onValueChanged;  // the normalised position, after every move

    // 0 shows the content's left end, 1 its right end.
    float horizontalNormalizedPosition() const;
    void SetHorizontalNormalizedPosition(float t);
    // Canvas units per second.
    Vector2 velocity() const { return velocity_; }
    void SetVelocity(Vector2 v) { velocity_ = v; }
    void StopMovement() { velocity_ = {}; }
    bool isDragging() const { return dragging_; }

    bool HandlesDrag() const override { return true; }
    bool AcceptsPointer() const override;
    void OnInitializePotentialDrag(const PointerEventData&) override { velocity_ = {}; }
    void OnBeginDrag(const PointerEventData& e) override;
    void OnDrag(const PointerEventData& e) override;
    void OnEndDrag(const PointerEventData&) override { dragging_ = false; }
    void LateUpdate() override;

  private:
    RectTransform* view() const;
    // Content's and viewport's horizontal extents in the viewport's space.
    bool Extents(float& contentMin, float& contentMax, float& viewMin, float& viewMax) const;
    // How far the content, moved by dx, would have to move back to sit inside the bounds.
    float Offset(float dx) const;
    bool PointerInView(Vector2 screen, Vector2& local) const;
    void SetContentX(float x);

    bool dragging_ = false;
    Vector2 velocity_;
    Vector2 pointerStart_;
    float contentStartX_ = 0.0f;
    float prevX_ = 0.0f;
    bool hasPrev_ = false;
};

}  // namespace engine
