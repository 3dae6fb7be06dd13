#include "camera/CoinAddEffect.h"

#include "camera/WorldToCanvasRect.h"

void CoinAddEffect::FixedUpdate() {
    if (!worldToCanvasRect || !playerBoat) return;
    engine::Transform* boat = playerBoat();
    if (!boat) return;
    worldToCanvasRect->followType = WorldToCanvasRect::FollowType::Vector3;
    worldToCanvasRect->vectorTarget = boat->position();
}
