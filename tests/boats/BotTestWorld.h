#pragma once
// A small race world for bot tests: the shared test course, a run-state logic, a main camera, a
// level with racer models, and a bot template on the course's boat body.

#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "boats/BotBoat.h"
#include "boats/BotCourse.h"
#include "boats/RacingControl.h"
#include "boats/ShipSkin.h"
#include "content/BoatAssembly.h"
#include "content/TestCourse.h"
#include "core/GameLogic.h"
#include "core/The.h"
#include "core/Var.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/ObjectTemplate.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/TextMesh.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/ScratchDataFolder.h"

namespace bot_test {

// Stands in for the track generator, which lives above boats/: a laid track end, a finish line and
// the level's racer models.
class CourseStandIn : public TrackLook, public BotCourse {
  public:
    float endZ = 10000.0f;
    float finishZ = std::numeric_limits<float>::infinity();
    std::vector<ShipSkinEntry> regular;
    ShipSkinEntry boss;

    float TrackEndZ() const override { return endZ; }
    float FinishZ() const override { return finishZ; }
    const std::vector<ShipSkinEntry>& RegularRacers() const override { return regular; }
    const ShipSkinEntry* BossRacer() const override { return boss.skin ? &boss : nullptr; }
};

// A boat model template and its catalogue record, as the boat catalogue authors them.
inline ShipSkinEntry MakeModel(const std::string& name) {
    auto tmpl = std::make_shared<engine::ObjectTemplate>(name, [name] {
        auto* root = engine::GameObject::Create(name);
        auto* skin = root->AddComponent<ShipSkin>();
        auto* high = engine::GameObject::Create("High", root);
        auto* low = engine::GameObject::Create("Low", root);
        low->SetActive(false);
        skin->highDetailGraphics = &high->transform();
        skin->lowDetailGraphics = &low->transform();
        auto* front = engine::GameObject::Create("front", root);
        front->transform().setLocalPosition({0, -0.3f, 1.2f});
        auto* back = engine::GameObject::Create("back", root);
        back->transform().setLocalPosition({0, -0.3f, -1.2f});
        skin->front = &front->transform();
        skin->back = &back->transform();
        return root;
    });
    auto record = std::make_shared<ShipSkin>();
    record->shipTitle = name;
    record->sourceTemplate = tmpl;
    return ShipSkinEntry{name, record};
}

// The bot template: the shared boat body of the test course driven by a BotBoat, with a place label
// and its two outlines over the boat.
inline engine::TemplatePtr MakeBotTemplate() {
    return std::make_shared<engine::ObjectTemplate>("Bot", [] {
        BotBoat* bot = content::BoatAssembly::MakeBoat<BotBoat>({0, 0, 0}, "Bot");
        auto* label = engine::GameObject::Create("label", bot->infoPoint->gameObject());
        auto* outline = engine::GameObject::Create("outline", label);
        auto* outline2 = engine::GameObject::Create("outline2", label);
        bot->positionText = label->AddComponent<engine::TextMesh>();
        bot->positionTextOutline = outline->AddComponent<engine::TextMesh>();
        bot->positionTextOutline2 = outline2->AddComponent<engine::TextMesh>();
        bot->positionTextOutline2->color = engine::Color(0, 0, 0, 0.5f);
        return bot->gameObject();
    });
}

class BotWorldTest : public testing_support::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        saved_ = {Pawn::baseNormalSpeed, Var::tutorialCompleted, Var::startingLevel, Var::selectedShipName};

        logic = engine::GameObject::Create("GameLogic")->AddComponent<GameLogic>();
        // Saved progress has loaded by now; the race under test is set on top of it.
        Var::tutorialCompleted = true;
        Var::startingLevel = 0;
        Var::selectedShipName = "Jetski4";
        BotBoat::ResetUsedSkins();
        BotBoat::ResetDifficulty();
        BotBoat::started = false;

        track = content::TestCourse::Build(logic);

        auto* camGo = engine::GameObject::Create("Camera");
        camGo->tag = "MainCamera";
        camGo->AddComponent<engine::Camera>();
        camera = &camGo->transform();
        camera->setPosition({0, 5, -10});

        course = engine::GameObject::Create("Track")->AddComponent<CourseStandIn>();
        course->waterPieces = track.look->waterPieces;
        course->particleGradient = track.look->particleGradient;
        for (const char* n : {"Jetski4", "Speedboat", "Tug", "Hovercraft", "DuckBoat", "SailingBoat1",
                              "SailingBoat2", "Catamaran"})
            course->regular.push_back(MakeModel(n));
        course->boss = MakeModel("BossBoat");

        auto* spawnerGo = engine::GameObject::Create("RacingControl");
        spawner = spawnerGo->AddComponent<RacingControl>();
        spawner->botPrefab = MakeBotTemplate();
        spawner->racerCount = 6;
    }
    void TearDown() override {
        EngineTest::TearDown();
        // Bots change statics shared with every boat; later tests in this process must not see them.
        Pawn::baseNormalSpeed = saved_.baseNormalSpeed;
        Var::tutorialCompleted = saved_.tutorialCompleted;
        Var::startingLevel = saved_.startingLevel;
        Var::selectedShipName = saved_.selectedShipName;
        BotBoat::ResetUsedSkins();
        BotBoat::ResetDifficulty();
        BotBoat::started = false;
    }

    // Places a bot on the water at `z` and lets it start (its first frame).
    BotBoat* SpawnBot(float x = 0.0f, float z = 0.0f) {
        BotBoat* bot = spawner->GenerateRacer({x, 3, z});
        Step(1);
        return bot;
    }
    std::string ModelName(const BotBoat* bot) const {
        return bot->currentSkin ? bot->currentSkin->gameObject()->name : std::string();
    }

    struct Saved {
        float baseNormalSpeed;
        bool tutorialCompleted;
        int startingLevel;
        std::string selectedShipName;
    } saved_;
    testing_support::ScratchDataFolder dataFolder_{"bots"};
    GameLogic* logic = nullptr;
    CourseStandIn* course = nullptr;
    RacingControl* spawner = nullptr;
    engine::Transform* camera = nullptr;
    content::TestCourse track;
};

}  // namespace bot_test
