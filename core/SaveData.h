#pragma once
// The progress record: what the progress file holds. The member order below is the order of the
// members in the file, and the names are the file's member names: both are part of the format.
//
// Each row: type, name, the value a freshly made record holds, and whether it mirrors the Var field
// of the same name (Mirrored) or is written with its record default whatever Var holds (Fixed).
// Strings: an empty string is written as a null object and a null reads back as empty.

#include <string>

#include "core/Var.h"

// clang-format off
#define WAKEFLIP_SAVE_DATA_FIELDS(X)                                  \
    X(bool, harrowGdprOptIn, false, Mirrored)                         \
    X(bool, adsEnabled, true, Fixed)                                  \
    X(std::string, selectedShipName, Var::defaultAndroidShip, Mirrored) \
    X(std::string, tempSelectedShip, std::string(), Mirrored)         \
    X(bool, recievedUpdate2, true, Fixed)                             \
    X(int, timesUpgradedInLevel, 0, Mirrored)                         \
    X(double, bestEndOfRunScore, 0, Mirrored)                         \
    X(int, bestFlipsInRun, 0, Mirrored)                               \
    X(int, bestFlipsInJump, 0, Fixed)                                 \
    X(int, perfectLandingStreak, 0, Mirrored)                         \
    X(int, missionsSeen, 0, Mirrored)                                 \
    X(int, gameCount, 0, Mirrored)                                    \
    X(int, startingLevel, 0, Mirrored)                                \
    X(double, totalScore, 0, Mirrored)                                \
    X(int, secondCurrency, 0, Mirrored)                               \
    X(int, speedLevel, 1, Mirrored)                                   \
    X(int, boostLevel, 1, Mirrored)                                   \
    X(int, earningLevel, 1, Mirrored)                                 \
    X(int, offlinePointLevel, 1, Mirrored)                            \
    X(double, bestDistance, 0, Mirrored)                              \
    X(double, bestTravelDistance, 0, Mirrored)                        \
    X(double, totalDistance, 0, Mirrored)                             \
    X(bool, tutorialCompleted, false, Mirrored)                       \
    X(bool, firstRunEver, true, Mirrored)                             \
    X(int, lastDay, 0, Mirrored)                                      \
    X(int, daysInARow, 0, Mirrored)                                   \
    X(int, currentYear, 2018, Mirrored)                               \
    X(int, secondCurrencyRecievedDaily, 0, Mirrored)                  \
    X(int, interstitialCount, 0, Mirrored)                            \
    X(int, timesRateUsShown, 0, Mirrored)                             \
    X(float, controlSensitivity, 3300, Mirrored)                      \
    X(int, gemsForAdsToday, 0, Mirrored)                              \
    X(int, missionDate, 500, Mirrored)                                \
    X(int, crownRecievedTimes, 0, Mirrored)                           \
    X(int, flipCount, 0, Mirrored)                                    \
    X(int, timesWon, 0, Mirrored)                                     \
    X(int, timesFinished, 0, Mirrored)                                \
    X(int, timesCrashed, 0, Mirrored)                                 \
    X(int, coinsEarned, 0, Mirrored)                                  \
    X(int, coinsCollectedOnTrack, 0, Mirrored)                        \
    X(int, coinsFromFlips, 0, Mirrored)                               \
    X(int, doubleFlips, 0, Mirrored)                                  \
    X(int, tripleFlips, 0, Mirrored)                                  \
    X(int, jumps, 0, Mirrored)                                        \
    X(int, waveJumps, 0, Mirrored)                                    \
    X(int, rampJumps, 0, Mirrored)                                    \
    X(int, overtakes, 0, Mirrored)                                    \
    X(int, timesBumpedOppenent, 0, Mirrored)                          \
    X(int, luckyFindCount, 0, Mirrored)                               \
    X(int, sinkInARow, 0, Mirrored)                                   \
    X(int, luckyFindCountTotal, 0, Mirrored)                          \
    X(bool, hadSuccessfulLogin, false, Mirrored)                      \
    X(bool, rateUsPopUpShown, false, Mirrored)                        \
    X(int, crownRecievedTotal, 0, Mirrored)                           \
    X(int, totalFlips, 0, Mirrored)                                   \
    X(int, timesWonTotal, 0, Mirrored)                                \
    X(int, timesFinishedTotal, 0, Mirrored)                           \
    X(int, timesCrashedTotal, 0, Mirrored)                            \
    X(int, coinsEarnedTotal, 0, Mirrored)                             \
    X(int, coinsCollectedOnTrackTotal, 0, Mirrored)                   \
    X(int, coinsFromFlipsTotal, 0, Mirrored)                          \
    X(int, doubleFlipsTotal, 0, Mirrored)                             \
    X(int, tripleFlipsTotal, 0, Mirrored)                             \
    X(int, jumpsTotal, 0, Mirrored)                                   \
    X(int, waveJumpsTotal, 0, Mirrored)                               \
    X(int, rampJumpsTotal, 0, Mirrored)                               \
    X(int, overtakesTotal, 0, Mirrored)                               \
    X(int, timesBumpedOppenentTotal, 0, Mirrored)                     \
    X(bool, brindleFbFollow, false, Mirrored)                         \
    X(bool, brindleInstagramFollow, false, Mirrored)                  \
    X(bool, brindleTwitterFollow, false, Mirrored)                    \
    X(bool, harrowFbFollow, false, Mirrored)                          \
    X(bool, harrowInstagramFollow, false, Mirrored)                   \
    X(bool, harrowTwitterFollow, false, Mirrored)
// clang-format on

struct SaveData {
#define WAKEFLIP_SAVE_DATA_DECLARE(type, name, init, mirror) type name = init;
    WAKEFLIP_SAVE_DATA_FIELDS(WAKEFLIP_SAVE_DATA_DECLARE)
#undef WAKEFLIP_SAVE_DATA_DECLARE

    static constexpr int kFieldCount = 74;

    // Copies the Var values into the record; the Fixed fields keep their record defaults.
    void CreateSaveData();
    // Copies the record into Var. A stored controlSensitivity of 0 becomes 3300; the tutorial and the
    // boat-list migration count as done whatever the file says; the Fixed fields are not copied.
    void ApplyData() const;

    // f(name, field) for every field in file order; the codec and the support tool use it.
    template <class F>
    void ForEachField(F&& f) {
#define WAKEFLIP_SAVE_DATA_VISIT(type, name, init, mirror) f(#name, name);
        WAKEFLIP_SAVE_DATA_FIELDS(WAKEFLIP_SAVE_DATA_VISIT)
#undef WAKEFLIP_SAVE_DATA_VISIT
    }
    template <class F>
    void ForEachField(F&& f) const {
        const_cast<SaveData*>(this)->ForEachField([&](const char* n, const auto& v) { f(n, v); });
    }

    bool operator==(const SaveData&) const = default;
};
