#pragma once
// The game's global state: everything that must outlive a reload of the "Game" scene (it is reloaded
// after every run) or that several components tune or read. Static members only; never instantiated.
//
// "saved" below marks a value the save file writes and restores; "remote" a value remote tuning may
// replace once per launch. Initial values are the ones a fresh install starts with.

#include <optional>
#include <string>
#include <vector>

#include "engine/sequence/Sequence.h"

struct CurrentMissions;

class Var {
  public:
    Var() = delete;

    // --- Currencies and run results ---
    // Coins of the current run. Starts at 5 for the first run of a launch only: it is cleared to 0
    // when a run's coins are collected and by ResetData.
    static inline double score = 5;
    static inline double totalScore = 0;          // coin balance; saved
    static inline int secondCurrency = 0;         // gem balance; saved
    static inline double totalDistance = 0;       // world units over all runs; saved
    static inline double bestDistance = 0;        // as restored from the save
    static inline double bestTravelDistance = 0;  // furthest world Z at a game over in this level; saved
    static inline double bestEndOfRunScore = 0;   // saved
    static inline int bestFlipsInRun = 0;         // saved
    static inline int bestRacePosition = 1000;    // best finish in this level; 1000 = none yet
    static inline int perfectLandingStreak = 0;   // saved

    // --- Upgrades (levels start at 1) ---
    static inline int speedLevel = 1;            // saved; no upgrade raises it
    static inline int boostLevel = 1;            // flip-boost upgrade; saved
    static inline int earningLevel = 1;          // saved; at 1 a track coin is worth exactly 1
    static inline int offlinePointLevel = 1;     // saved
    static inline int timesUpgradedInLevel = 0;  // 0..5; saved
    static inline int gamesToFreeUpgrade = 3;
    static inline int maxUpgradeForAdNotifications = 3;  // remote
    static inline int upgradeForAdNotificationCount = 0;
    static inline float offlineCoinsPerHour = 10;  // per offline-earnings level; remote
    static inline bool upgradeForAdUsed = false;

    // --- Level and track ---
    static inline int startingLevel = 0;             // current level, 0 = first; saved
    static inline double levelCompleteDistance = 0;  // world units
    static inline float levelDistanceStart = 0;      // world Z where the level starts
    static inline float trackWidth = 14;             // world units
    static inline float tileLength = 28;             // world units

    // --- Handling ---
    static inline float controlSensitivity = 3300;  // on water; saved
    static inline float airControlSensitivity = 1000;
    static inline float boostTime = 4;      // seconds of landing boost
    static inline float coinsPerFlip = 10;  // before the earnings multiplier
    static inline bool unsinkableActive = false;

    // --- Boats (identified by model object name, compared without regard to case) ---
    static inline std::string defaultiOSShip = "Jetski4";
    static inline std::string defaultAndroidShip = "Jetski4";
    static inline std::string selectedShipName = defaultiOSShip;  // saved
    static inline std::string tempSelectedShip;                   // saved; empty = none
    static inline std::string triedShipName;
    static inline std::vector<std::string> boughtShips;  // stored in the shop file

    // --- Flow flags and counters ---
    static inline bool firstRunInSession = true;
    static inline bool firstRunEver = true;        // saved
    static inline bool tutorialCompleted = false;  // saved
    static inline bool lastRaceWasLost = false;
    static inline int sinkInARow = 0;  // saved
    static inline int gameCount = 0;   // saved
    static inline int lostRaceCount = 0;
    static inline bool needsSpecialBoatPopup = false;
    static inline bool needsRateUsPopup = false;
    static inline bool rateUsPopUpShown = false;  // saved
    static inline int rateUsLevel = 1;            // remote
    static inline bool recievedUpdate2 = false;   // saved
    static inline bool harrowGdprOptIn = false;   // saved
    static inline int missionsSeen = 0;           // saved
    static inline int missionDate = 500;          // day number of the mission set; saved

