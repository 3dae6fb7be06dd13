/*
 * Shows each listed object that still exists, then hides one drawn entry; if that entry is gone
 * there is no second draw and nothing is hidden.
 */
#include "track/SpawnRandomObjectsButOne.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"

using namespace engine;

void SpawnRandomObjectsButOne::Start() {
    for (const Ref<GameObject>& r : prefabList)
        if (GameObject* go = r.get()) go->SetActive(true);
    if (prefabList.empty()) return;
    const int pick = Random::Range(0, static_cast<int>(prefabList.size()));
    if (const Ref<GameObject>& entry = prefabList[static_cast<size_t>(pick)]; entry.alive())
        entry->SetActive(false);
}
