#pragma once
// The spine of a run: the state machine's current state, how the last run ended, the racing boats
// it ranks every frame, the scene's tables (landing boosts, placing bonuses, boat catalogue, mission
// pools) and the calls to the platform's game service (sign-in and one leaderboard).
//
// It is created with every load of the "Game" scene and runs the app's start-up steps then. It is the
// one place that ends a run (EndRun); the interface controller above hears of it through
// The::runListener.

#include <cstdint>
#include <ctime>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/GameOverType.h"
#include "core/GameState.h"
#include "core/PawnBase.h"
#include "core/ShipSkinEntry.h"
#include "engine/core/Component.h"

class CoinItem;
class MissionData;
class RacerSpawner;

class GameLogic : public engine::Component {
  public:
    // The local clock; tests set it to check day changes.
    static inline std::function<std::time_t()> clock = [] { return std::time(nullptr); };

    GameState gameState = GameState::MainMenu;
    GameOverType gameOverType = GameOverType::None;
    // What first ended the player's run; the game-over screen picks its hint from it.
    PawnBase::SpecificCrashType initialCrashType = PawnBase::SpecificCrashType::None;
    std::vector<float> perfectBoostValues;     // landing boost by completed flips (index = flips)
    std::vector<float> placeBonuses;           // coins by finishing place (index = place - 1)
    std::vector<engine::Ref<PawnBase>> pawns;  // every boat in the scene, ranked each frame
    // Diagnostic: no coin was missed this run.
    bool allCoinsCollected = true;
    int waterLayer = 0;                    // layer mask of water surfaces
    int solidLayers = 0;                   // layer mask of what a boat stands on or hits
    std::vector<ShipSkinEntry> shipSkins;  // the boat catalogue, searched by name
    std::vector<std::shared_ptr<MissionData>> easyMissions;
    std::vector<std::shared_ptr<MissionData>> mediumMissions;
    std::vector<std::shared_ptr<MissionData>> hardMissions;
    std::vector<engine::Ref<CoinItem>> generatedCoins;  // coins on the track now
    // Set by the builder of a scene that should have every listener of The: once it has started,
    // each missing one is logged.
    bool checkListeners = false;

    void Awake() override;
    void Start() override;
    void Update() override;

    // The catalogue model whose object name matches, ignoring case; the first in array order wins.
    // Null for an empty or unknown name.
    ShipSkin* GetSkinByName(const std::string& skinName) const;

    // Starts a sign-in and returns Var::loggedIn as it is now, before the answer arrives. Every call
    // starts its own request. With `openLeaderBoard` the leaderboard opens once signed in.
    static bool SocialLogIn(bool openLeaderBoard);
    // Opens the leaderboard screen, signing in first when needed.
    static void ShowLeaderboard();
    // Reports `score` (the level number) when signed in; silently skipped otherwise.
    static void OnAddScoreToLeaderborad(int64_t score);
    static void OnLogOut();
    void NewDayDetected();

    // Ends the run: a wreck, a sinking or the finish line. Moves to GameOver at once, keeps how it
    // ended and tells The::runListener, which shows the game-over screen after `delay` seconds.
    // Only the first end counts; a run that is over already stays as it ended.
    void EndRun(GameOverType type, float delay);
    bool RunOver() const;

    // Day of the year, 1..366, of `t` on the local calendar; 0 if the clock cannot be read.
    static int DayOfYear(std::time_t t);

  private:
    RacerSpawner* FindSpawner();
    void LogMissingListeners();

    engine::Ref<RacerSpawner> spawner_;
    std::vector<std::pair<float, PawnBase*>> rankScratch_;
    bool listenersChecked_ = false;
};
