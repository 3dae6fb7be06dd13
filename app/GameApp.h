#pragma once
// Starts the engine, loads the "Game" scene and runs frames until the game quits.

#include "app/CommandLine.h"

namespace app {

class GameApp {
  public:
    explicit GameApp(CommandLine options) : options_(std::move(options)) {}
    // Returns the process exit code.
    int Run();

  private:
    int RunHeadless();
    int RunWindowed();
    const char* SceneName() const;
    bool Racing() const;
    // After the scene's first frame: opens the screen asked for with --open. False for a name no
    // screen bears (the known ones are logged).
    bool OpenRequestedScreen();
    bool screenOpened_ = false;
    CommandLine options_;
};

}  // namespace app
