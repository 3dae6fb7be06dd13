#include "content/ui/screens/Screens.h"
#include "ui/GuiControl.h"

namespace content::ui {

// The frame of the screen; its content comes with the screen's own behaviour.
engine::GameObject* BuildRateUs(const ScreenContext& c) {
    auto* screen = MakeScreen(c, "RateUs");
    GuiControl* gui = &c.gui;
    (void)gui;
    PopupFrame(c, screen->gameObject(), "LOVE THE GAME", {900, 900}, [] { ::ui::MenuScreen::Close("RateUs", false, true); });
    return screen->gameObject();
}

}  // namespace content::ui
