#include "content/economy/ShopLayout.h"
#include "content/ui/screens/Screens.h"
#include "core/The.h"
#include "economy/ShopMenu.h"
#include "ui/GuiControl.h"

namespace content::ui {

// The boat collection: the carousel of boats and its buttons over a full-screen page.
engine::GameObject* BuildShop(const ScreenContext& c) {
    auto* shop = MakeScreen<ShopMenu>(c, "Shop");
    GuiControl* gui = &c.gui;
    BuildShopLayout(*shop, c.theme, [gui] { gui->CloseShopButton(); });
    // The screen sleeps until it first opens, and the interface asks it things before that.
    The::shop.Register(*shop);
    The::shopMenu = shop;
    return shop->gameObject();
}

}  // namespace content::ui
