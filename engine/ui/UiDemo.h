#pragma once
// A showcase screen of the toolkit (panel, Chinese and English text, icons, button, slider, toggle
// and a scrolling strip) for `--ui-demo` and for looking at the interface without the game.

namespace engine {

class Canvas;

inline constexpr const char* kUiDemoScene = "UiDemo";

// Builds the showcase (with its own EventSystem) into the current scene and returns its canvas.
Canvas* BuildUiDemo();
// Registers the showcase as the scene kUiDemoScene.
void RegisterUiDemoScene();

}  // namespace engine
