/*
 * Builds and takes down the world that the item tests share, and lets them place the player, count
 * objects and search the log. SetUp points the data folder at an emptied scratch path before it
 * creates GameLogic, then makes the camera and the boat, runs one step so they start, and only
 * then resets the Var globals. TearDown takes the engine down first and deletes the folder last.
 * Between the two, tests advance time mostly through Fixed.
 */
#pragma once
// A small world for the collectibles: a GameLogic with the real boat catalogue, the main camera
// and the player's boat held still (kinematic) where a test puts it. One fixed step per frame.

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "boats/PlayerControl.h"
#include "content/BoatAssembly.h"
#include "content/TestCourse.h"
#include "content/boats/BoatCatalogue.h"
#include "core/GameLogic.h"
#include "core/The.h"
#include "core/Var.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/DataFolder.h"
#include "engine/render/Camera.h"
#include "tests/support/FakeListeners.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/ScratchDataFolder.h"

namespace collect_test {

// Serves both as the fixed delta and as the frame length given to Step, so a frame of 4 * kStep
// holds four fixed steps.
constexpr float kStep = 0.02f;

class ItemWorld : public testing_support::EngineTest {
  public:
    void SetUp() override {
        EngineTest::SetUp();
        engine::Time::setFixedDeltaTime(kStep);
        dataDir_ = testing_support::NewScratchPath("collect");
        // Files left by an interrupted run are cleared before the engine is pointed at this
        // folder.
        std::filesystem::remove_all(dataDir_);
        engine::DataFolder::SetOverride(dataDir_.string());
        testing_support::ClearListeners();

        logic = engine::GameObject::Create("GameLogic")->AddComponent<GameLogic>();
        logic->shipSkins = content::BoatCatalogue();

        engine::GameObject* camObject = engine::GameObject::Create("Main Camera");
        camObject->tag = "MainCamera";
        camObject->AddComponent<engine::Camera>();
        camera = &camObject->transform();
        camera->setPosition({0, 5, -20});

        // The virtual call reaches a derived fixture's override here, which it would not do from
        // the constructor.
        Var::selectedShipName = startingBoat();
        player = content::BoatAssembly::MakeBoat<PlayerControl>({0, 0.5f, 0}, "Player");
        player->rb->setIsKinematic(true);
        player->rb->setUseGravity(false);
        Step(1, kStep);
        // Comes after the step, so that whatever the objects write to Var while starting is
        // overwritten.
        ResetGlobals();
        logic->allCoinsCollected = true;  // it woke while Var still said "tutorial"
        // Subscribed last, so lines logged during set-up are not in logLines. The callback holds
        // this, so TearDown has to unsubscribe before the fixture is gone.
        lines_ =
            engine::Log::Subscribe([this](engine::LogLevel, const std::string& l) { logLines.push_back(l); });
    }

    void TearDown() override {
        engine::Log::Unsubscribe(lines_);
        testing_support::ClearListeners();
        EngineTest::TearDown();
        // The override stays until the engine is down, so anything written on the way down still
        // lands in the scratch folder.
        engine::DataFolder::ResetForTests();
        std::filesystem::remove_all(dataDir_);
    }

    // The boat the player wears from the start; a catalogue name.
    virtual std::string startingBoat() const { return "Jetski4"; }

    static void ResetGlobals() {
        Var::score = 0;
        Var::earningLevel = 1;
        Var::tutorialCompleted = true;
        Var::mysteryBoxRun = Var::mysteryBoxSpawned = Var::mysteryBoxCollected = false;
        Var::mysteryBoxChance = 50;
        Var::mysteryBoxPowerChance = 100;
        Var::luckyFindCount = Var::luckyFindCountTotal = 0;
        // With a start of 0 and a length of 1000, a player at z 700 has covered 70 % of the level.
        Var::levelDistanceStart = 0;
        Var::levelCompleteDistance = 1000;
    }

    // Sets the body and the transform together, so physics and scripts agree on the place without
    // a step in between.
    void PutPlayer(const engine::Vector3& at) {
        player->rb->setPosition(at);
        player->transform().setPosition(at);
    }

    bool Logged(const std::string& part) const {
        for (const std::string& l : logLines)
            if (l.find(part) != std::string::npos) return true;
        return false;
    }

    // An object marked for destruction can still be in the engine's list, so it is skipped: two
    // cans, one of them marked, count as 1.
    static int CountNamed(const std::string& name) {
        int n = 0;
        for (const auto& go : engine::Engine::Get().objects())
            if (go->name == name && !go->isDestroying()) ++n;
        return n;
    }

    // Frames of exactly one fixed step each.
    static void Fixed(int steps = 1) { Step(steps, kStep); }

    GameLogic* logic = nullptr;
    PlayerControl* player = nullptr;
    engine::Transform* camera = nullptr;
    std::vector<std::string> logLines;

  private:
    std::filesystem::path dataDir_;
    int lines_ = 0;
};

}  // namespace collect_test
