#pragma once
// One builder per screen of the interface, each in its own file named after the screen. A builder
// makes the screen's object under the root (MakeScreen), its layout, and fills the fields of
// GuiControl that belong to it. The interface scene calls them in the order of the screen table.

#include "content/ui/ScreenFrame.h"

namespace content::ui {

engine::GameObject* BuildMainScreen(const ScreenContext& c);
engine::GameObject* BuildInGame(const ScreenContext& c);
engine::GameObject* BuildGameOver(const ScreenContext& c);
engine::GameObject* BuildStore(const ScreenContext& c);
engine::GameObject* BuildShop(const ScreenContext& c);
engine::GameObject* BuildMissionScreen(const ScreenContext& c);
engine::GameObject* BuildOptions(const ScreenContext& c);
engine::GameObject* BuildLuckyFind(const ScreenContext& c);
engine::GameObject* BuildChallengeCompletePopup(const ScreenContext& c);
engine::GameObject* BuildSpecialBoatPopup(const ScreenContext& c);
engine::GameObject* BuildRateUs(const ScreenContext& c);
engine::GameObject* BuildIntegrationLoading(const ScreenContext& c);
engine::GameObject* BuildExitPopup(const ScreenContext& c);
engine::GameObject* BuildRevivePopup(const ScreenContext& c);
engine::GameObject* BuildPowerUpPopup(const ScreenContext& c);
engine::GameObject* BuildOfflineCoins(const ScreenContext& c);

}  // namespace content::ui
