/*
 * Reads the pointer afresh on each call; a set `elementsUnder` replaces the event system entirely.
 */
#include "boats/TouchControls.h"

#include "engine/input/Input.h"
#include "engine/ui/EventSystem.h"

bool TouchControls::IsPointerBlocked() {
    engine::Vector2 p = engine::Input::mousePosition();
    if (elementsUnder) return elementsUnder(p) > 0;
    return engine::EventSystem::AnyRaycastTargetUnder(p);
}
