/*
 * Compares the viewer's z with the dock's each frame, and keeps the dock while there is no camera.
 */
#include "track/WaterDock.h"

#include "track/detail/ViewerZ.h"

void WaterDock::LateUpdate() {
    std::optional<float> camZ = scenery_detail::ViewerZ();
    if (!camZ) return;
    if (*camZ > transform().position().z + kPassMargin) engine::Object::Destroy(gameObject());
}
