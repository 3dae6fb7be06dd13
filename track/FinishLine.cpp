/*
 * Registers itself as the current finish line, tells the track generator its z, and then checks
 * each frame in play whether the player's boat has gone beyond it. Pass turns the boat's place
 * into the result and ends the run.
 */
#include "track/FinishLine.h"

#include "boats/PlayerControl.h"
#include "core/GameLogic.h"
#include "core/The.h"
#include "engine/core/Log.h"
#include "track/GenerateTrack.h"

void FinishLine::Awake() {
    The::finishline = this;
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
    // Without a player the race counts as lost.
    const GameOverType result =
        player && player->racePosition == 1 ? GameOverType::WinRace : GameOverType::LoseRace;
    engine::Log::Info("FinishLine: crossed in place ", player ? player->racePosition : 0);
    if (GameLogic* logic = The::gameLogic.get()) logic->EndRun(result, gameOverDelay);
}

void FinishLine::OnDestroy() {
    // A newer finish line may already have registered, and its entry must stay.
    if (The::finishline.get() == this) The::finishline = nullptr;
}
