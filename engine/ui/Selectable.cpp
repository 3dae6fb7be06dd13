/*
 * Works out whether a pressable widget reacts, and recolours its graphic to match, with disabled
 * taking precedence over pressed.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"

namespace engine {

bool Selectable::IsInteractable() const {
    return interactable && isActiveAndEnabled() && CanvasGroup::EffectiveInteractable(gameObject());
}

bool Selectable::isSelected() const {
    EventSystem* es = EventSystem::current();
    return es && es->currentSelectedGameObject() == gameObject();
}

Graphic* Selectable::tintTarget() const {
    return targetGraphic ? targetGraphic.get() : GetComponent<Graphic>();
}

void Selectable::ApplyTint() const {
    Graphic* g = tintTarget();
    if (!g) return;
    g->tint = !IsInteractable() ? disabledColor : pressed_ ? pressedColor : normalColor;
}

// Forgets the press, so a widget disabled while held does not come back looking pressed.
void Selectable::OnDisable() {
    pressed_ = false;
    Graphic* g = tintTarget();
    if (g) g->tint = disabledColor;
}

}  // namespace engine
