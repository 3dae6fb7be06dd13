/*
 * Names three layers and builds GameLogic's probe masks from the same constants.
 */
#include "content/Layers.h"

#include "core/GameLogic.h"
#include "engine/physics/LayerMask.h"

namespace content {

void ApplyLayers(GameLogic& logic) {
    using engine::LayerMask;
    LayerMask::SetLayerName(kWaterLayer, "Water");
    LayerMask::SetLayerName(kTrackLayer, "Track");
    LayerMask::SetLayerName(kBoatLayer, "Boat");
    logic.waterLayer = LayerMask::LayerBit(kWaterLayer);
    // The boat layer is left out, so other hulls don't count as solid here.
    logic.solidLayers = LayerMask::LayerBit(kWaterLayer) | LayerMask::LayerBit(kTrackLayer);
}

}  // namespace content
