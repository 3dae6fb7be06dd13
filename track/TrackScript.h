#pragma once
// The root of every track and environment piece. The generator lays copies of piece templates end to
// end; each copy registers its water with the boats while it lives, takes the level's water material,
// raises its wave as the player nears, shows at most one mystery box per run and removes itself once
// the camera has passed it.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "boats/TrackContact.h"
#include "engine/core/ObjectTemplate.h"

namespace engine {
class GameObject;
class MeshCollider;
class MeshRenderer;
class Transform;
}  // namespace engine
class MysteryBox;
struct TrackScriptData;

class TrackScript : public TrackPieceBase {
  public:
    enum class pieceType : int { Jump = 0, Obstacle = 1, Finishline = 2 };

    // isWater (inherited): the piece's water colliders are listed for the boats while it lives.
    pieceType Type = pieceType::Jump;                // drives the alternation of random pieces
    engine::Transform* endPoint = nullptr;           // where the next piece starts; inside this piece
    int buffersNeeded = 0;                           // flat pieces the generator lays after this one
    bool raiseWave = false;                          // the water rises into a wave as the player nears
    engine::Ref<engine::MeshRenderer> rend;          // the water surface
    engine::Ref<engine::MeshCollider> meshCollider;  // the water collider, scaled with the wave
    bool batchMeshes = true;  // merge the piece's static meshes into draw batches at start
    bool lowerWave = false;   // the wave stays flat whatever raiseWave says
    std::vector<engine::Ref<MysteryBox>> mysteryBoxes;  // candidate box spots, all hidden at start

    void Awake() override;
    void Start() override;
    void LateUpdate() override;
    void OnDestroy() override;

    // Keeps the piece alive while `obj` (a drifting obstacle body) is still ahead of the camera.
    void AddEndPoint(engine::GameObject* obj);

    // Copies a template's settings onto this piece.
    void Apply(const TrackScriptData& data);

    float waveHeightNow() const { return waveHeight; }
    float endZNow() const { return endZ; }

  private:
    void UpdateEndZ();
    void WaveStep();
    void PlaceMysteryBox();

    float destroyDist = 40.0f;  // world units behind the camera before the piece goes
    float waveHeight = 0.0f;    // 0 (flat) .. 1 (full wave); only ever rises
    float endZ = 0.0f;          // furthest world z of the piece and its drifting bodies
    std::vector<engine::Ref<engine::GameObject>> endPoints;
    std::vector<engine::Ref<engine::Collider>> registeredWater;
};

// What the generator reads of a piece template without building it.
struct TrackScriptData {
    TrackScript::pieceType Type = TrackScript::pieceType::Jump;
    int buffersNeeded = 0;
    bool isWater = false;
    bool raiseWave = false;
    bool lowerWave = false;
    bool batchMeshes = true;
};

using TrackPieceTemplate = engine::TemplateOf<TrackScriptData>;
using TrackPiecePtr = std::shared_ptr<const TrackPieceTemplate>;

// A piece template named `name`: each copy is a root object of that name carrying a TrackScript set
// from `data`; `build` then adds the piece's parts under it and sets endPoint, rend, meshCollider and
// mysteryBoxes. A piece left without an endPoint gets one at its origin + (0, 0, Var::tileLength).
TrackPiecePtr MakeTrackPiece(std::string name, TrackScriptData data,
                             std::function<void(TrackScript& piece)> build);
