#pragma once
// A pressable widget: onClick fires when a press is released over it, or on submit while selected.
// Sliding off before releasing, or dragging a scroll strip it sits in, cancels the click.

#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class Button : public Selectable {
  public:
    UiEvent<> onClick;

    void OnPointerClick(const PointerEventData&) override { Press(); }
    void OnSubmit() override { Press(); }

  private:
    void Press() {
        if (IsInteractable()) onClick.Invoke();
    }
};

}  // namespace engine
