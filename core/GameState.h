#pragma once
// Phase of the run. Every subsystem reads The::gameLogic->gameState to gate its work; the interface
// controller makes every transition but the end of a run, which is GameLogic::EndRun's. Values are
// stable: scene bindings and logs use them.

enum class GameState : int {
    MainMenu = 0,
    Gameplay = 1,
    GameOver = 2,
    GameOverCoinsCollected = 3,
};
