#pragma once
// One thing that happened to the game's inputs, as an input source reports it. Positions are in
// pixels from the bottom-left corner of the drawable area.

#include <string>

#include "engine/core/Vector2.h"

namespace engine {

enum class KeyCode {
    None = 0,
    LeftArrow,
    RightArrow,
    UpArrow,
    DownArrow,
    Escape,  // also the device's back key
    BackQuote,
    Tab,
    Q,
    F8,
    F9,
    F10,
    F11,
    F12,
    PageUp,
    PageDown,
    Delete,
    Backspace,
    Return,
    Space,
    Count
};

struct InputEvent {
    enum class Type {
        PointerDown,
        PointerMove,
        PointerUp,
        PointerCancel,
        KeyDown,
        KeyUp,
        Text,
        GamepadButtonDown,
        GamepadButtonUp,
        GamepadAxis,
        Focus,  // flag: gained (true) or lost
        Pause,  // flag: app went to the background (true) or came back
        Quit,
    };
    Type type = Type::PointerMove;
    int id = 0;  // pointer id for pointer events, button index for gamepad buttons
    Vector2 position;
    KeyCode key = KeyCode::None;
    std::string text;
    float value = 0.0f;  // gamepad axis, -1..1
    bool flag = false;
};

}  // namespace engine
