#include "content/economy/EconomyScreenLayouts.h"
#include "content/ui/screens/Screens.h"
#include "core/GameLogic.h"
#include "core/The.h"
#include "economy/MissionScreen.h"
#include "ui/GuiControl.h"

namespace content::ui {

engine::GameObject* BuildMissionScreen(const ScreenContext& c) {
    auto* screen = MakeScreen<MissionScreen>(c, "MissionScreen");
    GuiControl* gui = &c.gui;
    PopupParts frame = PopupFrame(c, screen->gameObject(), "TODAY'S MISSIONS", {960, 1300},
                                  [screen] { screen->CloseButton(); });
    screen->titleText = frame.title;
    BuildMissionScreenBody(*screen, frame.panel->gameObject(), c.theme);
    engine::Ref<GuiControl> guiRef(gui);
    screen->nextAfterRun = [guiRef] {
        if (guiRef && The::gameLogic) guiRef->GameOver(The::gameLogic->gameOverType, 0);
    };
    // The interface closes every screen as it wakes, so a screen's own Awake runs only when it
    // first opens; the interface needs the missions at once.
    The::missionScreen = screen;
    The::missions.Register(*screen);
    return screen->gameObject();
}

}  // namespace content::ui
