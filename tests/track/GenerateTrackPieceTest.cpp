// The pieces the generator lays: their rising waves, their removal behind the camera, the water
// they register for the boats and the finish line they carry.

#include <gtest/gtest.h>

#include "GenerateTrackWorld.h"
#include "boats/PlayerControl.h"
#include "content/TestCourse.h"
#include "core/GameLogic.h"
#include "core/RacerSpawner.h"
#include "core/The.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/TriangleMesh.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "track/FinishLine.h"

namespace track_test {
namespace {

class TrackPieceTest : public GenerateTrackTest {
  protected:
    void SetUp() override {
        GenerateTrackTest::SetUp();
        player = content::TestCourse::MakeBoat<PlayerControl>({0, 0.5f, 0}, "Player");
        player->rb->setIsKinematic(true);
    }

    void PlayerAt(float z) { player->transform().setPosition({0, 0.5f, z}); }

    // A wave piece at z = 100 with its water renderer and collider.
    TrackScript* WavePiece(bool lowerWave, float z = 100.0f) {
        TrackScriptData d;
        d.raiseWave = true;
        d.lowerWave = lowerWave;
        d.isWater = true;
        auto tmpl = MakeTrackPiece("Wave", d, [](TrackScript& piece) {
            engine::GameObject* water = engine::GameObject::Create("water", piece.gameObject());
            water->AddComponent<engine::MeshFilter>()->sharedMesh =
                engine::MeshBuilder::PlaneGrid(14, 28, 2, 2);
            piece.rend = water->AddComponent<engine::MeshRenderer>();
            piece.rend->setSharedMaterial(engine::Material::Create("Wakeflip/Water"));
            piece.meshCollider = water->AddComponent<engine::MeshCollider>();
            piece.meshCollider->setSharedMesh(engine::TriangleMesh::Create(
                {{-7, 0, -14}, {7, 0, -14}, {7, 0, 14}, {-7, 0, 14}}, {0, 2, 1, 0, 3, 2}));
        });
        return tmpl->Instantiate({0, 0, z}, engine::Quaternion::identity())->GetComponent<TrackScript>();
    }

    PlayerControl* player = nullptr;
};

TEST_F(TrackPieceTest, WaveRisesAsThePlayerNearsAndNeverSinksBack) {
    MakeGenerator();  // the camera far behind keeps the piece alive
    TrackScript* wave = WavePiece(false);
    struct Case {
        float playerZ, height;
    };
    // 50 ahead: flat; level with the player: full. Falling back does not lower it.
    const std::vector<Case> cases{{0, 0},     {55, 0.1f},  {80, 0.6f}, {40, 0.6f},
                                  {70, 0.6f}, {100, 1.0f}, {20, 1.0f}};
    for (const Case& c : cases) {
        PlayerAt(c.playerZ);
        Step(1);
        EXPECT_NEAR(wave->waveHeightNow(), c.height, 1e-3f) << "player at " << c.playerZ;
        EXPECT_NEAR(wave->rend->material()->GetFloat("_Height"), c.height, 1e-3f);
        EXPECT_NEAR(wave->meshCollider->transform().localScale().y, std::max(c.height, 0.001f), 1e-3f);
    }
}

TEST_F(TrackPieceTest, LoweredWaveStaysFlat) {
    MakeGenerator();
    TrackScript* wave = WavePiece(true);
    for (float z : {60.0f, 90.0f, 100.0f}) {
        PlayerAt(z);
        Step(1);
        EXPECT_EQ(wave->waveHeightNow(), 0.0f);
        EXPECT_EQ(wave->rend->material()->GetFloat("_Height"), 0.0f);
        EXPECT_LT(wave->meshCollider->transform().localScale().y, 0.01f);
    }
}

TEST_F(TrackPieceTest, WaterPieceListsItsColliderWhileItLives) {
    GenerateTrack* gen = MakeGenerator();
    Step(1);
    const size_t before = gen->waterPieces.size();
    TrackScript* wave = WavePiece(false);
    Step(1);
    ASSERT_EQ(gen->waterPieces.size(), before + 1);
    EXPECT_EQ(gen->waterPieces.back().get(), wave->meshCollider.get());
    engine::Object::Destroy(wave->gameObject());
    Step(1);
    EXPECT_EQ(gen->waterPieces.size(), before);
}

TEST_F(TrackPieceTest, PieceGoesFortyUnitsPastItsFurthestPointButADriftingBodyKeepsItAlive) {
    MakeGenerator();
    TrackScript* piece = MakeTrackPiece("Plain", {}, nullptr)
                             ->Instantiate({0, 0, 0}, engine::Quaternion::identity())
                             ->GetComponent<TrackScript>();
    engine::Ref<TrackScript> ref(piece);
    engine::GameObject* body = engine::GameObject::Create("Barrel", piece->gameObject());
    piece->AddEndPoint(body);
    Step(1);
    // The piece ends at z = 28; the body drifts to z = 100.
    body->transform().setPosition({0, 0, 100});
    camera->transform().setPosition({0, 0, 28 + 41});
    Step(2);
    EXPECT_TRUE(ref.alive());
    EXPECT_FLOAT_EQ(piece->endZNow(), 100.0f);
    camera->transform().setPosition({0, 0, 141});
    Step(2);
    EXPECT_FALSE(ref);
}

TEST_F(TrackPieceTest, DuringTheTutorialNoPieceIsRemoved) {
    MakeGenerator();
    Var::tutorialCompleted = false;
    engine::Ref<TrackScript> ref(MakeTrackPiece("Plain", {}, nullptr)
                                     ->Instantiate({0, 0, 0}, engine::Quaternion::identity())
                                     ->GetComponent<TrackScript>());
    camera->transform().setPosition({0, 0, 500});
    Step(3);
    EXPECT_TRUE(ref.alive());
}

class FinishLineTest : public TrackPieceTest {
  protected:
    void SetUp() override {
        TrackPieceTest::SetUp();
        logic = engine::GameObject::Create("GameLogic")->AddComponent<GameLogic>();
        gen = MakeGenerator();
        Step(1);
        logic->gameState = GameState::Gameplay;
        PlayerControl::links.gameOver = [this](GameOverType type, float delay) {
            calls.push_back(type);
            lastDelay = delay;
        };
    }

