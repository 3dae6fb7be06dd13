#include "content/economy/EconomyScreenLayouts.h"
#include "content/economy/MissionPools.h"
#include "content/ui/screens/Screens.h"
#include "core/GameLogic.h"
#include "core/The.h"
#include "economy/LuckyFindScreen.h"
#include "ui/GuiControl.h"

namespace content::ui {

engine::GameObject* BuildLuckyFind(const ScreenContext& c) {
    auto* screen = MakeScreen<LuckyFindScreen>(c, "LuckyFind");
    // No close cross: the reward is always collected.
    PopupParts frame = PopupFrame(c, screen->gameObject(), "LUCKY FIND", {960, 1300}, nullptr);
    BuildLuckyFindBody(*screen, frame.panel->gameObject(), c.theme);
    screen->startingRewards = StartingLuckyFinds();
    engine::Ref<GuiControl> gui(&c.gui);
    screen->continueGameOver = [gui] {
        if (gui && The::gameLogic) gui->GameOver(The::gameLogic->gameOverType, 0);
    };
    // Registered now: the interface closes every screen as it wakes, before their own Awake.
    The::luckyFindScreen = screen;
    The::luckyFind.Register(*screen);
    return screen->gameObject();
}

}  // namespace content::ui
