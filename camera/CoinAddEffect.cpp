/*
 * Re-aims the counter at the followed boat's current point on every physics step, so it keeps up
 * with a moving boat.
 */
#include "camera/CoinAddEffect.h"

#include "camera/GameCamera.h"
#include "camera/WorldToCanvasRect.h"
#include "core/The.h"

void CoinAddEffect::FixedUpdate() {
    if (!worldToCanvasRect) return;
    const GameCamera* camera = The::gameCamera.get();
    const CameraTarget* boat = camera ? camera->GetTarget() : nullptr;
    if (!boat) return;
    worldToCanvasRect->followType = WorldToCanvasRect::FollowType::Vector3;
    worldToCanvasRect->vectorTarget = boat->CameraFollowPoint();
}
