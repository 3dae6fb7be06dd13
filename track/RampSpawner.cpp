#include "track/RampSpawner.h"

#include "core/The.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "track/GenerateTrack.h"
#include "track/JumpRamp.h"

using namespace engine;

void RampSpawner::Awake() {
    GenerateTrack* gen = The::generateTrack.get();
    TemplatePtr ramp;
    switch (type) {
        case Type::Small:
            ramp = gen ? gen->smallRampPrefab : nullptr;
            break;
        case Type::Big:
            ramp = gen ? gen->bigRampPrefab : nullptr;
            break;
        case Type::Long:
            break;  // long ramps are built into their pieces
    }
    if (type != Type::Long && !ramp)
        Log::Warning("RampSpawner '", name(), "': no ", type == Type::Small ? "small" : "big",
                     " ramp template to place; the marker leaves nothing");

    Transform& marker = transform();
    if (ramp) {
        if (GameObject* copy = ramp->Instantiate(marker.position(), marker.rotation())) {
            if (auto* jr = copy->GetComponentInChildren<JumpRamp>(true)) jr->pushMultiplier *= power;
            // Inactive while it is rescaled and moved under the piece, so the ramp starts at its
            // final size (its push comes from its world bounds).
            copy->SetActive(false);
            copy->transform().setLocalScale(marker.localScale());
            copy->transform().SetParent(marker.parent(), true);
            copy->SetActive(true);
        }
    }
    Object::Destroy(gameObject());
}
