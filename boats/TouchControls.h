#pragma once
// Whether the player's finger is on the interface rather than on the water. The boats take input
// only when nothing of the interface lies under the pointer, so pressing a button never also
// throttles or steers the boat.
//
// The interface's event system lives above the boats, so it tells us how to ask it: the screens set
// `elementsUnder` when they start (for instance to the size of engine::EventSystem::RaycastAll).
// Until then no element is ever under the pointer.

#include <cstddef>
#include <functional>

#include "engine/core/Vector2.h"

class TouchControls {
  public:
    TouchControls() = delete;

    // Number of interface elements under a screen point (pixels from the bottom left).
    static inline std::function<std::size_t(engine::Vector2 screenPoint)> elementsUnder;

    // True when at least one interface element lies under the current pointer position.
    static bool IsPointerBlocked();
};
