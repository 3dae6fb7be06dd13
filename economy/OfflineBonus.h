#pragma once
// The time the player is away: coins for the hours since the app last went to the background
// (capped at a day, offered in the "OfflineCoins" popup with a double button), and the streak of
// calendar days on which the game was started, which unlocks the streak boats.
//
// Both read GameLogic::clock, so tests move days and hours by setting it. Lives on an object that
// stays active (not on the popup, which the screen registry deactivates), so it wakes with the
// scene and keeps its pay-out running while the popup closes.

#include <cstdint>
#include <ctime>
#include <functional>
#include <optional>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/sequence/Sequence.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "ui/EconomyListeners.h"

class OfflineBonus : public engine::Component, public ui::StreakListener {
  public:
    static constexpr const char* kLastSessionKey = "lastSessionTime";
    static constexpr const char* kScreenName = "OfflineCoins";

    engine::Ref<engine::Text> pointsGained;
    engine::Ref<engine::Text> doublePointsText;
    engine::Ref<engine::RectTransform> coinPosition;  // where the coin shower starts
    engine::Ref<engine::Button> doublePointsButton;
    bool used = false;
    // Unlocks the boats the streak has earned; set by the challenges when they wake.
    std::function<void()> checkPlaysDaysCompleteChallenges;

    float pointsToGain() const { return pointsToGain_; }

    void SetDaysInARow() override;
    void AddDayInARow();
    void ResetDaysInARow();
    void AddOfflinePoints();
    void ClosePopup();
    void DoublePointsButton();
    void AddDoublePoints();
    engine::Sequence CloseSequence();

    // A moment as the store keeps it: 100 ns steps since 1 January 1601, UTC.
    static int64_t FileTime(std::time_t t);
    // The stored moment; none when the key is absent, holds -1 or is not a number.
    static std::optional<int64_t> StoredSessionTime();
    // Records now as the moment the app left and saves the progress.
    static void RecordSessionEnd();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

  private:
    engine::Sequence OfferWhenLoaded();
    float pointsToGain_ = 0;
    bool recordedQuit_ = false;
};
