#include "content/ui/screens/Screens.h"
#include "ui/GuiControl.h"

namespace content::ui {

// The frame of the settings; the switches and the slider come with the options' own behaviour.
engine::GameObject* BuildOptions(const ScreenContext& c) {
    auto* screen = MakeScreen(c, "Options");
    GuiControl* gui = &c.gui;
    PopupFrame(c, screen->gameObject(), "SETTINGS", {900, 1000}, [gui] { gui->CloseOptionsButton(); });
    return screen->gameObject();
}

}  // namespace content::ui
