#pragma once
// Starts the engine, loads the "Game" scene and runs frames until the game quits.

#include <memory>
#include <vector>

#include "app/CommandLine.h"
#include "engine/input/InputRecording.h"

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
    // Record and replay.
    bool LoadReplay(std::string& scratch);
    bool StartRecording();
    void InstallInput(std::unique_ptr<engine::InputSource> live);
    bool NextStep(float wanted, float& dt);  // false once a replay has played its last frame
    bool FinishRecording();
    CommandLine options_;
    std::unique_ptr<engine::ReplayWriter> recorder_;
    std::shared_ptr<const engine::Replay> replay_;
    engine::ReplayInputSource* replaySource_ = nullptr;
};

}  // namespace app
