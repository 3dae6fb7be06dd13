#pragma once
// Shared by the ramp, obstacle, variant and scenery tests: a main camera to measure against, a boat
// that can be the player's, and a log catcher.

#include <string>
#include <vector>

#include "boats/Pawn.h"
#include "content/BoatAssembly.h"
#include "content/TestCourse.h"
#include "core/Var.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "tests/support/EngineFixture.h"

namespace pieces_test {

class TestBoat : public Pawn {
  public:
    void MakePlayer(bool player = true) { isPlayer_ = player; }
};

class PiecesTest : public testing_support::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::Time::setFixedDeltaTime(0.02f);
        Var::tutorialCompleted = true;
        Var::rampJumps = 0;
        Var::rampJumpsTotal = 0;
        camera = engine::GameObject::Create("Main Camera");
        camera->tag = "MainCamera";
        camera->AddComponent<engine::Camera>();
        camera->transform().setPosition({0, 5, -100});
        logId = engine::Log::Subscribe(
            [this](engine::LogLevel, const std::string& text) { logs.emplace_back(text); });
    }
    void TearDown() override {
        engine::Log::Unsubscribe(logId);
        EngineTest::TearDown();
    }

    void CameraAtZ(float z) { camera->transform().setPosition({0, 5, z}); }
    bool Logged(const std::string& part) const {
        for (const std::string& l : logs)
            if (l.find(part) != std::string::npos) return true;
        return false;
    }
    static TestBoat* Boat(const engine::Vector3& at, bool player) {
        auto* b = content::BoatAssembly::MakeBoat<TestBoat>(at);
        b->MakePlayer(player);
        return b;
    }

    engine::GameObject* camera = nullptr;
    std::vector<std::string> logs;
    int logId = 0;
};

}  // namespace pieces_test

#include "core/The.h"
#include "track/GenerateTrack.h"

namespace pieces_test {

// A generator that never runs (its object stays inactive), registered so pieces can read its
// templates, curve and level.
inline GenerateTrack* IdleGenerator() {
    engine::GameObject* go = engine::GameObject::Create("GenerateTrack");
    go->SetActive(false);
    auto* gen = go->AddComponent<GenerateTrack>();
    The::generateTrack = gen;
    return gen;
}

}  // namespace pieces_test
