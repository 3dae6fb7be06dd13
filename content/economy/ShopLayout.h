#pragma once
// The look of the boat collection and of the gem store: the objects their behaviour (ShopMenu,
// StoreScreen) works on, built on the screen's own object with the shared kit and style. The
// screens' builders in content/ui/screens call these; tests build the same screens through them.

#include <functional>

#include "engine/core/GameObject.h"
#include "engine/ui/UiKit.h"

class ShopMenu;
class StoreScreen;

namespace content {

// A full-screen page: carousel of cards (each a turning boat, its title, description and powers over the background of
// its look), the owned count, the position bar, the action button (play, buy with its gem price, or
// locked) and the try button. The ShopMenu sits on the screen's own full-screen object.
// `onClose` runs from the back arrow at the panel's top left.
void BuildShopLayout(ShopMenu& shop, const engine::UiKitTheme& theme, std::function<void()> onClose = {});

// Sections of the store (the daily strip with its two pages, free gems and gems for a video) and
// the card template; the daily pool comes from content/economy/OfferPool.
// `onClose` runs from the close cross at the panel's top right.
void BuildStoreLayout(StoreScreen& store, const engine::UiKitTheme& theme, std::function<void()> onClose = {});

}  // namespace content
