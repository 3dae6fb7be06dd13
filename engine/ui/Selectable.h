#pragma once
// Base of the widgets the player presses: whether it reacts, and the tint that shows its state on
// its target graphic (pressed, disabled). The tint multiplies the graphic's colour, so an animated
// colour survives state changes.

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerHandler.h"

namespace engine {

class Selectable : public Component, public PointerHandler {
  public:
    bool interactable = true;
    Ref<Graphic> targetGraphic;  // none: the first Graphic on this object
    Color normalColor = Color::white();
    Color pressedColor = Color(0.78f, 0.78f, 0.78f, 1.0f);
    Color disabledColor = Color(0.78f, 0.78f, 0.78f, 0.5f);

    // Own flag, enabled, and every canvas group above allowing interaction.
    bool IsInteractable() const;
    bool isPressed() const { return pressed_; }
    bool isSelected() const;

    // The submit key (Return, gamepad A) while this is selected.
    virtual void OnSubmit() {}

    bool HandlesPress() const override { return true; }
    bool AcceptsPointer() const override { return IsInteractable(); }
    void OnPointerDown(const PointerEventData&) override {
        pressed_ = true;
        ApplyTint();
    }
    void OnPointerUp(const PointerEventData&) override {
        pressed_ = false;
        ApplyTint();
    }

    void OnDisable() override;
    void Update() override { ApplyTint(); }

  protected:
    Graphic* tintTarget() const;
    void ApplyTint() const;

  private:
    bool pressed_ = false;
};

}  // namespace engine
