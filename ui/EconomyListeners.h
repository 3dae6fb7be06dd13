#pragma once
// What the interface controller asks of the economy's screens. The economy sits above the
// interface, so each screen implements its listener and registers itself in its slot of The when it
// wakes (`The::missions.Register(*this)`); the slot empties when the screen goes. With none
// registered the interface skips the call and takes the answer of a scene without that screen.
//
// One small interface per screen, so each screen's code stays on its own.

#include <optional>
#include <string>

#include "engine/core/Vector3.h"

namespace engine {
class CanvasGroup;
class GameObject;
}  // namespace engine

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
    // ShopMenu.CreateShopObject: the boat's model under `parent`, faded with `group`.
    virtual void CreateShopObject(const std::string& skinName, engine::GameObject* parent,
                                  engine::CanvasGroup* group) {}
    // ShopMenu.BuySkin(boat, false). False: no shop took the purchase, the caller records it itself.
    virtual bool BuySkin(const std::string& skinName) { return false; }
    // UIShipSkin.Setup: shows the boat on the boat card `card`.
    virtual void SetupShipCard(const std::string& skinName, engine::GameObject* card) {}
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
    // StoreCard.currentOffer: where the store card that asked for a reward sits, none when no card
    // asked; and forgetting it once paid.
    virtual std::optional<engine::Vector3> CurrentOfferPosition() const { return std::nullopt; }
    virtual void ClearCurrentOffer() {}
    // StoreScreen.Refresh(false), called while the store is open.
    virtual void RefreshStore() {}
};

// The lifetime challenges.
class ChallengesListener {
  public:
    virtual ~ChallengesListener() = default;
    // Count the finished run into the lifetime challenges; start them over after the practice race.
    virtual void CheckGameOverChallanges() = 0;
    virtual void ResetChallenges() = 0;
    // Challenges.unlockedShips: boats a challenge unlocked that the player has not been shown yet,
    // oldest first.
    virtual bool HasUnlockedShips() const = 0;
    virtual std::string FrontUnlockedShip() const = 0;
    virtual void PopUnlockedShip() = 0;
};

// The lucky find screen.
class LuckyFindListener {
  public:
    virtual ~LuckyFindListener() = default;
    // It has its content and takes over the run's mystery box; until it does, the run goes on to
    // the missions step and the results.
    virtual bool LuckyFindReady() const = 0;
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
