#pragma once
// Layouts of the end of a run: the results screen ("GameOver"), the revive popup ("RevivePopup")
// and the boat-unlocked popup ("ChallengeCompletePopup"). Each fills an existing screen object (the
// scene builder makes the object with its MenuScreen) and hands the interface controller the
// widgets it drives. Call them while the scene is being built, before the controller wakes.

class GuiControl;
namespace engine {
class GameObject;
}

namespace content {

void BuildGameOverScreen(engine::GameObject* screen, GuiControl& gui);
void BuildRevivePopup(engine::GameObject* screen, GuiControl& gui);
void BuildChallengeCompletePopup(engine::GameObject* screen, GuiControl& gui);

}  // namespace content
