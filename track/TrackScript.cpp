/*
 * Runs one track piece from template to removal. MakeTrackPiece wraps a build function in a
 * template whose copies get their settings through Apply before their parts are built. Start lists
 * the piece's water with the generator, batches meshes and swaps in the level's water material;
 * LateUpdate then measures the far end and either destroys the piece once the camera is well past
 * it or lets WaveStep raise the water. OnDestroy uses the list kept by Start to take the piece's
 * water back out.
 */
#include "track/TrackScript.h"

#include <algorithm>

#include "boats/PlayerControl.h"
#include "core/GameLogic.h"
#include "core/The.h"
#include "core/Var.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Mathf.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/MeshCollider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/StaticBatching.h"
#include "track/GenerateTrack.h"
#include "track/MysteryBox.h"

using engine::Vector3;

namespace {

// A collider scaled to zero height has no volume for the physics world; a sliver keeps it a surface.
constexpr float kMinColliderHeight = 0.001f;
// Range ahead of the player over which a wave rises, world units.
constexpr float kWaveRiseRange = 50.0f;

}  // namespace

void TrackScript::Apply(const TrackScriptData& data) {
    Type = data.Type;
    buffersNeeded = data.buffersNeeded;
    isWater = data.isWater;
    raiseWave = data.raiseWave;
    lowerWave = data.lowerWave;
    batchMeshes = data.batchMeshes;
}

void TrackScript::Awake() {
    if (!endPoint)
        engine::Log::Warning("TrackScript \"", name(),
                             "\": no endPoint; the piece is measured from its origin");
}

void TrackScript::Start() {
    if (isWater) {
        if (auto* gen = dynamic_cast<GenerateTrack*>(TrackLook::current.get())) {
            // Without game logic the mask is 0, and then only meshCollider passes the test below.
            const int waterMask = The::gameLogic ? The::gameLogic->waterLayer : 0;
            for (engine::Collider* c : gameObject()->GetComponentsInChildren<engine::Collider>(true)) {
                const bool onWaterLayer =
                    waterMask != 0 && (waterMask & engine::LayerMask::LayerBit(c->gameObject()->layer));
                if (!onWaterLayer && c != meshCollider.get()) continue;
                gen->waterPieces.emplace_back(c);
                // The generator's list is shared between pieces, so this second list tells
                // OnDestroy which entries belong to this one.
                registeredWater.emplace_back(c);
            }
        }
    }
    if (batchMeshes) engine::StaticBatching::Combine(gameObject());
    if (rend && Type != pieceType::Finishline) {
        if (auto* gen = dynamic_cast<GenerateTrack*>(TrackLook::current.get()))
            if (gen->currentlevel && gen->currentlevel->waterMaterial)
                rend->setSharedMaterial(gen->currentlevel->waterMaterial);
    }
    endZ = endPoint ? endPoint->position().z : transform().position().z;
    PlaceMysteryBox();
}

void TrackScript::PlaceMysteryBox() {
    MysteryBox::PlaceOnPiece(mysteryBoxes, gameObject()->name);
}

void TrackScript::AddEndPoint(engine::GameObject* obj) {
    if (obj) endPoints.emplace_back(obj);
}

void TrackScript::UpdateEndZ() {
    endZ = endPoint ? endPoint->position().z : transform().position().z;
    // Recomputed each frame because drifting bodies move; a body that has been destroyed reads as
    // empty and no longer holds the piece.
    for (const engine::Ref<engine::GameObject>& p : endPoints)
        if (p) endZ = std::max(endZ, p->transform().position().z);
}

void TrackScript::LateUpdate() {
    UpdateEndZ();
    // With endZ at 100 and destroyDist at 40, the piece goes once the camera is beyond 140. Until
    // the tutorial is completed, passed pieces stay.
    if (GenerateTrack::CameraPosition().z > endZ + destroyDist && Var::tutorialCompleted) {
        engine::Object::Destroy(gameObject());
        return;
    }
    if (raiseWave && rend && meshCollider && waveHeight < 1.0f) WaveStep();
}

void TrackScript::WaveStep() {
    PlayerControl* player = The::playerControl.get();
    if (!player) return;
    const float pieceZ = transform().position().z;
    const float playerZ = player->transform().position().z;
    if (std::abs(pieceZ - playerZ) < kWaveRiseRange) {
        // 0 at 50 units ahead of the player, 1 at the player: a piece 20 units ahead gives 0.6.
        float t = engine::Mathf::InverseLerp(playerZ + kWaveRiseRange, playerZ, pieceZ);
        // During the tutorial the wave eases towards t: from 0.2 towards 0.6 with a 0.02 s frame
        // it gains 0.4 * 0.1, reaching 0.24.
        if (!Var::tutorialCompleted) t = engine::Mathf::Lerp(waveHeight, t, engine::Time::deltaTime() * 5.0f);
        // The height keeps its highest value, so the wave does not sink again when the player
        // moves past.
        if (t > waveHeight) waveHeight = t;
    }
    // Comes after the rise, so a lowered piece still hands a flat height to the material and
    // collider below.
    if (lowerWave) waveHeight = 0.0f;
    if (engine::Material* m = rend->material()) m->SetFloat("_Height", waveHeight);
    // Setting the same scale again would still count as a move: physics would place the collider
    // anew every frame and find its pairs again, while the wave waits below the player's range.
    const engine::Vector3 scale{1.0f, std::max(waveHeight, kMinColliderHeight), 1.0f};
    engine::Transform& t = meshCollider->transform();
    if (t.localScale() != scale) t.setLocalScale(scale);
}

void TrackScript::OnDestroy() {
    auto* gen = dynamic_cast<GenerateTrack*>(TrackLook::current.get());
    if (!gen || registeredWater.empty()) return;
    auto& list = gen->waterPieces;
    list.erase(std::remove_if(list.begin(), list.end(),
                              [&](const engine::Ref<engine::Collider>& c) {
                                  // Entries whose collider is already gone are dropped as well.
                                  if (!c) return true;
                                  for (const auto& mine : registeredWater)
                                      if (mine == c) return true;
                                  return false;
                              }),
               list.end());
}

TrackPiecePtr MakeTrackPiece(std::string name, TrackScriptData data,
                             std::function<void(TrackScript& piece)> build) {
    // Copied before name is moved from, since each later copy of the template needs it for its
    // root.
    const std::string rootName = name;
    return std::make_shared<TrackPieceTemplate>(
        std::move(name), std::move(data), [rootName, build = std::move(build)](const TrackScriptData& d) {
            engine::GameObject* root = engine::GameObject::Create(rootName);
            auto* piece = root->AddComponent<TrackScript>();
            piece->Apply(d);
            if (build) build(*piece);
            if (!piece->endPoint) {
                engine::GameObject* end = engine::GameObject::Create("endPoint", root);
                end->transform().setLocalPosition({0, 0, Var::tileLength});
                piece->endPoint = &end->transform();
            }
            return root;
        });
}
