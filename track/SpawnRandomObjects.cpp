#include "track/SpawnRandomObjects.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"

using namespace engine;

void SpawnRandomObjects::Start() {
    for (const Ref<GameObject>& r : prefabList)
        if (GameObject* go = r.get()) go->SetActive(false);
    if (prefabList.empty()) return;
    // Entries may have gone with their piece's edits; a few more draws find one that is still there.
    for (int i = 0; i < kMaxDraws; ++i) {
        const int pick = Random::Range(0, static_cast<int>(prefabList.size()));
        const Ref<GameObject>& entry = prefabList[static_cast<size_t>(pick)];
        if (entry.alive()) {
            entry->SetActive(true);
            return;
        }
    }
}
