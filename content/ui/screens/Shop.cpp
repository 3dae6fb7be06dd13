#include "content/ui/screens/Screens.h"
#include "ui/GuiControl.h"

namespace content::ui {

// The frame of the boat collection; its cards come with the collection's own behaviour.
engine::GameObject* BuildShop(const ScreenContext& c) {
    auto* screen = MakeScreen(c, "Shop");
    GuiControl* gui = &c.gui;
    PageFrame(c, screen->gameObject(), "BOAT COLLECTION", [gui] { gui->CloseShopButton(); });
    return screen->gameObject();
}

}  // namespace content::ui
