#pragma once
// The activities that missions and boat unlocks measure: the words that describe a challenge, the
// Var counter that measures it, the start-over of the per-period counters, and the boats the daily
// streak unlocks. One per scene, registered as The::challanges.

#include <functional>
#include <string>
#include <vector>

#include "core/ChallengeType.h"
#include "engine/core/Component.h"
#include "ui/EconomyListeners.h"

class Challenges : public engine::Component {
  public:
    // Boats unlocked and not yet announced, oldest first; empty when the component starts.
    std::vector<std::string> unlockedShips;
    // Scene binding: the interface shows the front boat of `unlockedShips` in its popup.
    std::function<void()> showUnlockedBoat;

    void Awake() override;
    void OnDestroy() override;

    // The text a player reads for a challenge with target `val`.
    static std::string GetDescription(ChallengeType type, double val);
    // The counter that measures `type` now; 0 for kinds no counter measures.
    static double GetProgress(ChallengeType type);
    // Every per-period counter back to 0; the lifetime (...Total) twins stay.
    static void ResetChallenges();
    // Unlocks every boat whose days-in-a-row target the streak has reached.
    void CheckPlaysDaysCompleteChallenges();
    // Run at every game over. No lifetime challenge is checked there: boats are unlocked by the
    // streak, by gems and by follows only.
    void CheckGameOverChallanges();

    // Adds a boat to the owned list (if not owned) and writes the shop file.
    static void UnlockSkin(const std::string& skinName);
    static bool Owns(const std::string& skinName);

  private:
    // The interface's side (The::challengeListener). A separate object because the listener's
    // ResetChallenges is a member call and ours is static.
    class ForInterface : public ui::ChallengesListener {
      public:
        explicit ForInterface(Challenges& c) : c_(c) {}
        void CheckGameOverChallanges() override { c_.CheckGameOverChallanges(); }
        void ResetChallenges() override { Challenges::ResetChallenges(); }
        bool HasUnlockedShips() const override { return !c_.unlockedShips.empty(); }
        std::string FrontUnlockedShip() const override {
            return c_.unlockedShips.empty() ? std::string() : c_.unlockedShips.front();
        }
        void PopUnlockedShip() override {
            if (!c_.unlockedShips.empty()) c_.unlockedShips.erase(c_.unlockedShips.begin());
        }

      private:
        Challenges& c_;
    };
    ForInterface forInterface_{*this};
};
