#pragma once
// The racer spawner: makes the opponents of a race from one bot template when the track generator
// asks for one at a spot. The last opponent of the race is the boss.

#include "core/RacerSpawner.h"
#include "engine/core/ObjectTemplate.h"
#include "engine/core/Vector3.h"

namespace engine {
class Transform;
}
class BotBoat;

class RacingControl : public RacerSpawner {
  public:
    // racerCount (inherited): opponents in a race, editor-set; forced to 0 during the tutorial.
    engine::TemplatePtr botPrefab;  // its root carries a BotBoat
    // Pieces before the finish within which no further bot is spread (the generator reads it).
    int lastSpawnFormFinish = 0;
    engine::Transform* racerParent = nullptr;  // parent of created bots; scene root when empty

    void Awake() override;
    void Start() override;

    // Places one opponent at `position`, lifted to 1 unit above the water below it when there is
    // any. Null when no more racers are due (tutorial, all spawned) or the template is unusable.
    BotBoat* GenerateRacer(const engine::Vector3& position);
};
