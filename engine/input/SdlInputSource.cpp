/*
 * Turns SDL's event queue into the engine's input events. Poll empties the queue and Translate
 * appends zero, one or two events for each SDL event, using MapKey for keys, FingerPointer for
 * touch ids and ToPixels for positions. Between polls the source remembers the last mouse
 * position, the fingers that are down, the one open controller and whether the window is
 * minimised. Mouse, Space and fingers all come out as pointer events, told apart by id.
 */
#include "engine/input/SdlInputSource.h"

#include <SDL.h>

#include <cmath>

#include "engine/core/Log.h"

namespace engine {

namespace {

// Android's Back key shares Escape, and the keypad's Enter shares Return. A key not listed gives
// None, which Translate drops, so a new key needs a case here before the game can see it.
KeyCode MapKey(SDL_Keycode k) {
    switch (k) {
        case SDLK_LEFT:
            return KeyCode::LeftArrow;
        case SDLK_RIGHT:
            return KeyCode::RightArrow;
        case SDLK_UP:
            return KeyCode::UpArrow;
        case SDLK_DOWN:
            return KeyCode::DownArrow;
        case SDLK_ESCAPE:
        case SDLK_AC_BACK:
            return KeyCode::Escape;
        case SDLK_BACKQUOTE:
            return KeyCode::BackQuote;
        case SDLK_TAB:
            return KeyCode::Tab;
        case SDLK_q:
            return KeyCode::Q;
        case SDLK_F8:
            return KeyCode::F8;
        case SDLK_F9:
            return KeyCode::F9;
        case SDLK_F10:
            return KeyCode::F10;
        case SDLK_F11:
            return KeyCode::F11;
        case SDLK_F12:
            return KeyCode::F12;
        case SDLK_PAGEUP:
            return KeyCode::PageUp;
        case SDLK_PAGEDOWN:
            return KeyCode::PageDown;
        case SDLK_DELETE:
            return KeyCode::Delete;
        case SDLK_BACKSPACE:
            return KeyCode::Backspace;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return KeyCode::Return;
        case SDLK_SPACE:
            return KeyCode::Space;
        default:
            return KeyCode::None;
    }
}

constexpr float kAxisDeadZone = 0.15f;  // fraction of full tilt ignored around the centre

}  // namespace

SdlInputSource::SdlInputSource() {
    // We report touches ourselves; SDL's mouse-from-touch would count each finger twice.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    // The opposite direction is off too, or a click would arrive both as a mouse button and as a
    // finger.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    // With this hint Android's Back button arrives as the key SDLK_AC_BACK, which MapKey turns
    // into Escape, instead of leaving the app.
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
        Log::Warning("Input: no game controller support (", SDL_GetError(), ")");
}

SdlInputSource::~SdlInputSource() {
    // The controller is closed while its subsystem is still running.
    if (pad_) SDL_GameControllerClose(pad_);
    if (SDL_WasInit(SDL_INIT_GAMECONTROLLER)) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

// Mouse input comes in window points and touch input as fractions from 0 to 1, both measured from
// the top left, so y is flipped. In an 800x600 window with a 1600x1200 drawable, a mouse at (100,
// 50) becomes (200, 1100), and a finger at (0.25, 0.25) becomes (400, 900).
Vector2 SdlInputSource::ToPixels(uint32_t windowId, float x, float y, bool normalised) const {
    SDL_Window* w = SDL_GetWindowFromID(windowId);
    // An event may name no existing window; the one holding the current GL context then stands in.
    if (!w) w = SDL_GL_GetCurrentWindow();
    int ww = 1, wh = 1, dw = 1, dh = 1;
    if (w) {
        SDL_GetWindowSize(w, &ww, &wh);
        SDL_GL_GetDrawableSize(w, &dw, &dh);
    }
    // A window without area would otherwise divide by zero below.
    if (ww <= 0 || wh <= 0) ww = wh = 1;
    // High-DPI windows report points; the game works in drawable pixels from the bottom left.
    if (normalised) return {x * static_cast<float>(dw), (1.0f - y) * static_cast<float>(dh)};
    float sx = static_cast<float>(dw) / static_cast<float>(ww),
          sy = static_cast<float>(dh) / static_cast<float>(wh);
    return {x * sx, static_cast<float>(dh) - y * sy};
}

// Gives a finger the same small id from touch to lift. Only a finger going down may create an
// entry; for an unknown finger that moves or lifts the result is -1 and Translate drops the event.
int SdlInputSource::FingerPointer(int64_t fingerId, bool create) {
    auto it = fingers_.find(fingerId);
    if (it != fingers_.end()) return it->second;
    if (!create) return -1;
    // Starting again at 1 keeps finger ids below the id reserved for Space.
    if (nextFinger_ >= kSpacePointer) nextFinger_ = 1;
    int id = nextFinger_++;
    fingers_[fingerId] = id;
    return id;
}

void SdlInputSource::Translate(const SDL_Event& ev, std::vector<InputEvent>& out) {
    // One event is filled in here. A case that breaks sends it through the push at the end, while
    // a case that returns sends nothing.
    InputEvent e;
    using T = InputEvent::Type;
    switch (ev.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // Other buttons are ignored, as are clicks that SDL made from touches.
            if (ev.button.button != SDL_BUTTON_LEFT || ev.button.which == SDL_TOUCH_MOUSEID) return;
            e.type = ev.type == SDL_MOUSEBUTTONDOWN ? T::PointerDown : T::PointerUp;
            e.id = kMousePointer;
            e.position = lastMouse_ = ToPixels(ev.button.windowID, static_cast<float>(ev.button.x),
                                               static_cast<float>(ev.button.y), false);
            break;
        case SDL_MOUSEMOTION:
            if (ev.motion.which == SDL_TOUCH_MOUSEID) return;
            e.type = T::PointerMove;
            e.id = kMousePointer;
            e.position = lastMouse_ = ToPixels(ev.motion.windowID, static_cast<float>(ev.motion.x),
                                               static_cast<float>(ev.motion.y), false);
            // The move is sent twice, here for the mouse and at the end of the function with the
            // Space pointer's id.
            out.push_back(e);
            e.id = kSpacePointer;  // the Space pointer follows the mouse
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            int id = FingerPointer(ev.tfinger.fingerId, ev.type == SDL_FINGERDOWN);
            if (id < 0) return;
            e.type = ev.type == SDL_FINGERDOWN ? T::PointerDown
                     : ev.type == SDL_FINGERUP ? T::PointerUp
                                               : T::PointerMove;
            e.id = id;
            e.position = ToPixels(ev.tfinger.windowID, ev.tfinger.x, ev.tfinger.y, true);
            // The id was read before this, so the lift still carries it; the next touch gets a new
            // one.
            if (ev.type == SDL_FINGERUP) fingers_.erase(ev.tfinger.fingerId);
            break;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            // Auto-repeat is dropped, so a held key gives a single KeyDown.
            if (ev.key.repeat) return;
            e.type = ev.type == SDL_KEYDOWN ? T::KeyDown : T::KeyUp;
            e.key = MapKey(ev.key.keysym.sym);
            if (e.key == KeyCode::None) return;
            // Space then produces two events, a pointer event at the last known mouse position
            // followed by the ordinary key event.
            if (e.key == KeyCode::Space && spaceActsAsPointer) {
                InputEvent p;
                p.type = ev.type == SDL_KEYDOWN ? T::PointerDown : T::PointerUp;
                p.id = kSpacePointer;
                p.position = lastMouse_;
                out.push_back(p);
            }
            break;
        }
        case SDL_TEXTINPUT:
            e.type = T::Text;
            e.text = ev.text.text;
            break;
        case SDL_CONTROLLERDEVICEADDED:
            // One controller is used at a time, and others that connect while it is open are
            // ignored.
            if (!pad_) {
                pad_ = SDL_GameControllerOpen(ev.cdevice.which);
                if (pad_) {
                    // The added event carries a device index, but later controller events carry
                    // the instance id, so that is what must be stored for comparison.
                    padId_ = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad_));
                    Log::Info("Input: game controller \"", SDL_GameControllerName(pad_), "\" connected");
                } else {
                    Log::Warning("Input: could not open game controller (", SDL_GetError(), ")");
                }
            }
            return;
        case SDL_CONTROLLERDEVICEREMOVED:
            if (pad_ && ev.cdevice.which == padId_) {
                SDL_GameControllerClose(pad_);
                pad_ = nullptr;
                padId_ = -1;
                // A centred stick is reported on removal, so a tilt held at that moment is not
                // left as the last value sent.
                e.type = T::GamepadAxis;
                e.value = 0.0f;
                break;
            }
            return;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            if (ev.cbutton.which != padId_) return;
            e.type = ev.type == SDL_CONTROLLERBUTTONDOWN ? T::GamepadButtonDown : T::GamepadButtonUp;
            e.id = ev.cbutton.button;
            break;
        case SDL_CONTROLLERAXISMOTION: {
            if (ev.caxis.which != padId_ || ev.caxis.axis != SDL_CONTROLLER_AXIS_LEFTX) return;
            // SDL's range is -32768 to 32767, so full left comes to slightly below -1 and is
            // clamped. A reading of 3277 is about 0.10, inside the dead zone, and gives 0; 16384
            // is about 0.5 and passes unchanged. Values past the dead zone are not rescaled, so
            // output jumps from 0 to about 0.15.
            float v = static_cast<float>(ev.caxis.value) / 32767.0f;
            e.type = T::GamepadAxis;
            e.value = std::fabs(v) < kAxisDeadZone ? 0.0f : std::fmax(-1.0f, std::fmin(1.0f, v));
            break;
        }
        case SDL_WINDOWEVENT:
            switch (ev.window.event) {
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    e.type = T::Focus;
                    e.flag = ev.window.event == SDL_WINDOWEVENT_FOCUS_GAINED;
                    break;
                case SDL_WINDOWEVENT_MINIMIZED:
                case SDL_WINDOWEVENT_RESTORED:
                    // Restoring from maximised is not coming back from the background.
                    if ((ev.window.event == SDL_WINDOWEVENT_MINIMIZED) == minimised_) return;
                    // Only a real change gets this far, so a repeated minimise sends no second
                    // Pause.
                    minimised_ = !minimised_;
                    e.type = T::Pause;
                    e.flag = minimised_;
                    break;
                default:
                    return;
            }
            break;
        // Mobile systems report going to the background this way; it gives the same Pause event
        // but leaves minimised_ alone.
        case SDL_APP_WILLENTERBACKGROUND:
        case SDL_APP_DIDENTERFOREGROUND:
            e.type = T::Pause;
            e.flag = ev.type == SDL_APP_WILLENTERBACKGROUND;
            break;
        case SDL_QUIT:
            e.type = T::Quit;
            break;
        default:
            return;
    }
    out.push_back(std::move(e));
}

void SdlInputSource::Poll(std::vector<InputEvent>& out) {
    SDL_Event ev;
    // The loop removes events of every kind from the queue, including those Translate ignores, so
    // other code polling SDL would miss them.
    while (SDL_PollEvent(&ev))
        Translate(ev, out);
}

}  // namespace engine
