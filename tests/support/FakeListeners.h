/*
 * Lets a test run game code that talks to the upper layers through the shared slots of The,
 * without those layers. MakeListener puts a fake on a new game object, and the fake's Awake places
 * it in its slot or slots. From then on, calls made through The land in the fake, where the test
 * reads the recorded values or sets the fields that decide the answers. The slots are shared state
 * outside any one fake, and ClearListeners empties them.
 */
#pragma once
// Stand-ins for the listeners the upper layers register in The: each records what it is told,
// answers its questions from plain fields and registers itself when it wakes, as the real
// interface controller, tutorial and track do. Make one with MakeListener<Fake...>().

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "boats/CourseListener.h"
#include "camera/LevelColors.h"
#include "boats/PlayerListener.h"
#include "boats/PowerIcons.h"
#include "boats/TutorialListener.h"
#include "core/RunListener.h"
#include "core/The.h"
#include "ui/EconomyListeners.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace testing_support {

// Both calls are only noted, in the order they came. CloseScreenIfOpen records every name it is
// given, since there are no screens here to be open or closed.
class FakeRunListener : public engine::Component, public RunListener {
  public:
    std::vector<std::pair<GameOverType, float>> gameOvers;
    std::vector<std::string> closedScreens;

    void Awake() override { The::runListener.Register(*this); }
    void OnGameOver(GameOverType type, float delay) override { gameOvers.emplace_back(type, delay); }
    void CloseScreenIfOpen(const std::string& screenName) override { closedScreens.push_back(screenName); }
};

// Distances and coin values are kept as separate entries rather than summed, so a test can check
// both the number of calls and each amount. The three flags start false: no blocking screen, no
// console, no forced perfect result.
class FakePlayerListener : public engine::Component, public PlayerListener {
  public:
    std::vector<float> distances;
    std::vector<std::pair<FollowMessage, int>> popups;
    int refreshes = 0;
    std::vector<double> coinEffects;
    std::vector<std::string> fades;
    bool blockingScreen = false;
    bool console = false;
    bool alwaysPerfect = false;

    void Awake() override { The::playerListener.Register(*this); }
    void AddDistance(float distance) override { distances.push_back(distance); }
    void ShowFollowPopup(FollowMessage message, int value) override { popups.emplace_back(message, value); }
    void Refresh() override { ++refreshes; }
    void CreateCoinAddEffect(double value) override { coinEffects.push_back(value); }
    // The text is copied into a std::string, so the entry outlives the caller's pointer; trigger
    // must not be null.
    void Fade(const char* trigger) override { fades.emplace_back(trigger); }
    bool BlockingScreenOpen() const override { return blockingScreen; }
    bool ConsoleEnabled() const override { return console; }
    bool AlwaysPerfect() const override { return alwaysPerfect; }
};

class FakeTutorialListener : public engine::Component, public TutorialListener {
  public:
    // One shared list keeps the order across different methods, so a test can check, for example,
    // that "hand" came before "hide". The const questions JumpsFailed and GetResetPoint leave no
    // entry.
    std::vector<std::string> calls;  // "hand", "hide", "text", "jumpTutorial", "failed", "cleared"
    int jumpsFailed = 0;
    int jumpsCleared = 0;
    float resetPoint = 0.0f;

    void Awake() override { The::tutorialListener.Register(*this); }
    void ShowHoldHand() override { calls.emplace_back("hand"); }
    // The flag is dropped, so both kinds of hide look the same in calls.
    void HideHoldHand(bool) override { calls.emplace_back("hide"); }
    void ShowTutorialText() override { calls.emplace_back("text"); }
    void EnableJumpTutorial() override { calls.emplace_back("jumpTutorial"); }
    int JumpsFailed() const override { return jumpsFailed; }
    void CountFailedJump() override {
        calls.emplace_back("failed");
        ++jumpsFailed;
    }
    int CountClearedJump() override {
        calls.emplace_back("cleared");
        // Returns the total including this jump: 1 on the first call, or 3 if the test had set
        // jumpsCleared to 2.
        return ++jumpsCleared;
    }
    float GetResetPoint() const override { return resetPoint; }
};

