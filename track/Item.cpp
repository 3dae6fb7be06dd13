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
    // Runs for every item each step: reads the player and camera directly rather than through
    // the optional-returning helpers, whose copies through memory cost more than the test itself.
    const Vector3 here = transform().position();
    if (!distanceCollecting) {
        if (PlayerControl* player = The::playerControl.get();
            player && Vector3::Distance(here, player->transform().position()) < radius) {
            Collect();
            return;
        }
    }
    const engine::Camera* cam = engine::Camera::main();
    if (!cam) return;
    const float camZ = cam->transform().position().z;
    if (filter && lowDetailMesh && highDetailMesh)
        SwitchDetailMode(here.z > camZ + kLowDetailDistance ? DetailMode::Low : DetailMode::High);
    if (here.z < camZ) Destroy(gameObject());
}
