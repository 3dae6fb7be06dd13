#pragma once
// A small world for the player's boat: a long water strip on the water layer, a GameLogic in
// Gameplay, the track's look (so a wreck's water pass-through can be undone) and the player's boat
// with its markers. Input goes straight into engine::Input; every frame is one fixed step (0.02 s).

#include <memory>
#include <string>
#include <vector>

#include "boats/PlayerControl.h"
#include "camera/GameCamera.h"
#include "boats/ShipSkin.h"
#include "boats/TouchControls.h"
#include "boats/TrackContact.h"
#include "core/GameLogic.h"
#include "core/The.h"
#include "core/Var.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/ObjectTemplate.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/TriangleMesh.h"
#include "engine/render/Screen.h"
#include "tests/support/FakeListeners.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/ScratchDataFolder.h"

namespace player_test {

constexpr float kStep = 0.02f;
constexpr int kWaterLayer = 4;
constexpr int kBoatLayer = 8;  // boats stand on solid layers but are not one themselves

class PlayerWorld : public testing_support::EngineTest {
  public:
    void SetUp() override {
        EngineTest::SetUp();
        engine::Time::setFixedDeltaTime(kStep);
        ResetGlobals();
        engine::Screen::SetSize(1080, 1920);

        engine::GameObject* logicObject = engine::GameObject::Create("GameLogic");
        logic = logicObject->AddComponent<GameLogic>();
        logic->waterLayer = 1 << kWaterLayer;
        logic->solidLayers = (1 << kWaterLayer) | 1;
        logic->perfectBoostValues = {0.0f, 0.25f, 0.5f, 1.0f};

        water = engine::GameObject::Create("Water");
        water->layer = kWaterLayer;
        // A surface mesh, as the track's water pieces are.
        auto* box = water->AddComponent<engine::MeshCollider>();
        box->setSharedMesh(engine::TriangleMesh::Create({{-100.0f, 0.0f, -100.0f},
                                                         {100.0f, 0.0f, -100.0f},
                                                         {100.0f, 0.0f, 3900.0f},
                                                         {-100.0f, 0.0f, 3900.0f}},
                                                        {0, 2, 1, 0, 3, 2}));
        water->AddComponent<TrackPieceBase>()->isWater = true;

        engine::GameObject* lookObject = engine::GameObject::Create("Track");
        TrackLook* look = lookObject->AddComponent<TrackLook>();
        look->waterPieces.emplace_back(box);

        player = MakePlayer(engine::Vector3(0.0f, 0.5f, 0.0f));
        Step(1);         // wake and start everything
        ResetGlobals();  // GameLogic loaded (empty) progress over them when it woke
        logic->gameState = GameState::Gameplay;
    }

    void TearDown() override {
        engine::Input::Reset();
        testing_support::ClearListeners();
        TouchControls::elementsUnder = nullptr;
        EngineTest::TearDown();
    }

    // Everything the player's boat reads or counts, back to a fresh install.
    static void ResetGlobals() {
        Var::score = 0;
        Var::tutorialCompleted = true;
        Var::boostLevel = 1;
        Var::speedLevel = 1;
        Var::earningLevel = 1;
        Var::controlSensitivity = 3300;
        Var::airControlSensitivity = 1000;
        Var::boostTime = 4;
        Var::coinsPerFlip = 10;
        Var::unsinkableActive = false;
        Var::selectedShipName = "Jetski4";
        Var::tempSelectedShip.clear();
        Var::sinkInARow = 0;
        Var::flipCount = Var::totalFlips = 0;
        Var::doubleFlips = Var::doubleFlipsTotal = Var::tripleFlips = Var::tripleFlipsTotal = 0;
        Var::jumps = Var::jumpsTotal = 0;
        Var::coinsFromFlips = Var::coinsFromFlipsTotal = 0;
        Var::coinsCollectedOnTrack = Var::coinsCollectedOnTrackTotal = 0;
        Var::timesCrashed = Var::timesCrashedTotal = 0;
        Var::perfectLandingStreak = 0;
        Var::totalDistance = 0;
        Var::crownRecievedTimes = Var::crownRecievedTotal = 0;
        PlayerControl::boostMultiplier = 5.0f;
        testing_support::ClearListeners();
        TouchControls::elementsUnder = nullptr;
    }

