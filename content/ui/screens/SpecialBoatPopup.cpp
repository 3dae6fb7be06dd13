#include "content/ui/screens/Screens.h"
#include "ui/GuiControl.h"

namespace content::ui {

// The frame of the screen; its content comes with the screen's own behaviour.
engine::GameObject* BuildSpecialBoatPopup(const ScreenContext& c) {
    auto* screen = MakeScreen(c, "SpecialBoatPopup");
    GuiControl* gui = &c.gui;
    (void)gui;
    PopupFrame(c, screen->gameObject(), "SPECIAL OFFER", {900, 1100}, [] { ::ui::MenuScreen::Close("SpecialBoatPopup", false, true); });
    return screen->gameObject();
}

}  // namespace content::ui
