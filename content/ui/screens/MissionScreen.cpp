#include "content/ui/screens/Screens.h"
#include "ui/GuiControl.h"

namespace content::ui {

// The frame of the screen; its content comes with the screen's own behaviour.
engine::GameObject* BuildMissionScreen(const ScreenContext& c) {
    auto* screen = MakeScreen(c, "MissionScreen");
    GuiControl* gui = &c.gui;
    (void)gui;
    PopupFrame(c, screen->gameObject(), "TODAY'S MISSIONS", {960, 1300}, [gui] { gui->CloseMissionButton(); });
    return screen->gameObject();
}

}  // namespace content::ui
