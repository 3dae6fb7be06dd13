#pragma once
// How the last run ended; written together with GameState::GameOver.

enum class GameOverType : int {
    None = 0,
    Crash = 1,
    LoseRace = 2,
    WinRace = 3,
};
