#pragma once
// A small world for boat tests: a clean engine stepped at the game's 0.02 s, a GameLogic whose
// saves go to a scratch folder, and the test course with its layers.

#include <string>

#include "boats/Pawn.h"
#include "boats/ShipSkin.h"
#include "content/BoatAssembly.h"
#include "content/TestCourse.h"
#include "core/GameLogic.h"
#include "core/Var.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/ScratchDataFolder.h"

namespace boats_test {

constexpr float kStep = 0.02f;

// A boat that counts the operations the base calls on it virtually, and can be the player's.
class CountingPawn : public Pawn {
  public:
    int jumps = 0;
    int landings = 0;
    int crashes = 0;
    void MakePlayer(bool player = true) { isPlayer_ = player; }
    void Jump() override {
        ++jumps;
        Pawn::Jump();
    }
    void Landing() override {
        ++landings;
        Pawn::Landing();
    }
    void Crash(CrashType targetType, bool modifyCrashType) override {
        ++crashes;
        Pawn::Crash(targetType, modifyCrashType);
    }
};

// A catalogue record of a small boat model: front and back points, bow-spray points, a yOffset, and
// a crash collider under its collider holder. The record's template builds the full model.
inline std::shared_ptr<ShipSkin> TestModel(const std::string& name, float frontZ = 1.1f) {
    auto record = std::make_shared<ShipSkin>();
    record->sourceTemplate = std::make_shared<engine::ObjectTemplate>(name, [frontZ] {
        engine::Engine::BuildScope scope;
        engine::GameObject* root = engine::GameObject::Create("model");
        auto* skin = root->AddComponent<ShipSkin>();
        auto point = [root](const char* n, engine::Vector3 at) {
            engine::GameObject* p = engine::GameObject::Create(n, root);
            p->transform().setLocalPosition(at);
            return &p->transform();
        };
        skin->front = point("front", {0, -0.2f, frontZ});
        skin->front->setLocalScale({1.5f, 1.5f, 1.5f});
        skin->back = point("back", {0, -0.2f, -0.9f});
        skin->back->setLocalScale({0.5f, 0.5f, 0.5f});
        skin->frontLeft = point("frontLeft", {-0.4f, 0, 1.0f});
        skin->frontRight = point("frontRight", {0.4f, 0, 1.0f});
        skin->yOffset = 0.2f;
        engine::GameObject* crash = engine::GameObject::Create("crashColliders", root);
        crash->AddComponent<engine::BoxCollider>()->setSize({0.8f, 0.6f, 2.2f});
        skin->colliderHolder = crash;
        return root;
    });
    return record;
}

class BoatWorldTest : public testing_support::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::Time::setFixedDeltaTime(kStep);
        logic = engine::GameObject::Create("GameLogic")->AddComponent<GameLogic>();
        course = content::TestCourse::Build(logic);
        Var::levelCompleteDistance = 0;
        Var::tutorialCompleted = true;
        Var::speedLevel = 1;
    }
    void TearDown() override { EngineTest::TearDown(); }

    static void Steps(int n) { Step(n, kStep); }
    static void Seconds(float s) { Steps(static_cast<int>(s / kStep + 0.5f)); }

    template <class Driver = CountingPawn>
    Driver* Boat(const engine::Vector3& at = {0, content::BoatAssembly::kHullRadius, 0}) {
        return content::BoatAssembly::MakeBoat<Driver>(at);
    }

    GameLogic* logic = nullptr;
    content::TestCourse course;

  private:
    testing_support::ScratchDataFolder dataFolder_{"boats"};
};

}  // namespace boats_test
