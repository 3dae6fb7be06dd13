#include "track/FinishLine.h"

#include "boats/PlayerControl.h"
#include "core/GameLogic.h"
#include "core/The.h"
#include "engine/core/Log.h"
#include "track/GenerateTrack.h"

void FinishLine::Awake() {
    The::finishline = this;
    PlayerControl::links.finishLineZ = [line = engine::Ref<FinishLine>(this)]() -> std::optional<float> {
        if (FinishLine* f = line.get()) return f->transform().position().z;
        return std::nullopt;
    };
}

void FinishLine::Start() {
    if (GenerateTrack* gen = The::generateTrack.get()) gen->finishPosition = transform().position().z;
}

void FinishLine::LateUpdate() {
    if (passed || !The::gameLogic || The::gameLogic->gameState != GameState::Gameplay) return;
    PlayerControl* player = The::playerControl.get();
    if (player && player->transform().position().z > transform().position().z) Pass();
}

void FinishLine::Pass() {
    if (passed) return;
    passed = true;
    PlayerControl* player = The::playerControl.get();
    const GameOverType result =
        player && player->racePosition == 1 ? GameOverType::WinRace : GameOverType::LoseRace;
    engine::Log::Info("FinishLine: crossed in place ", player ? player->racePosition : 0);
    if (PlayerControl::links.gameOver) {
        PlayerControl::links.gameOver(result, gameOverDelay);
    } else if (GameLogic* logic = The::gameLogic.get()) {
        // No interface controller in this scene: the run still ends, only without its screens.
        logic->gameState = GameState::GameOver;
        logic->gameOverType = result;
    }
}

void FinishLine::OnDestroy() {
    if (The::finishline.get() == this) The::finishline = nullptr;
}
