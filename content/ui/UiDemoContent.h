#pragma once
// The game's part of the interface showcase: a boat for its 3D panel and a few of its icons.

#include "engine/ui/UiDemo.h"

namespace content {

// Paints the game's icons into the atlas (once) and hands the showcase a builder of one of the
// catalogue's boats.
engine::UiDemoContent MakeUiDemoContent();

}  // namespace content
