/*
 * Start records the names of the active direct children of canvasTrans, and each Update writes the
 * current game state's name into the label.
 */
#include "ui/debug/GameSlider.h"

#include "core/GameLogic.h"
#include "core/GameState.h"
#include "core/The.h"
#include "engine/core/GameObject.h"

void GameSlider::Start() {
    // Clearing first keeps a repeated Start from listing children twice.
    names.clear();
    if (!canvasTrans) return;
    for (int i = 0; i < canvasTrans->childCount(); ++i) {
        engine::Transform* child = canvasTrans->GetChild(i);
        if (child && child->gameObject()->activeSelf()) names.push_back(child->gameObject()->name);
    }
}

void GameSlider::Update() {
    if (!text) return;
    GameLogic* logic = The::gameLogic.get();
    // Without a game logic object the label is blanked, not left on the last state.
    text->text = logic ? StateName(static_cast<int>(logic->gameState)) : "";
}

const char* GameSlider::StateName(int state) {
    switch (static_cast<GameState>(state)) {
        case GameState::MainMenu:
            return "MainMenu";
        case GameState::Gameplay:
            return "Gameplay";
        case GameState::GameOver:
            return "GameOver";
        case GameState::GameOverCoinsCollected:
            return "GameOverCoinsCollected";
    }
    // A number matching no case gives an empty string, never null.
    return "";
}
