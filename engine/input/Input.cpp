/*
 * Keeps one process-wide picture of the player's inputs, which events change and the static
 * queries read. Each frame starts with BeginFrame, which drops ended pointers and clears the
 * one-frame press and release flags; Apply then folds in the frame's events in order, and queries
 * made afterwards see the result. Pointers sit in a list in press order, and at most one of them
 * is the primary pointer that stands for mouse button 0. The shared state has no lock, so all
 * calls belong on one thread.
 */
#include "engine/input/Input.h"

#include <algorithm>
#include <array>

#include "engine/core/Log.h"

namespace engine {

namespace {

// An ended pointer stays in the list until the next BeginFrame, so the game gets one frame in
// which to see its Ended or Canceled phase.
struct Pointer {
    int id = 0;
    Vector2 position;
    Vector2 previous;
    bool began = false;
    bool ended = false;
    bool canceled = false;
};

constexpr int kKeys = static_cast<int>(KeyCode::Count);

struct State {
    std::vector<Pointer> pointers;  // in the order they went down
    int primaryId = -1;             // -1: the primary pointer is up
    bool primaryPressed = false, primaryReleased = false;
    Vector2 mouse;
    std::array<bool, kKeys> held{}, down{}, up{};
    std::string text;
    std::array<bool, Input::kGamepadButtons> padHeld{}, padDown{}, padUp{};
    float padAxis = 0.0f;
};

// Built on first use, so it is ready even for a call made during static initialization.
State& S() {
    static State s;
    return s;
}

// Maps None and out-of-range codes to slot 0. Apply never sets that slot, so asking about such a
// key reads false without a special case in each query.
int KeyIndex(KeyCode k) {
    int i = static_cast<int>(k);
    return i > 0 && i < kKeys ? i : 0;
}

// Skips ended pointers, so an id that is released and pressed again within one frame gets a second
// entry instead of reviving the first.
Pointer* FindPointer(int id) {
    for (auto& p : S().pointers)
        if (p.id == id && !p.ended) return &p;
    return nullptr;
}

void EndPointer(const InputEvent& e, bool canceled) {
    State& s = S();
    Pointer* p = FindPointer(e.id);
    if (!p) return;  // a release without a press (focus came back mid-drag): nothing to end
    // A cancel keeps the last known position, because the cancels made on focus loss carry only an
    // id and would otherwise move the pointer to the origin.
    if (e.type == InputEvent::Type::PointerUp) p->position = e.position;
    p->ended = true;
    p->canceled = canceled;
    if (s.primaryId == e.id) {
        s.mouse = p->position;
        s.primaryReleased = true;
        // Another finger that is still down is not promoted. With fingers 1 and 2 down and 1
        // lifted, the primary pointer stays up until a new press arrives.
        s.primaryId = -1;
    }
}

}  // namespace

bool Input::GetMouseButton(int button) {
    return button == 0 && S().primaryId >= 0;
}
bool Input::GetMouseButtonDown(int button) {
    return button == 0 && S().primaryPressed;
}
bool Input::GetMouseButtonUp(int button) {
    return button == 0 && S().primaryReleased;
}
Vector2 Input::mousePosition() {
    return S().mouse;
}

int Input::touchCount() {
    return static_cast<int>(S().pointers.size());
}

Touch Input::GetTouch(int index) {
    const State& s = S();
    if (index < 0 || index >= static_cast<int>(s.pointers.size())) {
        Log::Error("Input::GetTouch: no touch ", index, " (", s.pointers.size(), " down)");
        return {};
    }
    const Pointer& p = s.pointers[index];
    Touch t;
    t.fingerId = p.id;
    t.position = p.position;
    t.deltaPosition = p.position - p.previous;
    // The order of the tests decides which phase wins when several flags are set. A canceled
    // pointer is also marked ended, so canceled comes first, and a tap that begins and ends within
    // a frame reports Ended.
    if (p.canceled)
        t.phase = TouchPhase::Canceled;
    else if (p.ended)
        t.phase = TouchPhase::Ended;
    else if (p.began)
        t.phase = TouchPhase::Began;
    else if (t.deltaPosition.sqrMagnitude() > 0.0f)
        t.phase = TouchPhase::Moved;
    else
        t.phase = TouchPhase::Stationary;
    return t;
}

bool Input::GetKey(KeyCode key) {
    return S().held[KeyIndex(key)];
}
bool Input::GetKeyDown(KeyCode key) {
    return S().down[KeyIndex(key)];
}
bool Input::GetKeyUp(KeyCode key) {
    return S().up[KeyIndex(key)];
}
bool Input::anyKeyDown() {
    const State& s = S();
    // Skips the slot for None. A primary pointer press counts as a key here, but gamepad buttons
    // do not.
    return s.primaryPressed || std::any_of(s.down.begin() + 1, s.down.end(), [](bool b) { return b; });
}
const std::string& Input::inputString() {
    return S().text;
}

bool Input::GetJoystickButton(int b) {
    return b >= 0 && b < kGamepadButtons && S().padHeld[b];
}
bool Input::GetJoystickButtonDown(int b) {
    return b >= 0 && b < kGamepadButtons && S().padDown[b];
}
bool Input::GetJoystickButtonUp(int b) {
    return b >= 0 && b < kGamepadButtons && S().padUp[b];
}

// Opposite arrows cancel out, and the stick adds to them: right arrow with the stick at -0.4 gives
// 0.6, and with the stick at 0.5 the sum of 1.5 is clamped to 1.
float Input::GetAxisHorizontal() {
    const State& s = S();
    float keys = (s.held[KeyIndex(KeyCode::RightArrow)] ? 1.0f : 0.0f) -
                 (s.held[KeyIndex(KeyCode::LeftArrow)] ? 1.0f : 0.0f);
    return std::clamp(keys + s.padAxis, -1.0f, 1.0f);
}

void Input::BeginFrame() {
    State& s = S();
    std::erase_if(s.pointers, [](const Pointer& p) { return p.ended; });
    for (auto& p : s.pointers) {
        p.began = false;
        // Taken once per frame, so several moves in a frame add up to one delta: from x = 10,
        // moves to 14 and then 19 report 9.
        p.previous = p.position;
    }
    s.primaryPressed = s.primaryReleased = false;
    s.down.fill(false);
    s.up.fill(false);
    s.padDown.fill(false);
    s.padUp.fill(false);
    s.text.clear();
}

void Input::Apply(const InputEvent& e) {
    State& s = S();
    using T = InputEvent::Type;
    switch (e.type) {
        case T::PointerDown: {
            if (FindPointer(e.id)) {
                // A second press of a pointer that is already down means its release got lost.
                Log::Warning("Input: pointer ", e.id, " pressed again while down; treating it as a move");
                FindPointer(e.id)->position = e.position;
                break;
            }
            Pointer p;
            p.id = e.id;
            p.position = p.previous = e.position;
            p.began = true;
            s.pointers.push_back(p);
            if (s.primaryId < 0) {
                s.primaryId = e.id;
                s.primaryPressed = true;
                s.mouse = e.position;
            }
            break;
        }
        case T::PointerMove:
            if (Pointer* p = FindPointer(e.id)) p->position = e.position;
            // A hovering mouse moves the pointer position too, but only while nothing is pressed.
            if (s.primaryId == e.id || (s.primaryId < 0 && !FindPointer(e.id))) s.mouse = e.position;
            break;
        case T::PointerUp:
            EndPointer(e, false);
            break;
        case T::PointerCancel:
            EndPointer(e, true);
            break;
        case T::KeyDown: {
            int k = KeyIndex(e.key);
            if (k == 0) break;
            if (!s.held[k]) s.down[k] = true;  // key repeat is not a new press
            s.held[k] = true;
            break;
        }
        case T::KeyUp: {
            int k = KeyIndex(e.key);
            // A release for a key that is not held is ignored, so one that arrives after focus
            // loss has already released the key gives no second Up.
            if (k == 0 || !s.held[k]) break;
            s.held[k] = false;
            s.up[k] = true;
            break;
        }
        case T::Text:
            s.text += e.text;
            break;
        case T::GamepadButtonDown:
            if (e.id >= 0 && e.id < kGamepadButtons) {
                // As with keys, a repeated down event for a held button is not a new press.
                if (!s.padHeld[e.id]) s.padDown[e.id] = true;
                s.padHeld[e.id] = true;
            }
            break;
        case T::GamepadButtonUp:
            if (e.id >= 0 && e.id < kGamepadButtons && s.padHeld[e.id]) {
                s.padHeld[e.id] = false;
                s.padUp[e.id] = true;
            }
            break;
        case T::GamepadAxis:
            s.padAxis = std::clamp(e.value, -1.0f, 1.0f);
            break;
        case T::Focus:
            if (!e.flag) {
                // Keys and pointers released while the window had no focus never report their release.
                for (int k = 1; k < kKeys; ++k)
                    if (s.held[k]) {
                        s.held[k] = false;
                        s.up[k] = true;
                    }
                std::vector<int> ids;
                for (auto& p : s.pointers)
                    if (!p.ended) ids.push_back(p.id);
                for (int id : ids) {
                    InputEvent c;
                    c.type = T::PointerCancel;
                    c.id = id;
                    EndPointer(c, true);
                }
            }
            break;
        case T::Pause:
        case T::Quit:
            break;  // the input system passes these on to the engine
    }
}

// Held keys and pointers vanish without reporting an Up or a Canceled phase, unlike on focus loss.
void Input::Reset() {
    S() = State{};
}

}  // namespace engine