class FakeCourseListener : public engine::Component, public CourseListener {
  public:
    // Empty until a test sets it, which tells the caller that the course has no finish line; 0
    // would be a real position.
    std::optional<float> finishLineZ;
    std::vector<std::pair<engine::Vector3, float>> attractions;

    void Awake() override { The::courseListener.Register(*this); }
    std::optional<float> FinishLineZ() const override { return finishLineZ; }
    void AttractCoins(const engine::Vector3& position, float radius) override {
        attractions.emplace_back(position, radius);
    }
};

// Empties every listener slot of The.
inline void ClearListeners() {
    // The slots are named one by one, so a slot added to The needs its own line here to be emptied
    // with the rest.
    The::runListener.Clear();
    The::playerListener.Clear();
    The::tutorialListener.Clear();
    The::courseListener.Clear();
    The::levelColors.Clear();
    The::powerIcons.Clear();
    The::missions.Clear();
    The::shop.Clear();
    The::specialBoat.Clear();
    The::store.Clear();
    The::upgrades.Clear();
    The::streak.Clear();
    The::challengeListener.Clear();
    The::luckyFind.Clear();
}

// Every economy screen at once, answering as a fresh player's would.
class FakeEconomyScreens : public engine::Component,
                           public ui::MissionsListener,
                           public ui::ShopListener,
                           public ui::SpecialBoatListener,
                           public ui::StoreListener,
                           public ui::UpgradesListener,
                           public ui::StreakListener,
                           public ui::ChallengesListener,
                           public ui::LuckyFindListener {
  public:
    // The same object fills eight slots, each through a different base interface. A test that
    // needs special answers from one of them has to put its own listener in that slot.
    void Awake() override {
        The::missions.Register(*this);
        The::shop.Register(*this);
        The::specialBoat.Register(*this);
        The::store.Register(*this);
        The::upgrades.Register(*this);
        The::streak.Register(*this);
        The::challengeListener.Register(*this);
        The::luckyFind.Register(*this);
    }
    // The empty bodies below take commands without recording them, so this fake cannot show
    // whether a call was made.
    void CheckGameOverChallanges() override {}
    void ResetChallenges() override {}
    bool HasUnlockedShips() const override { return false; }
    // Goes with HasUnlockedShips answering false: a caller that asks that first has no reason to
    // use this empty name.
    std::string FrontUnlockedShip() const override { return {}; }
    void PopUnlockedShip() override {}
    bool LuckyFindReady() const override { return false; }
    void GenerateMissions() override {}
    void CheckNewMissions() override {}
    // True although most answers here are false: GenerateMissions makes nothing, so no mission is
    // left to complete.
    bool AllMissionsComplete() const override { return true; }
    bool HasNewShips() const override { return false; }
    void SetHasNewShips() override {}
    void SetSpecialBoat(const std::string&) override {}
    double TimedGemsWaitTimeHours() const override { return 0; }
    void RefreshUpgradeButtons() override {}
    void SetDaysInARow() override {}
};

class FakeLevelColors : public engine::Component, public LevelColors {
  public:
    // Starts empty, so LevelGradient reports no gradient until a test supplies one.
    std::optional<ParticleGradient> gradient;

    void Awake() override { The::levelColors.Register(*this); }
    std::optional<ParticleGradient> LevelGradient() const override { return gradient; }
};

class FakePowerIcons : public engine::Component, public PowerIcons {
  public:
    // Null until a test sets it. PowerIcon ignores the type and returns another shared reference
    // to this one texture, so a test cannot tell types apart by their icon.
    std::shared_ptr<engine::Texture> icon;  // for every type

    void Awake() override { The::powerIcons.Register(*this); }
    std::shared_ptr<engine::Texture> PowerIcon(BoatPower::Type) const override { return icon; }
};

// Fake must be a component type that AddComponent can create. The returned pointer does not own
// the fake, which lives with its game object, so it must not be deleted or used after the engine
// is reset. Each call makes another object, and two fakes of the same type aim at the same slot.
template <class Fake>
Fake* MakeListener() {
    return engine::GameObject::Create("Listener")->AddComponent<Fake>();
}

}  // namespace testing_support
