#pragma once
// The look of the boat collection and of the gem store: the objects their behaviour (ShopMenu,
// StoreScreen) works on, built on the screen's own object with the shared kit and style. The
// screens' builders in content/ui/screens call these; tests build the same screens through them.

#include "engine/core/GameObject.h"
#include "engine/ui/UiKit.h"

class ShopMenu;
class StoreScreen;

namespace content {

// Carousel of cards (each a turning boat, its title, description and powers over the background of
// its look), the owned count, the position bar, the action button (play, buy with its gem price, or
// locked) and the try button. `screen` is the screen's full-screen object holding the ShopMenu.
void BuildShopLayout(ShopMenu& shop, const engine::UiKitTheme& theme);

// Sections of the store (the daily strip with its two pages, free gems and gems for a video) and
// the card template; the daily pool comes from content/economy/OfferPool.
void BuildStoreLayout(StoreScreen& store, const engine::UiKitTheme& theme);

}  // namespace content
