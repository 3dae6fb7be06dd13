#pragma once
// A showcase screen of the toolkit for `--ui-demo`, for looking at the interface without the game:
// counters, push buttons on and off, best-fit and underlined text, fill bars, a vertical list, a
// grid, a snapping strip of cards, a slider and a toggle that freezes game time (everything here
// moves on unscaled time and keeps moving), and coins flying on a nested canvas above the rest.
//
// Each section is one function that fills one element of a vertical column; a new section is a new
// function and one line in BuildUiDemo.

#include <functional>
#include <string>
#include <vector>

#include "engine/ui/UiKit.h"

namespace engine {

class Canvas;
class GameObject;

inline constexpr const char* kUiDemoScene = "UiDemo";

// What the game lends the showcase: the engine holds no game art, so the model turning in its 3D
// panel and the icons shown beside it are handed in from above.
struct UiDemoContent {
    std::function<GameObject*()> buildModel;  // a fresh model each call; none leaves the panel empty
    std::vector<std::string> icons;           // sprite names, already in the atlas
};

// Builds the showcase (with its own EventSystem) into the current scene and returns its canvas.
Canvas* BuildUiDemo(const UiKitTheme& theme = UiKitTheme{}, const UiDemoContent& content = {});
// Registers the showcase as the scene kUiDemoScene, in the given look.
void RegisterUiDemoScene(UiKitTheme theme = UiKitTheme{}, UiDemoContent content = {});

}  // namespace engine
