#include "track/Item.h"

#include "boats/PlayerControl.h"
#include "core/The.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshFilter.h"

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

void Item::FixedUpdate() {
    const Vector3 here = transform().position();
    if (!distanceCollecting) {
        const std::optional<Vector3> player = PlayerPosition();
        if (player && Vector3::Distance(here, *player) < radius) {
            Collect();
            return;
        }
    }
    const std::optional<Vector3> cam = CameraPosition();
    if (!cam) return;
    if (filter && lowDetailMesh && highDetailMesh)
        SwitchDetailMode(here.z > cam->z + kLowDetailDistance ? DetailMode::Low : DetailMode::High);
    if (here.z < cam->z) Destroy(gameObject());
}
