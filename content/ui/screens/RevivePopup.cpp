#include "content/ui/screens/Screens.h"
#include "ui/GuiControl.h"

namespace content::ui {

// The frame of the screen; its content comes with the screen's own behaviour.
engine::GameObject* BuildRevivePopup(const ScreenContext& c) {
    auto* screen = MakeScreen(c, "RevivePopup");
    GuiControl* gui = &c.gui;
    (void)gui;
    PopupFrame(c, screen->gameObject(), "REVIVE", {860, 800}, nullptr);
    return screen->gameObject();
}

}  // namespace content::ui
