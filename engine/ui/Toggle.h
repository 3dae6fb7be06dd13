#pragma once
// An on/off switch: each click flips it; `graphic` (a check mark) shows only while on.

#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class Toggle : public Selectable {
  public:
    Ref<Graphic> graphic;  // shown only while on
    UiEvent<bool> onValueChanged;

    bool isOn() const { return isOn_; }
    // Notifies listeners only when the value changes.
    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on);

    void OnPointerClick(const PointerEventData&) override { Flip(); }
    void OnSubmit() override { Flip(); }
    void Start() override { UpdateGraphic(); }

  private:
    void Flip() {
        if (IsInteractable()) SetIsOn(!isOn_);
    }
    void UpdateGraphic();
    bool isOn_ = false;
};

}  // namespace engine
