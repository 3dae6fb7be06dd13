// The saving and loading operations of Var: progress, owned boats, missions, and the progress reset.

#include <cmath>

#include "core/SaveFiles.h"
#include "core/Var.h"
#include "engine/core/Log.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/KeyValueStore.h"

namespace {

// What play can make of each saved number. Anything outside came from a damaged or edited file (or
// an older version's keys) and is brought to the nearest bound.
struct IntBound {
    // Goes into the warning text and nowhere else: the value is reached through `field`, so a
    // misspelt name alters the log but not the check.
    const char* name;
    int* field;
    // Both ends are allowed values, and `lo` must not be above `hi`.
    int lo, hi;
};
constexpr int kCounter = Var::kMaxCounter;
// The rows point straight at Var's static fields, so a new saved number is checked on load only
// once it has a row here.
const IntBound kIntBounds[] = {
    {"timesUpgradedInLevel", &Var::timesUpgradedInLevel, 0, 5},
    {"bestFlipsInRun", &Var::bestFlipsInRun, 0, kCounter},
    {"perfectLandingStreak", &Var::perfectLandingStreak, 0, kCounter},
    {"missionsSeen", &Var::missionsSeen, 0, kCounter},
    {"gameCount", &Var::gameCount, 0, kCounter},
    {"startingLevel", &Var::startingLevel, 0, Var::kMaxLevel},
    {"secondCurrency", &Var::secondCurrency, 0, Var::kMaxGems},
    {"speedLevel", &Var::speedLevel, 1, Var::kMaxSpeedLevel},
    {"boostLevel", &Var::boostLevel, 1, Var::kMaxUpgradeLevel},
    {"earningLevel", &Var::earningLevel, 1, Var::kMaxUpgradeLevel},
    {"offlinePointLevel", &Var::offlinePointLevel, 1, Var::kMaxUpgradeLevel},
    {"lastDay", &Var::lastDay, 0, 366},
    {"daysInARow", &Var::daysInARow, 0, kCounter},
    {"currentYear", &Var::currentYear, 0, 9999},
    {"secondCurrencyRecievedDaily", &Var::secondCurrencyRecievedDaily, 0, kCounter},
    {"interstitialCount", &Var::interstitialCount, 0, kCounter},
    {"timesRateUsShown", &Var::timesRateUsShown, 0, kCounter},
    {"gemsForAdsToday", &Var::gemsForAdsToday, 0, kCounter},
    {"missionDate", &Var::missionDate, 0, 500},  // a day of the year, or 500 before the first set
    {"sinkInARow", &Var::sinkInARow, 0, kCounter},
    {"crownRecievedTimes", &Var::crownRecievedTimes, 0, kCounter},
    {"crownRecievedTotal", &Var::crownRecievedTotal, 0, kCounter},
    {"flipCount", &Var::flipCount, 0, kCounter},
    {"totalFlips", &Var::totalFlips, 0, kCounter},
    {"timesWon", &Var::timesWon, 0, kCounter},
    {"timesWonTotal", &Var::timesWonTotal, 0, kCounter},
    {"timesFinished", &Var::timesFinished, 0, kCounter},
    {"timesFinishedTotal", &Var::timesFinishedTotal, 0, kCounter},
    {"timesCrashed", &Var::timesCrashed, 0, kCounter},
    {"timesCrashedTotal", &Var::timesCrashedTotal, 0, kCounter},
    {"coinsEarned", &Var::coinsEarned, 0, kCounter},
    {"coinsEarnedTotal", &Var::coinsEarnedTotal, 0, kCounter},
    {"coinsCollectedOnTrack", &Var::coinsCollectedOnTrack, 0, kCounter},
    {"coinsCollectedOnTrackTotal", &Var::coinsCollectedOnTrackTotal, 0, kCounter},
    {"coinsFromFlips", &Var::coinsFromFlips, 0, kCounter},
    {"coinsFromFlipsTotal", &Var::coinsFromFlipsTotal, 0, kCounter},
    {"doubleFlips", &Var::doubleFlips, 0, kCounter},
    {"doubleFlipsTotal", &Var::doubleFlipsTotal, 0, kCounter},
    {"tripleFlips", &Var::tripleFlips, 0, kCounter},
    {"tripleFlipsTotal", &Var::tripleFlipsTotal, 0, kCounter},
    {"jumps", &Var::jumps, 0, kCounter},
    {"jumpsTotal", &Var::jumpsTotal, 0, kCounter},
    {"waveJumps", &Var::waveJumps, 0, kCounter},
    {"waveJumpsTotal", &Var::waveJumpsTotal, 0, kCounter},
    {"rampJumps", &Var::rampJumps, 0, kCounter},
    {"rampJumpsTotal", &Var::rampJumpsTotal, 0, kCounter},
    {"overtakes", &Var::overtakes, 0, kCounter},
    {"overtakesTotal", &Var::overtakesTotal, 0, kCounter},
    {"timesBumpedOppenent", &Var::timesBumpedOppenent, 0, kCounter},
    {"timesBumpedOppenentTotal", &Var::timesBumpedOppenentTotal, 0, kCounter},
    {"luckyFindCount", &Var::luckyFindCount, 0, kCounter},
    {"luckyFindCountTotal", &Var::luckyFindCountTotal, 0, kCounter},
};

// Real numbers also meet NaN, which has no nearest bound: it takes the value a new player starts
// with.
template <class T>
struct RealBound {
    const char* name;
    T* field;
    T lo, hi, fresh;
};
// The last column is the NaN replacement; the two before it are the inclusive bounds.
const RealBound<double> kDoubleBounds[] = {
    {"totalScore", &Var::totalScore, 0, Var::kMaxCoins, 0},
    {"bestEndOfRunScore", &Var::bestEndOfRunScore, 0, Var::kMaxCoins, 0},
    {"bestDistance", &Var::bestDistance, 0, Var::kMaxDistance, 0},
    {"bestTravelDistance", &Var::bestTravelDistance, 0, Var::kMaxDistance, 0},
    {"totalDistance", &Var::totalDistance, 0, Var::kMaxDistance, 0},
};
// Here the replacement differs from the lower bound: a sensitivity of 0 becomes 1, while NaN
// becomes 3300.
const RealBound<float> kFloatBounds[] = {
    {"controlSensitivity", &Var::controlSensitivity, 1, Var::kMaxControlSensitivity, 3300},
};

// Brings `value` into lo..hi in place, logs the change and returns true if there was one. With
// bounds 1..5, a 0 becomes 1, a 9 becomes 5 and a 3 is left alone without a log line. `what` names
// the kind of data for the log.
template <class T>
bool Clamp(const char* what, const char* name, T& value, T lo, T hi, T fresh) {
    T clamped = value;
    // NaN is tested first because it compares false with both bounds and would otherwise pass
    // through unchanged. The cast lets the same template accept int, for which this branch is
    // never taken.
    if (std::isnan(static_cast<double>(value)))
        clamped = fresh;
    else if (value < lo)
        clamped = lo;
    else if (value > hi)
        clamped = hi;
    // A NaN in `value` equals nothing, so it gets past this return and is replaced below.
    if (clamped == value) return false;
    if (std::isnan(static_cast<double>(value)))
        engine::Log::Warning(what, ": \"", name, "\" is not a number; using ", clamped);
    else
        engine::Log::Warning(what, ": \"", name, "\" = ", value, " is outside ", lo, "..", hi, "; using ",
                             clamped);
    value = clamped;
    return true;
}

}  // namespace

