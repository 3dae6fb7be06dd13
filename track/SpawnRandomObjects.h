#pragma once
// Variety within one piece template: of the listed objects, at most one is shown, drawn at random
// when the piece starts.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
}

class SpawnRandomObjects : public engine::Component {
  public:
    std::vector<engine::Ref<engine::GameObject>> prefabList;
    // Draws before giving up when the drawn entries are gone.
    static constexpr int kMaxDraws = 10;
    void Start() override;
};
