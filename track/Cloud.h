#pragma once
// A cloud beside the track. Its graphics sink below the horizon while far ahead and rise to the
// cloud's own height as the camera nears; a passed cloud removes itself.

#include <memory>
#include <vector>

#include "engine/core/Component.h"

namespace engine {
class Mesh;
class MeshFilter;
}  // namespace engine

class Cloud : public engine::Component {
  public:
    static constexpr float kSinkDepth = -300.0f;    // world units below the cloud when far ahead
    static constexpr float kNearDistance = 100.0f;  // world units: risen fully within this
    static constexpr float kFarDistance = 2000.0f;  // world units: sunk as far as the curve says

    engine::Ref<engine::MeshFilter> filter;                   // the cloud's graphics; moved up and down
    std::vector<std::shared_ptr<engine::Mesh>> randomMeshes;  // one is drawn at wake; may be empty

    // Places the graphics at the cloud's horizon height (as built without a track generator).
    void SetHeight();

    void Awake() override;
    void LateUpdate() override;
};
