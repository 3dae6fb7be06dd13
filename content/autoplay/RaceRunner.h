#pragma once
// Plays whole races without a person and keeps their records: loads the race scene, waits while
// the computer player (the Autopilot and its MenuPlayer) goes through the menus and starts the race
// as a player does, records the race once the game has ended the run (GameLogic::EndRun: the finish
// line or a crash) or it runs out of time, and with an interface waits until the player's taps
// have taken the run through its results and the game has reloaded itself. A scene without an
// interface (the test course) is started here the way the interface would. Each race gives one
// record, written as one JSON object per line.

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "content/autoplay/MenuPlayer.h"

namespace content {

struct RaceRecord {
    int race = 0;        // 0-based index in this run
    int level = 0;       // Var::startingLevel
    std::string result;  // "win", "lose", "crash", "timeout", "noplayer"
    std::string crash;   // after a crash: "generic" (hit something) or "sinking"; else empty
    std::string boat;    // model name of the player's boat; empty without one
    int place = 0;       // the player's race position at the end, 1 = first
    int flips = 0;
    int coins = 0;                  // coins picked up on the track
    double score = 0;               // the run's coins, flips and pickups together
    double distance = 0;            // world units the player travelled down the track
    std::optional<int> piecesLaid;  // track pieces the generator laid; none without a generator
    double simulatedSeconds = 0;
    double wallSeconds = 0;      // from the scene's load, the menus before the race included
    double raceWallSeconds = 0;  // from the race's start to its end alone
    uint64_t seed = 0;
    // The balance's change from the race's start to the reload (the run's coins, its place bonus,
    // a lucky find's coins, offline coins taken before the reload), and the level the next run
    // starts at.
    double booked = 0;
    // The balance's change in the menu before the race (upgrades bought, offline coins taken).
    double menuCoins = 0;
    int nextLevel = 0;
    int gems = 0;  // the gem balance when the record closed
    // What the menu player did from this race's load to its record's end.
    struct Menu {
        int bought = 0, claimed = 0, luckyFinds = 0, freeGems = 0, collected = 0;
        std::vector<std::string> unlocked;
    } menu;

    std::string ToJson() const;
};

class RaceRunner {
  public:
    struct Settings {
        std::string sceneName;            // the scene a race is played in
        float settleSeconds = 0.5f;       // simulated seconds between loading and the start
        // Simulated seconds the menus may take (purchases, missions, the boat collection) before
        // the race counts as never started.
        float maxMenuSeconds = 90.0f;
        // Simulated seconds before a race counts as a timeout (or twice as many real ones, for a
        // game held still).
        float maxRaceSeconds = 240.0f;
        float crashLingerSeconds = 0.0f;  // simulated seconds shown after a crash before the race ends
        // With an interface, the computer player goes through the end of the run as a player does
        // (missions, lucky find, unlocked boats, COLLECT) until the game reloads itself, so the
        // run's coins, level and counters are booked; the race runner waits at most this many
        // unscaled seconds for that.
        bool throughResults = true;
        float maxResultsSeconds = 60.0f;
    };
    explicit RaceRunner(Settings settings) : settings_(std::move(settings)) {}

    // Loads the scene for race `index` and reseeds the random source with `seed`. False (with a log
    // line) when the scene cannot be loaded. With `anotherFollows` the game's own reload at the end
    // of the run is held and the next BeginRace's load stands for it: the scene is built once a race.
    bool BeginRace(int index, uint64_t seed, bool anotherFollows = false);
    // Call after every engine frame. True once the race is over; record() then holds its result.
    bool AfterFrame();
    const RaceRecord& record() const { return record_; }
    bool started() const { return started_; }

  private:
    void StartRace();
    void Finish(const char* result);
    // One step of the end of the run; true once the game has reloaded itself (or gave up).
    bool ResultsStep();
    // Fills the record's menu and balance figures once it is complete.
    void CloseRecord();

    Settings settings_;
    RaceRecord record_;
    bool started_ = false;
    bool over_ = false;
    double loadTime_ = 0;
    double startTime_ = 0;
    double unscaledStart_ = 0;
    double crashTime_ = -1;
    bool inResults_ = false;
    bool anotherFollows_ = false;
    double resultsStart_ = 0;
    double balanceAtLoad_ = 0;
    double balanceAtStart_ = 0;
    MenuPlayer::Tally tallyAtBegin_;
    int loadsAtStart_ = 0;
    int coinsAtStart_ = 0;
    float startZ_ = 0;
    std::chrono::steady_clock::time_point wallStart_;
    std::chrono::steady_clock::time_point raceWallStart_;
};

}  // namespace content
