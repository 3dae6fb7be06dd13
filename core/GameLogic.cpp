#include "core/GameLogic.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/Prefs.h"
#include "core/RacerSpawner.h"
#include "core/RunListener.h"
#include "core/The.h"
#include "core/Var.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/platform/GameService.h"
#include "engine/sequence/Sequence.h"
#include "util/Names.h"

namespace {

// The service requests go to; the platform's client once a sign-in has activated it.
engine::GameService& Service() {
    if (engine::GameService* active = engine::GameService::Active()) return *active;
    return engine::GameService::Platform();
}

void OpenLeaderboardScreen() {
    if (RunListener* ui = The::runListener.get()) ui->CloseScreenIfOpen("IntegrationLoading");
    Service().ShowLeaderboardUI(Var::leaderboardAndroid);
}

}  // namespace

void GameLogic::Awake() {
    The::gameLogic = this;
    // The sound and vibration settings load here, before anything can play.
    Brindle::Prefs::LoadGameSettings();
    // Saved progress loads here, before remote tuning may overwrite parts of it.
    Var::LoadData();
    // Var outlives scene reloads and the flag clears when the first run starts: once per launch.
    if (Var::firstRunInSession) engine::StartSequence(this, Var::GetRemoteSettings(engine::Time::time()));
    // A player who signed in before is signed in again silently at every load until it succeeds.
    if (Var::hadSuccessfulLogin && !Var::loggedIn) SocialLogIn(false);
    Var::mysteryBoxCollected = false;
}

void GameLogic::Start() {
    if (!Var::tutorialCompleted) allCoinsCollected = false;
    const int today = DayOfYear(clock());
    if (today == 0) {
        engine::Log::Warning("GameLogic: local clock unreadable; day change not checked");
    } else {
        if (today != Var::lastDay) NewDayDetected();
        Var::lastDay = today;
    }
    // Progress is saved here so the day change sticks even if the app is killed now.
    Var::SaveData();
}

void GameLogic::Update() {
    // After the first frame every object of the scene has woken and started, so every listener
    // that is coming has registered.
    if (!listenersChecked_) {
        listenersChecked_ = true;
        if (checkListeners) LogMissingListeners();
    }
    if (gameState != GameState::MainMenu && gameState != GameState::Gameplay) return;

    // Boats that are gone drop out of the ranking rather than holding a place.
    std::erase_if(pawns, [](const engine::Ref<PawnBase>& p) { return !p; });

    rankScratch_.clear();
    for (const auto& p : pawns) {
        float z = p->transform().position().z;
        // A NaN position (a physics blow-up) must not break the sort's ordering; it ranks last.
        if (std::isnan(z)) z = -std::numeric_limits<float>::infinity();
        rankScratch_.emplace_back(z, p.get());
    }
    // Not stable: boats at exactly the same distance may swap places from frame to frame.
    std::sort(rankScratch_.begin(), rankScratch_.end(),
              [](const auto& a, const auto& b) { return a.first > b.first; });

    int unspawned = 0;
    if (RacerSpawner* spawner = FindSpawner()) unspawned = spawner->racerCount - spawner->racersSpawned;
    for (size_t i = 0; i < rankScratch_.size(); ++i) {
        pawns[i] = rankScratch_[i].second;
        rankScratch_[i].second->SetPosition(static_cast<int>(i) + 1 + unspawned);
    }
}

void GameLogic::LogMissingListeners() {
    for (const char* missing : The::MissingListeners())
        engine::Log::Warning("GameLogic: no ", missing);
}

bool GameLogic::RunOver() const {
    return gameState == GameState::GameOver || gameState == GameState::GameOverCoinsCollected;
}

void GameLogic::EndRun(GameOverType type, float delay) {
    if (RunOver()) return;
    gameState = GameState::GameOver;
    gameOverType = type;
    if (RunListener* ui = The::runListener.get()) ui->OnGameOver(type, delay);
}

RacerSpawner* GameLogic::FindSpawner() {
    if (!spawner_.alive()) spawner_ = engine::Engine::Get().FindObjectOfType<RacerSpawner>(true);
    return spawner_.get();
}

ShipSkin* GameLogic::GetSkinByName(const std::string& skinName) const {
    if (skinName.empty()) return nullptr;
    for (const ShipSkinEntry& entry : shipSkins)
        if (Brindle::Names::SameIgnoringCase(entry.name, skinName)) return entry.skin.get();
    return nullptr;
}

bool GameLogic::SocialLogIn(bool openLeaderBoard) {
    engine::Log::Info("LEADERBOARD: starting to log in");
    engine::GameService& client = engine::GameService::Platform();
    client.SetDebugLog(true);
    engine::GameService::Activate(client);
    client.Authenticate([openLeaderBoard](bool success) {
        if (!success) {
            Var::loggedIn = false;
            engine::Log::Info("LEADERBOARD: login failed");
            return;
        }
        if (openLeaderBoard && !Var::loggedIn) {
            Var::loggedIn = true;
            ShowLeaderboard();
        }
        Var::loggedIn = true;
        Var::hadSuccessfulLogin = true;
        // A successful sign-in must reach the progress file, or the next launch forgets it.
        Var::SaveData();
        engine::Log::Info("LEADERBOARD: user logged in");
    });
    return Var::loggedIn;
}

void GameLogic::ShowLeaderboard() {
    if (!Var::loggedIn) {
        SocialLogIn(true);  // the leaderboard opens when the sign-in succeeds
        return;
    }
    OpenLeaderboardScreen();
}

void GameLogic::OnAddScoreToLeaderborad(int64_t score) {
    if (!Var::loggedIn) return;
    engine::GameService& service = Service();
    if (!service.IsAuthenticated()) return;
    service.ReportScore(score, Var::leaderboardAndroid, [](bool success) {
        engine::Log::Info(success ? "LEADERBOARD: successfully added score"
                                  : "LEADERBOARD: coouldnt add score");
    });
}

void GameLogic::OnLogOut() {
    Service().SignOut();
    // Without this the leaderboard button would open a signed-out screen instead of signing in again.
    Var::loggedIn = false;
}

void GameLogic::NewDayDetected() {
    Var::gemsForAdsToday = 0;
}

int GameLogic::DayOfYear(std::time_t t) {
    std::tm local{};
    if (!localtime_r(&t, &local)) return 0;
    return local.tm_yday + 1;
}
