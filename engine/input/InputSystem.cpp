/*
 * Keeps one input system for the whole process and runs it each frame. BeginFrame opens Input's
 * frame, drains the source and applies the events in order, passing focus, pause and quit on to
 * the engine or application. instance() is null until Install and again after Uninstall.
 */
#include "engine/input/InputSystem.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/input/Input.h"

namespace engine {

namespace {
std::unique_ptr<InputSystem>& Slot() {
    static std::unique_ptr<InputSystem> s;
    return s;
}
}  // namespace

InputSystem& InputSystem::Install(std::unique_ptr<InputSource> source) {
    auto& slot = Slot();
    if (!slot) {
        slot.reset(new InputSystem());
        Engine::Get().AddSystem(slot.get());
    }
    // A repeated Install swaps only the source, so references to the system stay valid.
    slot->source_ = std::move(source);
    Input::Reset();
    return *slot;
}

void InputSystem::Uninstall() {
    auto& slot = Slot();
    if (!slot) return;
    // The engine was given a raw pointer, so it must let go before the system is destroyed.
    Engine::Get().RemoveSystem(slot.get());
    slot.reset();
    Input::Reset();
}

InputSystem* InputSystem::instance() {
    return Slot().get();
}

void InputSystem::BeginFrame() {
    Input::BeginFrame();
    events_.clear();
    if (source_) source_->Poll(events_);
    for (const InputEvent& e : events_) {
        Input::Apply(e);
        switch (e.type) {
            case InputEvent::Type::Focus:
                Engine::Get().SetApplicationFocused(e.flag);
                break;
            case InputEvent::Type::Pause:
                Engine::Get().SetApplicationPaused(e.flag);
                break;
            case InputEvent::Type::Quit:
                Application::Quit();
                break;
            default:
                break;
        }
    }
}

}  // namespace engine