// Runs over Var's fields after they have been filled, and returns how many had to be corrected,
// each true from Clamp adding 1.
int Var::ClampLoadedValues() {
    int changed = 0;
    // An int cannot be NaN, so passing `lo` as the fresh value merely fills the parameter.
    for (const IntBound& b : kIntBounds)
        changed += Clamp("Save", b.name, *b.field, b.lo, b.hi, b.lo);
    for (const auto& b : kDoubleBounds)
        changed += Clamp("Save", b.name, *b.field, b.lo, b.hi, b.fresh);
    for (const auto& b : kFloatBounds)
        changed += Clamp("Save", b.name, *b.field, b.lo, b.hi, b.fresh);
    return changed;
}

// The leading `::` is needed: inside Var the plain name SaveData means this method, not the record
// type.
void Var::SaveData() {
    ::SaveData record;
    record.CreateSaveData();
    SaveFiles::WriteProgress(record);
}

// Fills Var from the progress file, or from the older keys when that file is not readable. Only
// the second path ends in a save; after a normal load, corrected values stay in memory until the
// next SaveData.
void Var::LoadData() {
    ::SaveData record;
    SaveFileRead state = SaveFiles::ReadProgress(record);
    if (state == SaveFileRead::Loaded) {
        record.ApplyData();
        // Must follow ApplyData, since the bounds are checked on Var's fields and not on the
        // record.
        ClampLoadedValues();
        return;
    }
    // Reached for every result other than Loaded, so a damaged file and an absent one both fall
    // back to the older keys. Those numbers go through the same bounds before SaveData writes them
    // out.
    SaveFiles::ImportOlderKeys();
    ClampLoadedValues();
    if (state == SaveFileRead::Damaged && engine::DataFolder::Exists(shopSaveString)) {
        // The shop file proves this install is past the one-time boat-list migration; without this
        // the interface would reset the owned boats and overwrite a good shop file.
        recievedUpdate2 = true;
        engine::Log::Info("Save: keeping the owned boats of \"", shopSaveString, "\"");
    }
    SaveData();
}

