#pragma once
// What the interface controller asks of the economy screens (missions, boat collection, store,
// upgrades, daily streak). The economy sits above the interface, so it implements this and
// registers it in The::economy when its scene object wakes; with none registered every call is
// skipped and the answers below are the defaults of a scene without those screens.

#include <string>

namespace ui {

class EconomyListener {
  public:
    virtual ~EconomyListener() = default;
    virtual void GenerateMissions() = 0;
    virtual void CheckNewMissions() = 0;
    virtual bool AllMissionsComplete() const = 0;
    virtual void RefreshUpgradeButtons() = 0;
    // ShopMenu's flag: a boat the player can afford is not owned yet. Set only, never cleared here.
    virtual bool HasNewShips() const = 0;
    virtual void SetHasNewShips() = 0;
    // Hours since the store's timed gems were last taken.
    virtual double TimedGemsWaitTimeHours() const = 0;
    virtual void SetDaysInARow() = 0;
    // Puts the offered boat into the special boat popup before it opens.
    virtual void SetSpecialBoat(const std::string& skinName) = 0;
};

}  // namespace ui
