#include "boats/TouchControls.h"

#include "engine/input/Input.h"

bool TouchControls::IsPointerBlocked() {
    if (!elementsUnder) return false;
    return elementsUnder(engine::Input::mousePosition()) > 0;
}
