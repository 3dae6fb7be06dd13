#pragma once
// Layout of the practice race's overlay: the opening title (the controller's tutorialUI, gone at the
// first touch) and the hints the tutorial drives (hold hand, opening text, the frozen-jump hint and
// the steering line), all near the bottom so the middle of the screen stays clear. Call it while the
// scene is being built, before the controller and the tutorial wake.

class GuiControl;
class Tutorial;
namespace engine {
class GameObject;
}

namespace content {

// `parent` is the interface canvas (or a full-screen element of it).
void BuildTutorialOverlay(engine::GameObject* parent, GuiControl& gui, Tutorial& tutorial);

}  // namespace content
