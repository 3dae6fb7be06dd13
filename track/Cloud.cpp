#include "track/Cloud.h"

#include "core/The.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/render/MeshFilter.h"
#include "track/GenerateTrack.h"
#include "track/detail/ViewerZ.h"

void Cloud::Awake() {
    if (!filter) {
        engine::Log::Warning("Cloud ", name(), ": no mesh filter, the cloud stays as built");
        return;
    }
    SetHeight();
    if (!randomMeshes.empty()) {
        int pick = engine::Random::Range(0, static_cast<int>(randomMeshes.size()));
        if (randomMeshes[pick]) filter->setSharedMesh(randomMeshes[pick]);
    }
}

void Cloud::SetHeight() {
    if (!filter) return;
    GenerateTrack* generator = The::generateTrack.get();
    // Without the generator there is no horizon curve: the cloud keeps its built height.
    if (!generator) return;
    const engine::Vector3 at =
        generator->GetHorizonAppearPosition(transform().position(), kSinkDepth, kNearDistance, kFarDistance);
    // Beyond the far distance and inside the near one the height stands still; writing it again would
    // only mark the cloud's model as moved.
    engine::Transform& model = filter->transform();
    if (model.localPosition() != at) model.setLocalPosition(at);
}

void Cloud::LateUpdate() {
    SetHeight();
    std::optional<float> camZ = scenery_detail::ViewerZ();
    if (camZ && transform().position().z < *camZ) engine::Object::Destroy(gameObject());
}
