#include "content/economy/ShopLayout.h"
#include "content/ui/screens/Screens.h"
#include "economy/ShopMenu.h"
#include "ui/GuiControl.h"

namespace content::ui {

// The boat collection: the carousel of boats and its buttons over a full-screen page.
engine::GameObject* BuildShop(const ScreenContext& c) {
    auto* shop = MakeScreen<ShopMenu>(c, "Shop");
    GuiControl* gui = &c.gui;
    BuildShopLayout(*shop, c.theme, [gui] { gui->CloseShopButton(); });
    return shop->gameObject();
}

}  // namespace content::ui
