#pragma once
// Scene-wide look: fog and ambient light. The game tweens these with the level's colours.

#include "engine/core/Color.h"

namespace engine {

class RenderSettings {
  public:
    static bool fog;
    static Color fogColor;
    // Linear fog: clear up to fogStartDistance, fully fogColor from fogEndDistance (world units,
    // measured from the camera).
    static float fogStartDistance;
    static float fogEndDistance;
    static Color ambientLight;  // added to every lit surface
    static void Reset();
};

}  // namespace engine
