#pragma once
// Polls the installed input source at the start of every frame and updates Input. Focus and pause
// events go on to the engine's hooks; a quit event asks the application to quit.

#include <memory>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/input/InputSource.h"

namespace engine {

class InputSystem : public EngineSystem {
  public:
    // Installs the system in the engine with this source (replacing any earlier one).
    static InputSystem& Install(std::unique_ptr<InputSource> source);
    // Removes it from the engine; Input reads as idle afterwards.
    static void Uninstall();
    static InputSystem* instance();

    int order() const override { return -100; }
    void BeginFrame() override;
    void OnSceneUnloaded() override {}

    InputSource* source() const { return source_.get(); }

  private:
    std::unique_ptr<InputSource> source_;
    std::vector<InputEvent> events_;
};

}  // namespace engine
