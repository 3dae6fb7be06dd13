#pragma once
// What the interface controller asks of the economy's screens. The economy sits above the
// interface, so each screen implements its listener and registers itself in its slot of The when it
// wakes (`The::missions.Register(*this)`); the slot empties when the screen goes. With none
// registered the interface skips the call and takes the answer of a scene without that screen.
//
// One small interface per screen, so each screen's code stays on its own.

#include <string>

namespace ui {

// The missions screen.
class MissionsListener {
  public:
    virtual ~MissionsListener() = default;
    virtual void GenerateMissions() = 0;
    virtual void CheckNewMissions() = 0;
    virtual bool AllMissionsComplete() const = 0;
};

// The boat collection.
class ShopListener {
  public:
    virtual ~ShopListener() = default;
    // ShopMenu's flag: a boat the player can afford is not owned yet. Raised here, never cleared.
    virtual bool HasNewShips() const = 0;
    virtual void SetHasNewShips() = 0;
};

// The special boat offer popup: puts the offered boat in before it opens.
class SpecialBoatListener {
  public:
    virtual ~SpecialBoatListener() = default;
    virtual void SetSpecialBoat(const std::string& skinName) = 0;
};

// The gem store.
class StoreListener {
  public:
    virtual ~StoreListener() = default;
    // Hours since the store's timed gems were last taken.
    virtual double TimedGemsWaitTimeHours() const = 0;
};

// The upgrade buttons of the main menu.
class UpgradesListener {
  public:
    virtual ~UpgradesListener() = default;
    virtual void RefreshUpgradeButtons() = 0;
};

// Offline earnings and the daily streak.
class StreakListener {
  public:
    virtual ~StreakListener() = default;
    virtual void SetDaysInARow() = 0;
};

}  // namespace ui
