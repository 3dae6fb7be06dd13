#pragma once
// The game's window and its GL context: OpenGL ES 3.0 first, desktop GL 3.3 core as a logged
// fallback. With SDL_VIDEODRIVER=offscreen the same code gives an EGL pbuffer and no window on
// screen, which is how tests draw.

#include <memory>
#include <string>

struct SDL_Window;

namespace engine {

struct WindowOptions {
    std::string title = "Wakeflip";
    int width = 540;  // points; portrait 9:16 by default
    int height = 960;
    bool fullscreen = false;
    bool resizable = true;
    bool vsync = true;
    bool hidden = false;
};

class Window {
  public:
    // Null (with the reason logged) when neither context can be made.
    static std::unique_ptr<Window> Create(const WindowOptions& options);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    SDL_Window* sdlWindow() const { return window_; }
    // Pixels, which on high-DPI displays is more than the window's size in points.
    void GetDrawableSize(int& width, int& height) const;
    void Swap();
    void SetFullscreen(bool fullscreen);
    bool fullscreen() const { return fullscreen_; }
    void ToggleFullscreen() { SetFullscreen(!fullscreen_); }
    // Swap interval: true waits for the display's refresh.
    void SetVsync(bool vsync);
    bool vsync() const { return vsync_; }
    bool isGles() const { return gles_; }
    const std::string& glVersion() const { return version_; }
    const std::string& glRenderer() const { return renderer_; }

    // Bumped whenever a context goes away, so GPU objects made in an older one are not deleted
    // through the new one.
    static uint64_t contextGeneration();

  private:
    Window() = default;
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    bool fullscreen_ = false;
    bool vsync_ = true;
    bool gles_ = true;
    std::string version_, renderer_;
};

}  // namespace engine
