#include "content/ui/screens/Screens.h"
#include "ui/GuiControl.h"

namespace content::ui {

// The frame of the screen; its content comes with the screen's own behaviour.
engine::GameObject* BuildStore(const ScreenContext& c) {
    auto* screen = MakeScreen(c, "Store");
    GuiControl* gui = &c.gui;
    (void)gui;
    PopupFrame(c, screen->gameObject(), "STORE", {960, 1400}, [gui] { gui->CloseShopButton(); });
    return screen->gameObject();
}

}  // namespace content::ui
