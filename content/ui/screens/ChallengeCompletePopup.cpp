#include "content/ui/screens/Screens.h"
#include "ui/GuiControl.h"

namespace content::ui {

// The frame of the screen; its content comes with the screen's own behaviour.
engine::GameObject* BuildChallengeCompletePopup(const ScreenContext& c) {
    auto* screen = MakeScreen(c, "ChallengeCompletePopup");
    GuiControl* gui = &c.gui;
    (void)gui;
    PopupFrame(c, screen->gameObject(), "SHIP UNLOCKED", {900, 1100}, nullptr);
    return screen->gameObject();
}

}  // namespace content::ui
