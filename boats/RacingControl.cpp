#include "boats/RacingControl.h"

#include "boats/BotBoat.h"
#include "core/GameLogic.h"
#include "core/The.h"
#include "core/Var.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Quaternion.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"

void RacingControl::Awake() {
    The::racingControl = this;
    // The bots' model memory and difficulty belong to one race scene; the spawner is created with
    // every one, before any bot.
    BotBoat::ResetUsedSkins();
    BotBoat::ResetDifficulty();
}

void RacingControl::Start() {
    // Every racer is still ahead of the player on the start line.
    for (Pawn* p : engine::Engine::Get().FindObjectsOfType<Pawn>(true))
        if (p->IsPlayer()) p->SetPosition(racerCount + 1);
    if (!Var::tutorialCompleted) racerCount = 0;
}

BotBoat* RacingControl::GenerateRacer(const engine::Vector3& position) {
    if (!Var::tutorialCompleted || racersSpawned >= racerCount) return nullptr;
    if (!botPrefab || !*botPrefab) {
        engine::Log::Error("RacingControl: no bot template; no racer placed");
        return nullptr;
    }

    engine::Vector3 at = position;
    if (The::gameLogic) {
        engine::RaycastHit hit;
        if (engine::Physics::Raycast(position + engine::Vector3(0, 1000, 0), engine::Vector3::down(), hit,
                                     3000.0f, The::gameLogic->waterLayer))
            at.y = hit.point.y + 1.0f;
    }

    engine::GameObject* parent = racerParent ? racerParent->gameObject() : nullptr;
    engine::GameObject* go = botPrefab->Instantiate(at, engine::Quaternion::identity(), parent);
    BotBoat* bot = go ? go->GetComponent<BotBoat>() : nullptr;
    if (!bot) {
        engine::Log::Error("RacingControl: the bot template \"", botPrefab->name(),
                           "\" has no BotBoat; dropped");
        if (go) engine::Object::Destroy(go);
        return nullptr;
    }
    ++racersSpawned;
    // Set before the bot's first frame, so it starts as the boss.
    if (racersSpawned == racerCount) bot->isBoss = true;
    return bot;
}