    // --- Mystery boxes and lucky finds (chances in percent, 0..100) ---
    static inline bool mysteryBoxRun = false;
    static inline bool mysteryBoxSpawned = false;
    static inline bool mysteryBoxCollected = false;
    static inline int mysteryBoxChance = 50;  // remote
    static inline int mysteryBoxPowerChance = 100;
    static inline int luckyFindExtraGemsChance = 25;  // remote
    static inline int maxSecondReward = 10;           // remote
    static inline float minSecondReward = 10;
    static inline int maxDailySecondCurrency = 100;     // remote
    static inline int secondCurrencyRecievedDaily = 0;  // saved

    // --- Days and timed gems ---
    static inline int lastDay = 0;             // day of the year, 1..366 once set; saved
    static inline int daysInARow = 0;          // saved
    static inline int currentYear = 2018;      // saved
    static inline int gemsForAdsToday = 0;     // saved
    static inline int gemsForAdsDayMax = 5;    // remote
    static inline int gemsForAd = 20;          // remote
    static inline int gemsForTime = 5;         // remote
    static inline int gemsForFollow = 10;      // remote
    static inline float freeGemsWaitTime = 4;  // hours; remote

    // --- Mission and challenge counters: per mission period, and lifetime (...Total); all saved ---
    static inline int flipCount = 0;
    static inline int totalFlips = 0;
    static inline int doubleFlips = 0;
    static inline int doubleFlipsTotal = 0;
    static inline int tripleFlips = 0;
    static inline int tripleFlipsTotal = 0;
    static inline int jumps = 0;
    static inline int jumpsTotal = 0;
    static inline int rampJumps = 0;
    static inline int rampJumpsTotal = 0;
    static inline int waveJumps = 0;
    static inline int waveJumpsTotal = 0;
    static inline int coinsCollectedOnTrack = 0;
    static inline int coinsCollectedOnTrackTotal = 0;
    static inline int coinsFromFlips = 0;
    static inline int coinsFromFlipsTotal = 0;
    static inline int coinsEarned = 0;
    static inline int coinsEarnedTotal = 0;
    static inline int timesWon = 0;
    static inline int timesWonTotal = 0;
    static inline int timesFinished = 0;
    static inline int timesFinishedTotal = 0;
    static inline int timesCrashed = 0;
    static inline int timesCrashedTotal = 0;
    static inline int overtakes = 0;
    static inline int overtakesTotal = 0;
    static inline int timesBumpedOppenent = 0;
    static inline int timesBumpedOppenentTotal = 0;
    static inline int luckyFindCount = 0;
    static inline int luckyFindCountTotal = 0;
    static inline int crownRecievedTimes = 0;
    static inline int crownRecievedTotal = 0;

    // --- Social services ---
    static inline bool loggedIn = false;
    static inline bool hadSuccessfulLogin = false;  // saved
    // Build settings: the leaderboard scores go to, the other platform's one, and the store pages.
    static inline std::string leaderboardAndroid = "wakeflip.levels";
    static inline std::string leaderboardIOS = "wakeflip.levels.ios";
    static inline std::string playStoreLink = "https://play.google.com/store/apps/details?id=games.wakeflip";
    static inline std::string appStoreLink = "https://apps.apple.com/app/wakeflip";
    static inline bool brindleFbFollow = false;         // saved
    static inline bool brindleInstagramFollow = false;  // saved
    static inline bool brindleTwitterFollow = false;    // saved
    static inline bool harrowFbFollow = false;          // saved
    static inline bool harrowInstagramFollow = false;   // saved
    static inline bool harrowTwitterFollow = false;     // saved

    // --- Files and formatting ---
    // Names inside the app's data folder (engine::DataFolder resolves them). The folder itself is
    // only known once the command line has been read, so it is not baked in here.
    static inline std::string savePath = "/saveData.bin";
    static inline std::string shopSaveString = "/ShopSave.dat";
    static inline std::string missionSaveString = "/MissionSave.dat";
    // Text size of the magnitude suffix of shown amounts; -1 = no size tag.
    static inline float suffixSize = 50;

