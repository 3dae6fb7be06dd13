#pragma once
// The state of the player's inputs for the current frame. "Down" and "Up" hold for the one frame in
// which the press or release arrived; both may be true together for a tap shorter than a frame.
//
// The primary pointer (mouse button 0) is the first touch that is still down, or the left mouse
// button on the desktop, where the mouse acts as one touch.

#include <string>
#include <vector>

#include "engine/core/Vector2.h"
#include "engine/input/InputEvent.h"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vector2 position;       // pixels from the bottom left
    Vector2 deltaPosition;  // pixels moved since the previous frame
    TouchPhase phase = TouchPhase::Began;
};

class Input {
  public:
    static constexpr int kGamepadButtons = 20;

    // Only button 0 (the primary pointer) exists; other buttons read as up.
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    // Where the primary pointer is, or was last seen.
    static Vector2 mousePosition();

    // Touches that are down, or ended this frame, in the order they began.
    static int touchCount();
    // An out-of-range index logs an error and returns a default touch.
    static Touch GetTouch(int index);

    static bool GetKey(KeyCode key);
    static bool GetKeyDown(KeyCode key);
    static bool GetKeyUp(KeyCode key);
    static bool anyKeyDown();
    // UTF-8 text typed this frame.
    static const std::string& inputString();

    // The first gamepad: buttons 0..19 and the left stick's horizontal axis.
    static bool GetJoystickButton(int button);
    static bool GetJoystickButtonDown(int button);
    static bool GetJoystickButtonUp(int button);
    // -1..1: arrow keys (full tilt) combined with the gamepad's horizontal axis.
    static float GetAxisHorizontal();

    // Driven by InputSystem: starts a new frame, then applies each event of the frame in order.
    static void BeginFrame();
    static void Apply(const InputEvent& e);
    // Everything released; tests and scene resets.
    static void Reset();
};

}  // namespace engine
