#include "content/ui/screens/Screens.h"
#include "ui/GuiControl.h"

namespace content::ui {

// The frame of the screen; its content comes with the screen's own behaviour.
engine::GameObject* BuildOfflineCoins(const ScreenContext& c) {
    auto* screen = MakeScreen(c, "OfflineCoins");
    GuiControl* gui = &c.gui;
    (void)gui;
    PopupFrame(c, screen->gameObject(), "OFFLINE EARNINGS", {900, 900}, [] { ::ui::MenuScreen::Close("OfflineCoins", false, true); });
    return screen->gameObject();
}

}  // namespace content::ui
