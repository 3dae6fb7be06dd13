#pragma once
// Whether the player's finger is on the interface rather than on the water. The boats take input
// only when nothing of the interface lies under the pointer, so pressing a button never also
// throttles or steers the boat.
//
// The interface's event system answers, unless `elementsUnder` is set (tests script the interface
// through it).

#include <cstddef>
#include <functional>

#include "engine/core/Vector2.h"

class TouchControls {
  public:
    TouchControls() = delete;

    // Number of interface elements under a screen point (pixels from the bottom left); empty: ask
    // engine::EventSystem.
    static inline std::function<std::size_t(engine::Vector2 screenPoint)> elementsUnder;

    // True when at least one interface element lies under the current pointer position.
    static bool IsPointerBlocked();
};
