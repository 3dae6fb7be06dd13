#pragma once
// What a component implements to receive the pointer from the EventSystem. The event system picks
// the topmost raycast target under the pointer and hands the press to the nearest handler at or
// above it that takes presses, and a drag to the nearest one that takes drags; when these differ
// (a button inside a scrolling strip), starting a drag cancels the press.

#include "engine/core/Vector2.h"

namespace engine {

class GameObject;

struct PointerEventData {
    int pointerId = 0;
    Vector2 position;               // screen pixels from the bottom left
    Vector2 delta;                  // pixels moved since the last event
    Vector2 pressPosition;          // where the press began
    GameObject* hovered = nullptr;  // topmost raycast target under the pointer now
    bool dragging = false;
};

class PointerHandler {
  public:
    virtual ~PointerHandler() = default;

    virtual bool HandlesPress() const { return false; }
    virtual bool HandlesDrag() const { return false; }
    // False while locked (not interactable): the pointer still stops here but nothing happens.
    virtual bool AcceptsPointer() const { return true; }

    virtual void OnPointerDown(const PointerEventData&) {}
    // After a press: the pointer was released, or the press was taken over by a drag.
    virtual void OnPointerUp(const PointerEventData&) {}
    // Released over the pressed element without a drag taking over.
    virtual void OnPointerClick(const PointerEventData&) {}
    // A press landed on or inside a drag handler (a strip gliding on stops under the finger).
    virtual void OnInitializePotentialDrag(const PointerEventData&) {}
    virtual void OnBeginDrag(const PointerEventData&) {}
    virtual void OnDrag(const PointerEventData&) {}
    virtual void OnEndDrag(const PointerEventData&) {}
};

}  // namespace engine