    PlayerControl* MakePlayer(const engine::Vector3& at) {
        engine::Engine::BuildScope scope;
        engine::GameObject* root = engine::GameObject::Create("Player");
        root->layer = kBoatLayer;
        root->transform().setPosition(at);
        auto* body = root->AddComponent<engine::Rigidbody>();
        body->setMass(1.0f);
        auto* hull = root->AddComponent<engine::CapsuleCollider>();
        hull->setDirection(engine::CapsuleCollider::Direction::Z);
        hull->setRadius(0.5f);
        hull->setHeight(2.5f);
        auto* pc = root->AddComponent<PlayerControl>();
        auto child = [root](const char* name, engine::Transform* parent, engine::Vector3 local) {
            engine::GameObject* go = engine::GameObject::Create(name, parent ? parent->gameObject() : root);
            go->transform().setLocalPosition(local);
            return &go->transform();
        };
        pc->front = child("front", nullptr, engine::Vector3(0.0f, 0.0f, 1.0f));
        pc->back = child("back", nullptr, engine::Vector3(0.0f, 0.0f, -1.0f));
        pc->contents = child("contents", nullptr, engine::Vector3::zero());
        pc->graphicsHolder = child("graphics", pc->contents, engine::Vector3::zero());
        pc->pivot = child("pivot", pc->contents, engine::Vector3::zero());
        pc->localParticleSpace = child("particles", nullptr, engine::Vector3::zero());
        pc->infoPoint = child("info", nullptr, engine::Vector3::zero());
        return pc;
    }

    // A catalogue model with these powers that builds a bare model object when worn.
    std::shared_ptr<ShipSkin> AddModel(const std::string& name, std::vector<BoatPower> powers) {
        auto tmpl = std::make_shared<engine::ObjectTemplate>(name, [powers] {
            engine::GameObject* go = engine::GameObject::Create("model");
            go->AddComponent<ShipSkin>()->powers = powers;
            return go;
        });
        engine::GameObject* recordObject = engine::GameObject::Create(name + "Record");
        ShipSkin* record = recordObject->AddComponent<ShipSkin>();
        record->powers = powers;
        record->sourceTemplate = tmpl;
        // The catalogue holds records by shared pointer; the scene owns this one, so do not free it.
        std::shared_ptr<ShipSkin> shared(record, [](ShipSkin*) {});
        logic->shipSkins.push_back({name, shared});
        return shared;
    }

    // Puts on a model with these powers.
    void Wear(std::vector<BoatPower> powers) {
        std::shared_ptr<ShipSkin> model =
            AddModel("TestBoat" + std::to_string(logic->shipSkins.size()), powers);
        player->SetSkin(model.get());
    }

    // Frames of exactly one fixed step each.
    static void Fixed(int steps = 1) { Step(steps, kStep); }

    static void PointerDown(engine::Vector2 at) {
        engine::InputEvent e;
        e.type = engine::InputEvent::Type::PointerDown;
        e.position = at;
        engine::Input::Apply(e);
    }
    static void PointerMove(engine::Vector2 at) {
        engine::InputEvent e;
        e.type = engine::InputEvent::Type::PointerMove;
        e.position = at;
        engine::Input::Apply(e);
    }
    static void PointerUp(engine::Vector2 at) {
        engine::InputEvent e;
        e.type = engine::InputEvent::Type::PointerUp;
        e.position = at;
        engine::Input::Apply(e);
    }

    // Lifts the boat high above the water, level, still, airborne after a jump that can flip.
    void Airborne() {
        player->rb->setPosition(engine::Vector3(0.0f, 60.0f, 0.0f));
        player->rb->setRotation(engine::Quaternion::identity());
        player->rb->setVelocity(engine::Vector3::zero());
        player->rb->setAngularVelocity(engine::Vector3::zero());
        player->rb->setUseGravity(false);
        player->inAir = true;
        player->canFlip = true;
    }

    GameLogic* logic = nullptr;
    engine::GameObject* water = nullptr;
    PlayerControl* player = nullptr;

  private:
    testing_support::ScratchDataFolder dataFolder_{"player"};
};

}  // namespace player_test
