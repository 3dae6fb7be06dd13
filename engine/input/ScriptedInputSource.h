#pragma once
// A timeline of input events for tests and demos. Times are seconds of unscaled time since the
// source was first polled; an event is delivered in the first frame whose time has reached it, and
// events of one frame arrive in the order they were added.

#include <string>
#include <vector>

#include "engine/input/InputSource.h"

namespace engine {

class ScriptedInputSource : public InputSource {
  public:
    ScriptedInputSource& Press(float t, Vector2 position, int pointer = 0);
    ScriptedInputSource& Move(float t, Vector2 position, int pointer = 0);
    ScriptedInputSource& Release(float t, Vector2 position, int pointer = 0);
    // Press and release at one point within the same frame.
    ScriptedInputSource& Tap(float t, Vector2 position, int pointer = 0);
    // Press at t0, `steps` evenly spaced moves, release at `to` at t1.
    ScriptedInputSource& Drag(float t0, float t1, Vector2 from, Vector2 to, int steps = 10, int pointer = 0);
    ScriptedInputSource& KeyDown(float t, KeyCode key);
    ScriptedInputSource& KeyUp(float t, KeyCode key);
    // Held from t for `seconds`.
    ScriptedInputSource& Key(float t, KeyCode key, float seconds);
    ScriptedInputSource& Back(float t) { return Key(t, KeyCode::Escape, 0.0f); }
    ScriptedInputSource& Text(float t, std::string utf8);
    ScriptedInputSource& GamepadButton(float t, int button, bool down);
    ScriptedInputSource& GamepadAxis(float t, float value);
    ScriptedInputSource& Focus(float t, bool focused);
    ScriptedInputSource& Pause(float t, bool paused);
    ScriptedInputSource& Add(float t, InputEvent e);

    void Poll(std::vector<InputEvent>& out) override;
    bool finished() const { return next_ >= timeline_.size(); }
    // Seconds since the first poll.
    double elapsed() const { return elapsed_; }

  private:
    struct Timed {
        double time;
        InputEvent event;
    };
    std::vector<Timed> timeline_;  // sorted by time, stable for equal times
    size_t next_ = 0;
    bool started_ = false;
    double startTime_ = 0.0;
    double elapsed_ = 0.0;
};

}  // namespace engine
