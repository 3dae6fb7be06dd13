#pragma once
// A showcase screen of the toolkit (panel, Chinese and English text, icons, button, slider, toggle
// and a scrolling strip) for `--ui-demo` and for looking at the interface without the game.

#include <functional>
#include <string>
#include <vector>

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
Canvas* BuildUiDemo(const UiDemoContent& content = {});
// Registers the showcase as the scene kUiDemoScene.
void RegisterUiDemoScene(UiDemoContent content = {});

}  // namespace engine