void Var::SaveShopData() {
    SaveFiles::WriteShop(ShopData{boughtShips});
}

// Fills the owned list from the shop file and writes nothing back. An unreadable file also resets
// the selected boat, whereas a readable but empty list restores the default boat and leaves the
// selection as it was.
void Var::LoadShopData() {
    ShopData record;
    if (SaveFiles::ReadShop(record) == SaveFileRead::Loaded) {
        boughtShips = std::move(record.boughtShips);
        // Every player owns the default boat; a list without any boat is a damaged one.
        if (boughtShips.empty()) {
            engine::Log::Warning("Save: \"", shopSaveString, "\" owns no boat; giving back ",
                                 defaultAndroidShip);
            boughtShips = {defaultAndroidShip};
        }
        return;
    }
    // List and selection change together, so the selection cannot name a boat that the shortened
    // list lacks.
    boughtShips = {defaultAndroidShip};
    selectedShipName = defaultAndroidShip;
}

// Passes the result of the write on to the caller, unlike SaveData and SaveShopData, which return
// nothing.
bool Var::SaveMissionData(const CurrentMissions& missions) {
    return SaveFiles::WriteMissions(missions);
}

// Returns an empty optional when ReadMissions gives none; otherwise each mission is corrected in
// place before the caller sees it.
std::optional<CurrentMissions> Var::LoadMissionData() {
    std::optional<CurrentMissions> missions = SaveFiles::ReadMissions();
    if (!missions) return missions;
    // The reward is added to the gem balance and the target divides the progress bar.
    for (MissionSaveData& m : missions->missions) {
        Clamp("Missions", "reward", m.reward, 0, kMaxMissionReward, 0);
        // The lower bound of 1 keeps the divisor away from zero: a target of 0 or -3 becomes 1,
        // and NaN becomes 50. The bounds are written as doubles because Clamp deduces one type
        // from all its value arguments.
        Clamp("Missions", "challangeCompleteValue", m.challangeCompleteValue, 1.0,
              static_cast<double>(kMaxCounter), 50.0);
    }
    return missions;
}

// Puts the owned list back to the default boat and saves it, empties the key-value store, then
// writes a default progress record.
void Var::ResetData() {
    boughtShips = {defaultAndroidShip};
    selectedShipName = defaultAndroidShip;
    SaveShopData();
    auto& kv = engine::KeyValueStore::Shared();
    // This removes every key in the shared store, including any that other code keeps there.
    kv.DeleteAll();
    kv.Flush();
    // A default-built record is written directly, without the CreateSaveData step that SaveData
    // runs first.
    SaveFiles::WriteProgress(::SaveData{});
    score = 0;
}
