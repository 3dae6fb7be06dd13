/*
 * Drives scenery through three states by camera distance: hidden, rising, and up for good once
 * detailsRisen is set. The end check comes first, so finished scenery is still removed when the
 * camera passes it.
 */
#include "track/TrackSegment.h"

#include "core/The.h"
#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "track/GenerateTrack.h"

using namespace engine;

namespace {
float CameraZ() {
    const Camera* cam = Camera::main();
    return cam ? cam->transform().position().z : 0.0f;
}
}  // namespace

void TrackSegment::LateUpdate() {
    const float c = CameraZ();
    if (endPoint && endPoint->position().z < c) {
        Object::Destroy(gameObject());
        return;
    }
    if (!startPoint || !detailHolder || detailsRisen) return;

    const float s = startPoint->position().z;
    GameObject* holder = detailHolder->gameObject();
    if (c <= s - farDistance) {
        if (holder->activeSelf()) holder->SetActive(false);
        return;
    }
    // Runs from 1 when far to 0 when near. With startPoint at z 500, a camera at 355 gives 0.5,
    // which without a generator puts the holder at -3.5; at 390 the rise is complete.
    const float t = Mathf::Clamp01(Mathf::InverseLerp(s - nearDistance, s - farDistance, c));
    // Without a generator the scenery rises linearly rather than not at all.
    const GenerateTrack* gen = The::generateTrack.get();
    const float d = gen ? gen->objectAppearCurve.Evaluate(t) : t;
    detailHolder->setLocalPosition({0.0f, 0.0f, d * detailMinHeight});
    if (!holder->activeSelf()) holder->SetActive(true);

    if (t <= 0.0f) {
        detailsRisen = true;
        for (MeshRenderer* r : gameObject()->GetComponentsInChildren<MeshRenderer>())
            if (r->enabled()) r->gameObject()->isStatic = true;
    }
}
