#pragma once
// What the run's spine (GameLogic) tells the interface controller, which sits above the game core and
// registers itself as The::runListener.

#include <string>

#include "core/GameOverType.h"

class RunListener {
  public:
    virtual ~RunListener() = default;

    // The run has just ended (GameLogic already reads GameOver); the game-over screen follows after
    // `delay` seconds.
    virtual void OnGameOver(GameOverType type, float delay) = 0;
    // The leaderboard is about to open over the screen named `screenName`: close it if it is open.
    virtual void CloseScreenIfOpen(const std::string& screenName) = 0;
};
