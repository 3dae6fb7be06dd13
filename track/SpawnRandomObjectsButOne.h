#pragma once
// Variety within one piece template: all listed objects are shown but one, drawn at random when the
// piece starts (one gap in a row of obstacles, one missing coin line).

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
}

class SpawnRandomObjectsButOne : public engine::Component {
  public:
    std::vector<engine::Ref<engine::GameObject>> prefabList;
    void Start() override;
};
