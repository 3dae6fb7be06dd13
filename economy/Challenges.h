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

class Challenges : public engine::Component, public ui::ChallengesListener {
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
    void CheckGameOverChallanges() override;

    // ui::ChallengesListener
    void ResetPeriodChallenges() override { ResetChallenges(); }
    std::vector<std::string>& UnlockedShips() override { return unlockedShips; }

    // Adds a boat to the owned list (if not owned) and writes the shop file.
    static void UnlockSkin(const std::string& skinName);
    static bool Owns(const std::string& skinName);
};
