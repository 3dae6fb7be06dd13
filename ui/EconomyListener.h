#pragma once
// What the interface controller asks of the economy screens (missions, boat collection, store,
// upgrades, daily streak). The economy sits above the interface, so it implements this and
// registers it in The::economy when its scene object wakes; with none registered every call is
// skipped and the answers below are the defaults of a scene without those screens.

#include <optional>
#include <string>

#include "engine/core/Vector3.h"

namespace engine {
class CanvasGroup;
class GameObject;
}  // namespace engine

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

    // --- The end of a run. Each has a default: what a scene without those screens does. ---
    // The lucky find screen has its content and takes over the run's mystery box; until it does,
    // the run goes on to the missions step and the results.
    virtual bool LuckyFindReady() const { return false; }
    // Challenges: count the finished run into the lifetime challenges; start them over after the
    // practice race.
    virtual void CheckGameOverChallanges() {}
    virtual void ResetChallenges() {}
    // Challenges.unlockedShips: boats a challenge unlocked that the player has not been shown yet,
    // oldest first.
    virtual bool HasUnlockedShips() const { return false; }
    virtual std::string FrontUnlockedShip() const { return {}; }
    virtual void PopUnlockedShip() {}
    // ShopMenu.CreateShopObject: the boat's model under `parent`, faded with `group`.
    virtual void CreateShopObject(const std::string& skinName, engine::GameObject* parent,
                                  engine::CanvasGroup* group) {}
    // ShopMenu.BuySkin(boat, false). False: no shop took the purchase, the caller records it itself.
    virtual bool BuySkin(const std::string& skinName) { return false; }
    // UIShipSkin.Setup: shows the boat on the boat card `card`.
    virtual void SetupShipCard(const std::string& skinName, engine::GameObject* card) {}
    // StoreCard.currentOffer: where the store card that asked for a reward sits, none when no card
    // asked; and forgetting it once paid.
    virtual std::optional<engine::Vector3> CurrentOfferPosition() const { return std::nullopt; }
    virtual void ClearCurrentOffer() {}
    // StoreScreen.Refresh(false), called while the store is open.
    virtual void RefreshStore() {}
};

}  // namespace ui
