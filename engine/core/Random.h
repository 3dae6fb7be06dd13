#pragma once
// The one random source of the game. Float ranges include both ends; integer ranges include the
// lower bound and exclude the upper one. Seed it and a whole run replays the same.

#include <cstdint>

#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"

namespace engine {

class Random {
  public:
    static void InitState(uint64_t seed);
    static uint64_t seed() { return seed_; }

    static float value();                    // [0, 1], both ends reachable
    static float Range(float lo, float hi);  // [lo, hi]
    static int Range(int lo, int hi);        // [lo, hi); lo when hi <= lo
    static Vector3 insideUnitSphere();
    static Vector3 onUnitSphere();
    static Vector2 insideUnitCircle();
    static uint32_t NextUInt();
    // Maps a raw 32-bit draw onto [0, 1]: 0 gives 0 and 0xffffffff gives 1.
    static float ToUnitFloat(uint32_t bits) { return static_cast<float>(bits >> 8) / 16777215.0f; }

  private:
    static uint64_t seed_;
    static uint64_t state_;
    static uint64_t inc_;
};

}  // namespace engine
