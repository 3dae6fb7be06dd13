#include "engine/render/Screen.h"

namespace engine {

int Screen::width_ = 540;
int Screen::height_ = 960;
float Screen::dpi_ = 160.0f;
bool Screen::fullScreen_ = false;

void Screen::SetSize(int w, int h) {
    // A minimised window reports 0x0; keep the last real size so aspect ratios stay finite.
    if (w > 0 && h > 0) {
        width_ = w;
        height_ = h;
    }
}

}  // namespace engine
