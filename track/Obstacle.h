#pragma once
// A floating obstacle in a track piece. It builds its object from a template when created, gives it
// the level's mesh and material by the object's name, sets it bobbing out of step with its
// neighbours, and keeps its piece alive while a loose body of it drifts on ahead.

#include <memory>
#include <string_view>

#include "boats/TrackContact.h"
#include "engine/core/ObjectTemplate.h"

namespace engine {
class GameObject;
class Mesh;
class Rigidbody;
}  // namespace engine
class TrackScript;

class Obstacle : public ObstacleBase {
  public:
    // `dir` (from ObstacleBase): the side a boat that hits it is shoved to.
    engine::TemplatePtr obstacleObject;

    void Awake() override;
    void Start() override;

    // The current level's mesh for the created object, chosen by its name; null when the name
    // matches none of the known kinds (the object then keeps its own mesh) or no level is set.
    std::shared_ptr<engine::Mesh> GetMesh() const;
    // Which of the level's obstacle meshes an object of this name takes, first match in this order:
    // "big bouy 2" barrel, "big buoy 1" bigBouy, "candy buoy" pole, "net trap" net, "small bouy 1"
    // smallTriangleBouy, "small bouy 2" smallRoundBouy (case-insensitive); none otherwise.
    enum class MeshSlot : int { none = -1, barrel, bigBouy, pole, net, smallTriangleBouy, smallRoundBouy };
    static MeshSlot MeshSlotForName(std::string_view objectName);

    engine::GameObject* created() const { return createdObject.get(); }
    engine::Rigidbody* drifting() const { return body.get(); }

  private:
    engine::Ref<engine::GameObject> createdObject;
    engine::Ref<engine::Rigidbody> body;
    engine::Ref<TrackScript> parentTrack;
};
