#pragma once
// Where input events come from: the SDL event queue in a window, a scripted timeline in tests.

#include <vector>

#include "engine/input/InputEvent.h"

namespace engine {

class InputSource {
  public:
    virtual ~InputSource() = default;
    // Appends everything that happened since the last call. Called once per frame, before Start.
    virtual void Poll(std::vector<InputEvent>& out) = 0;
};

}  // namespace engine
