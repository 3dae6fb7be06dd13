/*
 * Builds a timeline of input events and hands them out as unscaled time reaches them. The builder
 * methods all end in Add, which keeps the unplayed part of the timeline sorted, and each returns
 * the source so calls can be chained. Poll walks forward with next_, which splits the played
 * events from the pending ones, and played entries stay in the list.
 */
#include "engine/input/ScriptedInputSource.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {

namespace {
InputEvent Pointer(InputEvent::Type type, Vector2 pos, int id) {
    InputEvent e;
    e.type = type;
    e.position = pos;
    e.id = id;
    return e;
}
InputEvent KeyEvent(InputEvent::Type type, KeyCode key) {
    InputEvent e;
    e.type = type;
    e.key = key;
    return e;
}
}  // namespace

ScriptedInputSource& ScriptedInputSource::Add(float t, InputEvent e) {
    // A NaN must not reach the timeline: it compares false with everything, which would break the
    // sorted order that the search below relies on.
    if (!std::isfinite(t) || t < 0.0f) {
        Log::Error("ScriptedInputSource: event time ", t, " is not a time; played at 0");
        t = 0.0f;
    }
    if (next_ > 0 && t < timeline_[next_ - 1].time)
        Log::Warning("ScriptedInputSource: event at ", t,
                     " s was added after later ones played; it plays next frame");
    Timed timed{t, std::move(e)};
    // The search starts at next_, so a late event lands among the pending ones and is not skipped.
    // upper_bound places it after events of equal time, which keeps them in the order they were
    // added.
    auto at = std::upper_bound(timeline_.begin() + static_cast<std::ptrdiff_t>(next_), timeline_.end(),
                               timed.time, [](double v, const Timed& x) { return v < x.time; });
    timeline_.insert(at, std::move(timed));
    return *this;
}

ScriptedInputSource& ScriptedInputSource::Press(float t, Vector2 p, int id) {
    return Add(t, Pointer(InputEvent::Type::PointerDown, p, id));
}
ScriptedInputSource& ScriptedInputSource::Move(float t, Vector2 p, int id) {
    return Add(t, Pointer(InputEvent::Type::PointerMove, p, id));
}
ScriptedInputSource& ScriptedInputSource::Release(float t, Vector2 p, int id) {
    return Add(t, Pointer(InputEvent::Type::PointerUp, p, id));
}
ScriptedInputSource& ScriptedInputSource::Tap(float t, Vector2 p, int id) {
    // Both events share one time, and the order of adding keeps the press ahead of the release.
    return Press(t, p, id).Release(t, p, id);
}

ScriptedInputSource& ScriptedInputSource::Drag(float t0, float t1, Vector2 from, Vector2 to, int steps,
                                               int id) {
    // Only the times are swapped; the path still runs from `from` to `to`.
    if (t1 < t0) std::swap(t0, t1);
    // At least one step avoids dividing by zero below.
    steps = std::max(steps, 1);
    Press(t0, from, id);
    // Counting from 1 leaves out the starting point, which the press already covers. From x = 0 at
    // 1 s to x = 100 at 2 s in 4 steps, the moves are 25 at 1.25 s, 50 at 1.5 s, 75 at 1.75 s and
    // 100 at 2 s.
    for (int i = 1; i <= steps; ++i) {
        float k = static_cast<float>(i) / static_cast<float>(steps);
        Move(t0 + (t1 - t0) * k, from + (to - from) * k, id);
    }
    return Release(t1, to, id);
}

ScriptedInputSource& ScriptedInputSource::KeyDown(float t, KeyCode key) {
    return Add(t, KeyEvent(InputEvent::Type::KeyDown, key));
}
ScriptedInputSource& ScriptedInputSource::KeyUp(float t, KeyCode key) {
    return Add(t, KeyEvent(InputEvent::Type::KeyUp, key));
}
ScriptedInputSource& ScriptedInputSource::Key(float t, KeyCode key, float seconds) {
    // A negative hold counts as zero, since it would otherwise put the release ahead of the press.
    return KeyDown(t, key).KeyUp(t + std::max(0.0f, seconds), key);
}

ScriptedInputSource& ScriptedInputSource::Text(float t, std::string utf8) {
    InputEvent e;
    e.type = InputEvent::Type::Text;
    e.text = std::move(utf8);
    return Add(t, std::move(e));
}

ScriptedInputSource& ScriptedInputSource::GamepadButton(float t, int button, bool down) {
    InputEvent e;
    e.type = down ? InputEvent::Type::GamepadButtonDown : InputEvent::Type::GamepadButtonUp;
    e.id = button;
    return Add(t, e);
}

ScriptedInputSource& ScriptedInputSource::GamepadAxis(float t, float value) {
    InputEvent e;
    e.type = InputEvent::Type::GamepadAxis;
    e.value = value;
    return Add(t, e);
}

ScriptedInputSource& ScriptedInputSource::Focus(float t, bool focused) {
    InputEvent e;
    e.type = InputEvent::Type::Focus;
    e.flag = focused;
    return Add(t, e);
}

ScriptedInputSource& ScriptedInputSource::Pause(float t, bool paused) {
    InputEvent e;
    e.type = InputEvent::Type::Pause;
    e.flag = paused;
    return Add(t, e);
}

void ScriptedInputSource::Poll(std::vector<InputEvent>& out) {
    const double now = Time::unscaledTimeAsDouble();
    // The first poll sets the zero point, so events at time 0 play in that same call however long
    // the engine has been running.
    if (!started_) {
        started_ = true;
        startTime_ = now;
    }
    elapsed_ = now - startTime_;
    // A small tolerance so an event at 0.5 s plays in the frame that sums 30 steps of 1/60 s.
    while (next_ < timeline_.size() && timeline_[next_].time <= elapsed_ + 1e-6)
        out.push_back(timeline_[next_++].event);
}

}  // namespace engine
