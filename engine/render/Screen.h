#pragma once
// The size of what the game draws into, in pixels: the window's drawable area, or the offscreen
// target when headless or under test.

namespace engine {

class Screen {
  public:
    static int width() { return width_; }
    static int height() { return height_; }
    // Dots per inch of the display; 160 (a phone's baseline) when unknown.
    static float dpi() { return dpi_; }
    static bool fullScreen() { return fullScreen_; }

    // Set by the window or the render system.
    static void SetSize(int w, int h);
    static void SetDpi(float dpi) { dpi_ = dpi > 0.0f ? dpi : 160.0f; }
    static void SetFullScreen(bool f) { fullScreen_ = f; }

  private:
    static int width_, height_;
    static float dpi_;
    static bool fullScreen_;
};

}  // namespace engine
