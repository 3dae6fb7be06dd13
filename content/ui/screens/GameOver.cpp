#include "content/ui/screens/Screens.h"
#include "ui/GuiControl.h"

namespace content::ui {

// The frame of the results; the cup, the reward and the collect button come with the end of a run.
engine::GameObject* BuildGameOver(const ScreenContext& c) {
    auto* screen = MakeScreen(c, "GameOver");
    PopupFrame(c, screen->gameObject(), "REWARD", {960, 1300}, nullptr);
    return screen->gameObject();
}

}  // namespace content::ui