    FinishLine* Line(float z) {
        engine::GameObject* go = engine::GameObject::Create("FinishLine");
        go->transform().setPosition({0, 0, z});
        return go->AddComponent<FinishLine>();
    }

    GameLogic* logic = nullptr;
    GenerateTrack* gen = nullptr;
    std::vector<GameOverType> calls;
    float lastDelay = 0;
};

TEST_F(FinishLineTest, CrossingEndsTheRaceOnceWonOnlyInFirstPlace) {
    struct Case {
        int place;
        GameOverType result;
    };
    for (const Case& c : std::vector<Case>{
             {1, GameOverType::WinRace}, {2, GameOverType::LoseRace}, {5, GameOverType::LoseRace}}) {
        calls.clear();
        // Racers not yet on the track count as ahead of the player.
        auto* spawner = engine::GameObject::Create("Spawner")->AddComponent<RacerSpawner>();
        spawner->racerCount = c.place - 1;
        FinishLine* line = Line(300);
        PlayerAt(290);
        Step(1);
        EXPECT_FLOAT_EQ(gen->finishPosition, 300.0f);
        EXPECT_TRUE(calls.empty());
        PlayerAt(320);
        Step(2);
        ASSERT_EQ(calls.size(), 1u) << "place " << c.place;
        EXPECT_EQ(calls[0], c.result);
        EXPECT_FLOAT_EQ(lastDelay, 1.25f);
        EXPECT_TRUE(line->passed);
        engine::Object::Destroy(line->gameObject());
        engine::Object::Destroy(spawner->gameObject());
        Step(1);
    }
}

TEST_F(FinishLineTest, OutsidePlayTheLineIsNotPassedAndWithoutAnInterfaceTheRunStillEnds) {
    FinishLine* line = Line(50);
    logic->gameState = GameState::MainMenu;
    PlayerAt(60);
    Step(2);
    EXPECT_FALSE(line->passed);
    EXPECT_TRUE(calls.empty());

    PlayerControl::links.gameOver = nullptr;
    logic->gameState = GameState::Gameplay;
    player->racePosition = 1;
    Step(1);
    EXPECT_TRUE(line->passed);
    EXPECT_EQ(logic->gameState, GameState::GameOver);
    EXPECT_EQ(logic->gameOverType, GameOverType::WinRace);
}

TEST_F(FinishLineTest, LinksReportTheLineWhileItExists) {
    ASSERT_TRUE(PlayerControl::links.finishPosition);
    EXPECT_FALSE(PlayerControl::links.finishPosition().has_value());
    FinishLine* line = Line(120);
    Step(1);
    ASSERT_TRUE(PlayerControl::links.finishLineZ);
    EXPECT_EQ(PlayerControl::links.finishLineZ(), std::optional<float>(120.0f));
    EXPECT_EQ(PlayerControl::links.finishPosition(), std::optional<float>(120.0f));
    engine::Object::Destroy(line->gameObject());
    Step(1);
    EXPECT_FALSE(PlayerControl::links.finishLineZ().has_value());
}

}  // namespace
}  // namespace track_test
