#pragma once
// The game's icons, painted in code into the interface's sprite atlas: flat shapes with a darker
// rim in the colours of the interface style (coin gold, gem blue, positive green, ...). Screens
// find them by name through Image::SetSprite once AddGameSprites has run.
//
// Names: coin, gem, star, crown, trophy, lock, hand, gear, boat, cart, calendar, clock, video,
// check, cross, arrow (pointing right), arrow_left, arrow_up, arrow_down, gift, and the white
// social glyphs icon_share, icon_like, icon_friends, icon_chat, which buttons tint.

#include <string>
#include <vector>

namespace content {

// Paints every icon into the atlas once per process; later calls do nothing.
void AddGameSprites();
// Every name AddGameSprites adds, in the order above.
const std::vector<std::string>& GameSpriteNames();

}  // namespace content
