#include "track/Cloud.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Mathf.h"
#include "engine/core/Random.h"
#include "engine/render/MeshFilter.h"
#include "track/GenerateTrack.h"
#include "track/detail/ViewerZ.h"

engine::Vector3 Cloud::HorizonPosition(const engine::AnimationCurve& appearCurve, float cloudZ,
                                       float cameraZ) {
    float t = engine::Mathf::InverseLerp(kNearDistance, kFarDistance, std::fabs(cloudZ - cameraZ));
    return {0.0f, engine::Mathf::Lerp(0.0f, kSinkDepth, appearCurve.Evaluate(t)), 0.0f};
}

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
    std::optional<float> camZ = scenery_detail::ViewerZ();
    // Without the generator's curve or a camera there is no horizon to sink below.
    if (!generator || !camZ) return;
    filter->transform().setLocalPosition(
        HorizonPosition(generator->objectAppearCurve, transform().position().z, *camZ));
}

void Cloud::LateUpdate() {
    SetHeight();
    std::optional<float> camZ = scenery_detail::ViewerZ();
    if (camZ && transform().position().z < *camZ) engine::Object::Destroy(gameObject());
}
