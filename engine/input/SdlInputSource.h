#pragma once
// Input from SDL's event queue: the left mouse button as one touch, finger touches, keys, typed
// text, the first game controller, window focus, the app going to the background, and quit.
// Needs SDL's video subsystem (the window) to be up.

#include <cstdint>
#include <map>

#include "engine/input/InputSource.h"

struct _SDL_GameController;
union SDL_Event;

namespace engine {

class SdlInputSource : public InputSource {
  public:
    // Pointer ids: the mouse is 0, the Space key's stand-in pointer kSpacePointer, fingers from 1.
    static constexpr int kMousePointer = 0;
    static constexpr int kSpacePointer = 1000;

    SdlInputSource();
    ~SdlInputSource() override;
    SdlInputSource(const SdlInputSource&) = delete;
    SdlInputSource& operator=(const SdlInputSource&) = delete;

    // Holding Space presses the primary pointer where the mouse is, so the desktop plays like a
    // held finger without the mouse. On by default.
    bool spaceActsAsPointer = true;

    void Poll(std::vector<InputEvent>& out) override;
    // Exposed for tests that push synthetic SDL events.
    void Translate(const SDL_Event& e, std::vector<InputEvent>& out);

  private:
    Vector2 ToPixels(uint32_t windowId, float x, float y, bool normalised) const;
    int FingerPointer(int64_t fingerId, bool create);

    _SDL_GameController* pad_ = nullptr;
    int32_t padId_ = -1;
    std::map<int64_t, int> fingers_;
    int nextFinger_ = 1;
    Vector2 lastMouse_;
    bool minimised_ = false;
};

}  // namespace engine
