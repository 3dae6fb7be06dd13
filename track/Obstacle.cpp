#include "track/Obstacle.h"

#include <algorithm>
#include <string>

#include "core/The.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "track/GenerateTrack.h"
#include "track/TrackScript.h"
#include "util/Names.h"

using namespace engine;

Obstacle::MeshSlot Obstacle::MeshSlotForName(std::string_view objectName) {
    const std::string lower = Brindle::Names::ToLower(objectName);
    // Order matters: the first match wins. The spellings are those of the authored object names.
    static constexpr std::pair<std::string_view, MeshSlot> kNames[] = {
        {"big bouy 2", MeshSlot::barrel},
        {"big buoy 1", MeshSlot::bigBouy},
        {"candy buoy", MeshSlot::pole},
        {"net trap", MeshSlot::net},
        {"small bouy 1", MeshSlot::smallTriangleBouy},
        {"small bouy 2", MeshSlot::smallRoundBouy},
    };
    for (const auto& [part, slot] : kNames)
        if (lower.find(part) != std::string::npos) return slot;
    return MeshSlot::none;
}

std::shared_ptr<Mesh> Obstacle::GetMesh() const {
    const GameObject* obj = createdObject.get();
    const GenerateTrack* gen = The::generateTrack.get();
    const levelData* level = gen ? gen->currentlevel.get() : nullptr;
    if (!obj || !level) return nullptr;
    switch (MeshSlotForName(obj->name)) {
        case MeshSlot::barrel:
            return level->barrel;
        case MeshSlot::bigBouy:
            return level->bigBouy;
        case MeshSlot::pole:
            return level->pole;
        case MeshSlot::net:
            return level->net;
        case MeshSlot::smallTriangleBouy:
            return level->smallTriangleBouy;
        case MeshSlot::smallRoundBouy:
            return level->smallRoundBouy;
        case MeshSlot::none:
            break;
    }
    return nullptr;
}

void Obstacle::Awake() {
    // A template may carry a preview of its object; the real one is made here. Detached first so
    // nothing below finds the old copy before it is gone at the end of the frame.
    std::vector<Transform*> old = transform().children();
    for (Transform* child : old) {
        child->gameObject()->SetActive(false);
        child->SetParent(nullptr, true);
        Object::Destroy(child->gameObject());
    }

    if (createdObject) return;
    GameObject* copy = obstacleObject ? obstacleObject->Instantiate(gameObject()) : nullptr;
    if (!copy) {
        Log::Warning("Counldnt find obstacle object");
        return;
    }
    createdObject = copy;
    copy->transform().setLocalPosition(Vector3::zero());

    // Floating things bob out of step with their neighbours.
    if (auto* anim = copy->GetComponentInChildren<Animator>(true); anim && anim->controller())
        anim->Play("Bob", -1, Random::value());

    auto* filter = copy->GetComponentInChildren<MeshFilter>(true);
    auto* rend = copy->GetComponentInChildren<MeshRenderer>(true);
    if (!filter || !rend) {
        Log::Warning("Counldnt find obstacle object");
        return;
    }
    if (std::shared_ptr<Mesh> mesh = GetMesh()) filter->setSharedMesh(std::move(mesh));
    const GenerateTrack* gen = The::generateTrack.get();
    if (gen && gen->currentlevel && gen->currentlevel->obstacleMaterial)
        rend->setSharedMaterial(gen->currentlevel->obstacleMaterial);
}

void Obstacle::Start() {
    Rigidbody* rb = GetComponentInChildren<Rigidbody>(true);
    body = (rb && !rb->isKinematic()) ? rb : nullptr;
    if (!body) return;
    auto* track = gameObject()->GetComponentInParent<TrackScript>();
    parentTrack = track;
    // A loose body drifts on ahead; its piece must stay until the camera has passed it too.
    if (track) track->AddEndPoint(rb->gameObject());
}
