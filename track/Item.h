#pragma once
// Something on the track the player's boat picks up by passing close to it: a coin, a fuel can or a
// mystery box. The base handles the pick-up by distance, the collect effect, the two-level mesh
// detail and the removal of items the camera has left behind.

#include <memory>
#include <optional>

#include "boats/ShipSkin.h"  // DetailMode
#include "engine/core/Component.h"
#include "engine/core/ObjectTemplate.h"
#include "engine/core/Vector3.h"

namespace engine {
class Mesh;
class MeshFilter;
}  // namespace engine

class Item : public engine::Component {
  public:
    // Items this far ahead of the camera (world units along z) show their low-detail mesh.
    static constexpr float kLowDetailDistance = 32.0f;

    float radius = 1.0f;                // pick-up distance from the player's boat, world units
    engine::TemplatePtr collectEffect;  // a GameEffect template made where the item was taken
    // The effect takes this object's position and rotation; the item's own when none.
    engine::Ref<engine::GameObject> graphicsHolder;
    engine::Ref<engine::MeshFilter> filter;  // its shared mesh is switched by detail
    std::shared_ptr<engine::Mesh> lowDetailMesh;
    std::shared_ptr<engine::Mesh> highDetailMesh;
    bool distanceCollecting = false;  // flying to the boat; the distance test leaves it alone
    DetailMode detailMode = DetailMode::High;

    // Makes the collect effect and removes the item. Kinds add their reward first.
    virtual void Collect();
    // Only when the filter and both meshes are set and the mode changes.
    void SwitchDetailMode(DetailMode targetMode);

    void FixedUpdate() override;

    // Where the player's boat is, none without one.
    static std::optional<engine::Vector3> PlayerPosition();
    // Where the camera the track is measured against is (the main camera, as the track generator
    // measures it), none without one: nothing is removed against a made-up position.
    static std::optional<engine::Vector3> CameraPosition();

    // True once the item has been taken or is going; a second Collect must not pay twice.
    bool Gone() const;
};
