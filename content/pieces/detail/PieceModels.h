#pragma once
// The ramp and obstacle-object templates the pieces place, built once and shared.

#include "engine/core/ObjectTemplate.h"

namespace content::pieces_detail {

engine::TemplatePtr SmallRamp();
engine::TemplatePtr BigRamp();

// Obstacle objects. Their names pick the level's mesh for them (Obstacle::MeshSlotForName), so they
// keep the authored spellings.
engine::TemplatePtr BigBuoy();     // "Big Buoy 1"
engine::TemplatePtr Barrel();      // "Big Bouy 2": a loose barrel that drifts when hit
engine::TemplatePtr CandyPole();   // "Candy Buoy"
engine::TemplatePtr NetTrap();     // "Net Trap": two floats with a net strung between
engine::TemplatePtr SmallCone();   // "Small Bouy 1"
engine::TemplatePtr SmallRound();  // "Small Bouy 2"

}  // namespace content::pieces_detail
