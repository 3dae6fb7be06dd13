#include "content/economy/ShopLayout.h"
#include "content/ui/screens/Screens.h"
#include "core/The.h"
#include "economy/StoreScreen.h"
#include "ui/GuiControl.h"

namespace content::ui {

// The gem store: the daily offer, free gems and gems for a video in one popup.
engine::GameObject* BuildStore(const ScreenContext& c) {
    auto* store = MakeScreen<StoreScreen>(c, "Store");
    GuiControl* gui = &c.gui;
    BuildStoreLayout(*store, c.theme, [gui] { gui->CloseShopButton(); });
    // The screen sleeps until it first opens, and the interface asks it things before that.
    The::store.Register(*store);
    return store->gameObject();
}

}  // namespace content::ui
