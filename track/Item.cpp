#include "track/Item.h"

#include "boats/PlayerControl.h"
#include "core/The.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshFilter.h"
#include "track/detail/ViewerZ.h"

using engine::Vector3;

std::optional<Vector3> Item::PlayerPosition() {
    if (PlayerControl* player = The::playerControl.get()) return player->transform().position();
    return std::nullopt;
}

std::optional<Vector3> Item::CameraPosition() {
    if (engine::Camera* cam = engine::Camera::main()) return cam->transform().position();
    return std::nullopt;
}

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

namespace {

// The player's position as every item reads it in one fixed step: within a frame, while no pose
// anywhere has changed since the item before read it, it is still what that item read.
struct PlayerSpot {
    uint64_t change = UINT64_MAX;
    int64_t frame = -1;
    const PlayerControl* player = nullptr;
    Vector3 at;
};

const PlayerSpot& CurrentPlayerSpot() {
    static PlayerSpot s;
    const PlayerControl* player = The::playerControl.get();
    if (s.change == engine::Transform::changeCount() && s.frame == engine::Time::frameCount() && s.player == player)
        return s;
    s.change = engine::Transform::changeCount();
    s.frame = engine::Time::frameCount();
    s.player = player;
    if (player) s.at = player->transform().position();
    return s;
}

}  // namespace

void Item::FixedUpdate() {
    const Vector3 here = transform().position();
    const PlayerSpot& player = CurrentPlayerSpot();
    if (!distanceCollecting && player.player && Vector3::Distance(here, player.at) < radius) {
        Collect();
        return;
    }
    const std::optional<float> camZ = scenery_detail::ViewerZ();
    if (!camZ) return;
    if (filter && lowDetailMesh && highDetailMesh)
        SwitchDetailMode(here.z > *camZ + kLowDetailDistance ? DetailMode::Low : DetailMode::High);
    if (here.z < *camZ) Destroy(gameObject());
}
