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

    // --- For the end of a run and its popups; each default is what a scene without a shop does ---
    // ShopMenu.CreateShopObject: a collection card of the boat under `parent` (its model turning),
    // faded with `group` (may be null). Nothing for an unknown boat.
    virtual void CreateShopObject(const std::string& skinName, engine::GameObject* parent,
                                  engine::CanvasGroup* group) {}
    // ShopMenu.BuySkin(boat, false): the boat joins the collection and the shop file is written.
    // False when no shop took it (unknown boat, or no shop): the caller records it itself.
    virtual bool BuySkin(const std::string& skinName) { return false; }
    // UIShipSkin.Setup on an existing card object (one that has a UIShipSkin).
    virtual void SetupShipCard(const std::string& skinName, engine::GameObject* card) {}
    // ShopMenu.tryBoat: remember the boat to try after the next game over (a video's reward).
    virtual void TryBoat(const std::string& skinName) {}
    // ShopMenu.TryBoatSelected: in the main menu races the centred boat once; at game over resets
    // the game into one run of the remembered boat.
    virtual void TryBoatSelected() {}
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

    // StoreCard.currentOffer: where the card that asked for a reward sits (world position of its
    // button holder), none when no card asked; and forgetting it once paid.
    virtual std::optional<engine::Vector3> CurrentOfferPosition() const { return std::nullopt; }
    virtual void ClearCurrentOffer() {}
    // StoreScreen.Refresh(false), when gems were paid while the store is open.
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
    // The main menu's free-upgrade rule walks the buttons in order (0 .. count - 1).
    virtual int UpgradeButtonCount() const = 0;
    // Coins the button's next level costs.
    virtual double NextUpgradePrice(int button) const = 0;
    virtual void DisableFreeGraphics(int button) = 0;
};

// Offline earnings and the daily streak.
class StreakListener {
  public:
    virtual ~StreakListener() = default;
    virtual void SetDaysInARow() = 0;
};

}  // namespace ui
