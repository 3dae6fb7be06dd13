#pragma once
// Clips everything below it to its own rectangle (a scrolling strip's window). Clipping is exact for
// unrotated elements; a rotated element inside a mask is kept whole if it overlaps it at all.

#include "engine/core/Component.h"

namespace engine {

class RectMask final : public Component {};

}  // namespace engine
