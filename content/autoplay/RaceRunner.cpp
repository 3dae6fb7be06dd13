#include "content/autoplay/RaceRunner.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "boats/PlayerControl.h"
#include "boats/ShipSkin.h"
#include "core/GameLogic.h"
#include "core/The.h"
#include "core/Var.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "track/GenerateTrack.h"
#include "ui/GuiControl.h"

namespace content {

std::string RaceRecord::ToJson() const {
    nlohmann::json j;
    j["race"] = race;
    j["level"] = level;
    j["result"] = result;
    if (!boat.empty()) j["boat"] = boat;
    if (!crash.empty()) j["crash"] = crash;
    j["place"] = place;
    j["flips"] = flips;
    j["coins"] = coins;
    j["score"] = score;
    j["distance"] = std::round(distance * 100.0) / 100.0;
    j["piecesLaid"] = piecesLaid ? nlohmann::json(*piecesLaid) : nlohmann::json(nullptr);
    j["simulatedSeconds"] = std::round(simulatedSeconds * 1000.0) / 1000.0;
    j["wallSeconds"] = std::round(wallSeconds * 1000.0) / 1000.0;
    j["raceWallSeconds"] = std::round(raceWallSeconds * 10000.0) / 10000.0;
    j["seed"] = seed;
    j["booked"] = booked;
    j["menuCoins"] = menuCoins;
    j["nextLevel"] = nextLevel;
    j["gems"] = gems;
    j["menu"] = {{"bought", menu.bought},         {"claimed", menu.claimed},   {"luckyFinds", menu.luckyFinds},
                 {"freeGems", menu.freeGems},     {"collected", menu.collected}, {"unlocked", menu.unlocked}};
    return j.dump();
}

bool RaceRunner::BeginRace(int index, uint64_t seed, bool anotherFollows) {
    anotherFollows_ = anotherFollows;
    engine::SceneManager::HoldPendingLoads(false);
    record_ = RaceRecord{};
    record_.race = index;
    record_.seed = seed;
    started_ = over_ = inResults_ = false;
    crashTime_ = -1;
    // What the last race left behind belongs to that race's record, not this one's.
    Var::score = 0;
    Var::flipCount = 0;
    Var::coinsCollectedOnTrack = 0;
    engine::Random::InitState(seed);
    wallStart_ = std::chrono::steady_clock::now();
    if (!engine::SceneManager::LoadSceneNow(settings_.sceneName)) {
        engine::Log::Error("RaceRunner: the scene \"", settings_.sceneName, "\" cannot be loaded");
        return false;
    }
    loadTime_ = engine::Time::timeAsDouble();
    loadsAtStart_ = engine::SceneManager::loadCount();
    balanceAtLoad_ = Var::totalScore;
    tallyAtBegin_ = MenuPlayer::tally();
    return true;
}

void RaceRunner::StartRace() {
    GameLogic* logic = The::gameLogic.get();
    PlayerControl* player = The::playerControl.get();
    if (!logic || !player) {
        engine::Log::Error("RaceRunner: the scene has no ", logic ? "player's boat" : "GameLogic",
                           "; nothing to race");
        Finish("noplayer");
        return;
    }
    if (logic->gameState == GameState::MainMenu) {
        // With an interface the race starts as a player starts it: the driver's touch in the main
        // menu reaches the interface controller. A scene without one (the test course) is started
        // here the same way the controller would.
        if (The::guiControl || player->inAir) return;
        logic->gameState = GameState::Gameplay;
        for (const engine::Ref<PawnBase>& p : logic->pawns)
            if (PawnBase* pawn = p.get()) pawn->StartMoving();
    }
    if (logic->gameState != GameState::Gameplay) return;
    started_ = true;
    startTime_ = engine::Time::timeAsDouble();
    unscaledStart_ = engine::Time::unscaledTimeAsDouble();
    raceWallStart_ = std::chrono::steady_clock::now();
    startZ_ = player->transform().position().z;
    // The counter is a saved daily total: the scene load restored what earlier runs left in it.
    coinsAtStart_ = Var::coinsCollectedOnTrack;
    record_.menuCoins = Var::totalScore - balanceAtLoad_;
    balanceAtStart_ = Var::totalScore;
    record_.level = Var::startingLevel;
    engine::Log::Info("RaceRunner: race ", record_.race, " started on level ", record_.level);
}

bool RaceRunner::ResultsStep() {
    // Results run on the real clock (a revive popup may hold the game's time).
    const double now = engine::Time::unscaledTimeAsDouble();
    // The game loaded its scene again, or asked to while it is held: the run is booked (the game
    // banks and saves the run before it reloads).
    const std::string& pending = engine::SceneManager::pendingSceneName();
    const bool reloadHeld = anotherFollows_ && pending == settings_.sceneName;
    // Only the game's own reload waits for the next race; any other load goes ahead.
    if (!pending.empty() && !reloadHeld) engine::SceneManager::HoldPendingLoads(false);
    if (engine::SceneManager::loadCount() != loadsAtStart_ || reloadHeld) {
        record_.booked = Var::totalScore - balanceAtStart_;
        record_.nextLevel = Var::startingLevel;
        return true;
    }
    if (now - resultsStart_ > settings_.maxResultsSeconds) {
        engine::Log::Error("RaceRunner: the end of race ", record_.race, " never reloaded the game");
        return true;
    }
    // The menu player (the autopilot's hands) answers the results' screens meanwhile.
    return false;
}

void RaceRunner::CloseRecord() {
    const MenuPlayer::Tally& now = MenuPlayer::tally();
    RaceRecord::Menu& m = record_.menu;
    m.bought = now.upgradesBought - tallyAtBegin_.upgradesBought;
    m.claimed = now.missionsClaimed - tallyAtBegin_.missionsClaimed;
    m.luckyFinds = now.luckyFindsOpened - tallyAtBegin_.luckyFindsOpened;
    m.freeGems = now.freeGemsTaken - tallyAtBegin_.freeGemsTaken;
    m.collected = now.rewardsCollected - tallyAtBegin_.rewardsCollected;
    m.unlocked.assign(now.boatsUnlocked.begin() + static_cast<long>(tallyAtBegin_.boatsUnlocked.size()),
                      now.boatsUnlocked.end());
    record_.gems = Var::secondCurrency;
}

bool RaceRunner::AfterFrame() {
    if (inResults_) {
        over_ = ResultsStep();
        if (over_) {
            inResults_ = false;
            CloseRecord();
        }
        return over_;
    }
    if (over_) return true;
    const double now = engine::Time::timeAsDouble();
    if (!started_) {
        if (now - loadTime_ >= settings_.settleSeconds) StartRace();
        if (over_) return true;
        if (!started_ && now - loadTime_ > settings_.settleSeconds + settings_.maxMenuSeconds) {
            engine::Log::Error("RaceRunner: the race never left the main menu");
            Finish("noplayer");
        }
        return over_;
    }

    PlayerControl* player = The::playerControl.get();
    GameLogic* logic = The::gameLogic.get();
    if (!player || !logic) {
        engine::Log::Error("RaceRunner: the player's boat is gone mid-race");
        Finish("noplayer");
        return true;
    }
    if (logic->gameOverType == GameOverType::WinRace || logic->gameOverType == GameOverType::LoseRace) {
        Finish(logic->gameOverType == GameOverType::WinRace ? "win" : "lose");
        return over_;
    }
    if (logic->gameOverType == GameOverType::Crash) {
        if (crashTime_ < 0) crashTime_ = now;
        if (now - crashTime_ >= settings_.crashLingerSeconds) Finish("crash");
        return over_;
    }
    // A game left standing still (time scale 0) must time out too.
    if (now - startTime_ >= settings_.maxRaceSeconds ||
        engine::Time::unscaledTimeAsDouble() - unscaledStart_ >= 2.0 * settings_.maxRaceSeconds)
        Finish("timeout");
    return over_;
}

void RaceRunner::Finish(const char* result) {
    over_ = true;
    // A finished, lost or wrecked race goes on through its results when the scene has an interface.
    const std::string r = result;
    if (settings_.throughResults && The::guiControl && (r == "win" || r == "lose" || r == "crash")) {
        over_ = false;
        inResults_ = true;
        resultsStart_ = engine::Time::unscaledTimeAsDouble();
        // The next race's load will be the game's reload: building the scene in between for nothing
        // but to unload it again costs a scene's build and teardown a race.
        if (anotherFollows_) engine::SceneManager::HoldPendingLoads(true);
    }
    record_.result = result;
    const double now = engine::Time::timeAsDouble();
    record_.simulatedSeconds = started_ ? now - startTime_ : 0.0;
    const auto wallNow = std::chrono::steady_clock::now();
    record_.wallSeconds = std::chrono::duration<double>(wallNow - wallStart_).count();
    record_.raceWallSeconds = started_ ? std::chrono::duration<double>(wallNow - raceWallStart_).count() : 0.0;
    if (PlayerControl* player = The::playerControl.get()) {
        record_.place = player->racePosition;
        if (player->currentSkin) record_.boat = player->currentSkin->ModelName();
        if (record_.result == "crash")
            record_.crash = player->crashType == Pawn::CrashType::Sinking ? "sinking" : "generic";
        record_.flips = player->totalFlipCount;
        // Coins still in an open streak count: the race is over before the streak would close.
        record_.coins =
            Var::coinsCollectedOnTrack - coinsAtStart_ + static_cast<int>(std::floor(player->coinStreak));
        record_.distance = started_ ? player->transform().position().z - startZ_ : 0.0;
    }
    record_.score = Var::score;
    record_.booked = Var::totalScore - balanceAtStart_;
    record_.nextLevel = Var::startingLevel;
    if (GenerateTrack* track = The::generateTrack.get())
        record_.piecesLaid = track->pieceCount;
    if (over_) CloseRecord();
    engine::Log::Info("RaceRunner: race ", record_.race, " ended: ", record_.result);
}

}  // namespace content
