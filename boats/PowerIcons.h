#pragma once
// The icon of each boat power, for the power lines in menus. The icon table belongs to the shop,
// which sits above the boats and registers it as The::powerIcons; without it a line shows no icon.

#include <memory>

#include "boats/BoatPower.h"

namespace engine {
class Texture;
}

class PowerIcons {
  public:
    virtual ~PowerIcons() = default;

    // The sprite of the first icon-table entry for `type`; null when none matches.
    virtual std::shared_ptr<engine::Texture> PowerIcon(BoatPower::Type type) const = 0;
};
