#pragma once
// Merges the static mesh renderers under a root (objects marked isStatic, active, with a mesh
// and a material) into one mesh per material, so a track piece of dozens of parts costs a few draw
// calls. The merged renderers are switched off and a child "Static Batch" object of the root draws
// their combined geometry; it goes when the root goes.
//
// Careful: the batch is a snapshot. Moving a merged object afterwards does not move its geometry,
// and a per-renderer material copy made later does not reach the batch (changes to the shared
// material do).

#include "engine/core/GameObject.h"

namespace engine {

class StaticBatching {
  public:
    // Returns the number of renderers merged. Merges nothing (and returns 0) while the render
    // system wants no draws: no one would see the batch.
    static int Combine(GameObject* root);
};

}  // namespace engine
