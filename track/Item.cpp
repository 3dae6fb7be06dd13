/*
 * Runs one item's life in fixed steps: a boat strictly within the radius takes it, otherwise its
 * distance ahead of the camera picks the mesh, and falling behind the camera removes it. Pick-up
 * is tested first and ends the step. It goes through the virtual Collect, so a kind's reward runs,
 * whereas removal behind the camera destroys the object directly, with neither effect nor reward.
 */
#include "track/Item.h"

#include "boats/PlayerControl.h"
#include "core/The.h"
#include "engine/core/Log.h"
#include "engine/render/MeshFilter.h"
#include "track/detail/ViewerZ.h"

using engine::Vector3;

// Every item asks each step: the answer is read once while no pose has changed within the frame.
std::optional<Vector3> Item::PlayerPosition() {
    static scenery_detail::PoseMemo memo;
    const PlayerControl* player = The::playerControl.get();
    return memo.Get(player, [player]() -> std::optional<Vector3> {
        if (player) return player->transform().position();
        return std::nullopt;
    });
}

std::optional<Vector3> Item::CameraPosition() {
    return scenery_detail::ViewerPosition();
}

// Collect destroys the game object rather than this component, so both are asked.
bool Item::Gone() const {
    return isDestroying() || gameObject()->isDestroying();
}

void Item::Collect() {
    if (Gone()) return;
    if (collectEffect) {
        const engine::Transform& at = graphicsHolder ? graphicsHolder->transform() : transform();
        collectEffect->Instantiate(at.position(), at.rotation());
    }
    Destroy(gameObject());
}

void Item::SwitchDetailMode(DetailMode targetMode) {
    engine::MeshFilter* f = filter.get();
    if (!f || !lowDetailMesh || !highDetailMesh || targetMode == detailMode) return;
    detailMode = targetMode;
    f->setSharedMesh(targetMode == DetailMode::High ? highDetailMesh : lowDetailMesh);
}

void Item::FixedUpdate() {
    const Vector3 here = transform().position();
    const std::optional<Vector3> player = PlayerPosition();
    if (!distanceCollecting && player && Vector3::Distance(here, *player) < radius) {
        Collect();
        return;
    }
    const std::optional<Vector3> cam = CameraPosition();
    if (!cam) return;
    // Strictly beyond the limit: with the camera at z 100, an item at 132 is still High and one at
    // 133 is Low.
    if (filter && lowDetailMesh && highDetailMesh)
        SwitchDetailMode(here.z > cam->z + kLowDetailDistance ? DetailMode::Low : DetailMode::High);
    if (here.z < cam->z) Destroy(gameObject());
}
