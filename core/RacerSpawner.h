#pragma once
// What the run core reads of the racer spawner (RacingControl, in boats/, derives from this). Racers
// that are planned but not yet placed on the track count as ahead of every boat in the scene.

#include "engine/core/Component.h"

class RacerSpawner : public engine::Component {
  public:
    int racerCount = 0;     // racers in this race, the player included
    int racersSpawned = 0;  // of those, how many are in the scene so far
};