    // --- Kept for remote tuning and the save file; no effect on play ---
    static inline int interstitialFrequency = 6;
    static inline int interstitialSmallGain = 1;
    static inline int interstitialBigRaceBonus = 1;
    static inline int interstitialRewardedReduction = 1;
    static inline int interstitialGain0to20 = 3;
    static inline int intersitialGain20to40 = 3;
    static inline int interstitialGain40to60 = 7;
    static inline int interstitialGain60to80 = 7;
    static inline int interstitialGain80to100 = 7;
    static inline int interstitialGain100 = 5;
    static inline float AdRule_adForGemsPercentage = 0.2f;
    static inline float AdRule_tryBoatPercentage = 0.7f;
    static inline float AdRule_gemsForSocialPercentage = 0.2f;
    static inline float AdRule_boatsForGemsPercentage = 0.5f;
    static inline int interstitialCount = 0;  // saved
    static inline int timesRateUsShown = 0;   // saved
    static inline bool analyticsInit = true;
    static inline bool adsInit = false;
    static inline int harrowSquareWaitTime = 6;
    static inline int harrowSquareWaits = 0;  // +1 at each game over

    // --- Tuning formulas: pure functions of an upgrade level (normally >= 1, not clamped) ---
    // Coin price of the next upgrade of any kind; 200 per level for whole levels.
    static double GetUpgradePrice(int lvl);
    static float GetEarningsMultiplier(int lvl);
    // Landing boost size; the second curve takes over at 50 and meets the first almost seamlessly.
    static float GetBoostVal(int lvl);
    static float GetSpeedMultiplier(int lvl);
    // Offline coins per hour at the player's offline-earnings level.
    static float GetOfflineCoinAmount();
    // Offline coins per hour at `lvl`: offlineCoinsPerHour for each level.
    static float OfflineCoinRate(int lvl);
    static float GetStrength(int lvl);
    static float GetFuelSize(int lvl);

    // --- Follow offers ---
    // False only once the player followed the publisher on all three networks.
    static bool HarrowFollowAvailable();
    // The same for the studio's own pages.
    static bool BrindleFollowAvailable();
    // Saves progress; the link is not kept. Inline so that only callers need the save code linked.
    static void SaveSocialFollow(const std::string& webLink) {
        (void)webLink;
        SaveData();
    }

    // --- Saved progress: defined with the save files, not here ---
    static void SaveData();
    // Also brings every loaded value back into what play can reach (ClampLoadedValues).
    static void LoadData();
    static void ResetData();
    static void SaveShopData();
    static void LoadShopData();
    // The missions screen passes its three slots; false (logged) when the file cannot be written.
    static bool SaveMissionData(const CurrentMissions& missions);
    // nullopt when there is no usable mission file; rewards and targets come back clamped.
    static std::optional<CurrentMissions> LoadMissionData();
    // Clamps the saved values to the bounds below, one log line per value changed; returns how
    // many changed. A damaged or edited file must not reach the formulas and counters: a speed
    // level of -1 gives NaN speeds, and a counter at INT_MAX overflows at the next flip.
    static int ClampLoadedValues();

    // Bounds of loaded values: well past what any player reaches, and far enough below INT_MAX
    // that a whole session of += cannot overflow a counter.
    static constexpr int kMaxCounter = 1'000'000'000;
    static constexpr int kMaxLevel = 100'000;        // races won
    static constexpr int kMaxUpgradeLevel = 10'000;  // 10^10 coins of upgrades
    static constexpr int kMaxSpeedLevel = 100;       // older versions sold it; nothing raises it now
    static constexpr int kMaxGems = 1'000'000'000;
    static constexpr double kMaxCoins = 1e15;     // doubles still count single coins exactly
    static constexpr double kMaxDistance = 1e15;  // world units
    static constexpr float kMaxControlSensitivity = 20000;
    static constexpr int kMaxMissionReward = 10'000;  // gems, of a stored mission

    // --- Remote tuning: defined with the remote-configuration code, not here ---
    // Waits up to Timeout seconds (game time since startTime) for the configuration, then copies it.
    static engine::Sequence GetRemoteSettings(float startTime);

  private:
    // Seconds the remote-tuning fetch waits for the configuration.
    static inline float Timeout = 8;
};
