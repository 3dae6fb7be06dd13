// The pieces the generator lays: their rising waves, their removal behind the camera and the water
// they register for the boats.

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

// The wave stands at z = 100, so its height is (playerZ - 50) / 50, held between 0 and 1: at 55 it
// is 0.1, at 80 it is 0.6.
TEST_F(TrackPieceTest, WaveRisesAsThePlayerNearsAndNeverSinksBack) {
    MakeGenerator();  // the camera far behind keeps the piece alive
    TrackScript* wave = WavePiece(false);
    struct Case {
        float playerZ, height;
    };
    // 50 ahead: flat; level with the player: full. Falling back does not lower it.
    const std::vector<Case> cases{{0, 0},     {55, 0.1f},  {80, 0.6f}, {40, 0.6f},
                                  {70, 0.6f}, {100, 1.0f}, {20, 1.0f}};
    // The cases share one wave and must run in this order, since each starts from the highest
    // value so far. At 70 the formula alone gives 0.4, but the 0.6 reached at 80 stays.
    for (const Case& c : cases) {
        PlayerAt(c.playerZ);
        Step(1);
        EXPECT_NEAR(wave->waveHeightNow(), c.height, 1e-3f) << "player at " << c.playerZ;
        EXPECT_NEAR(wave->rend->material()->GetFloat("_Height"), c.height, 1e-3f);
        // The collider is scaled along with the drawn wave so that both match. For a flat wave the
        // expected scale is 0.001 instead of zero, which would collapse the mesh.
        EXPECT_NEAR(wave->meshCollider->transform().localScale().y, std::max(c.height, 0.001f), 1e-3f);
    }
}

TEST_F(TrackPieceTest, LoweredWaveStaysFlat) {
    MakeGenerator();
    TrackScript* wave = WavePiece(true);
    // At these positions a normal wave would stand at 0.2, 0.8 and 1.0, so a lowered one that
    // still reacted would show.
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
    // Counted after the first step, so that water from the opening pieces is already included.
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
    // The piece is expected to be destroyed, after which the plain pointer must not be used. The
    // Ref can still be asked whether it is alive.
    engine::Ref<TrackScript> ref(piece);
    engine::GameObject* body = engine::GameObject::Create("Barrel", piece->gameObject());
    piece->AddEndPoint(body);
    Step(1);
    // The piece ends at z = 28; the body drifts to z = 100.
    body->transform().setPosition({0, 0, 100});
    // At 69 the camera is past 28 + 40 = 68, enough to remove the piece by its own length. The
    // body at 100 moves that limit to 140.
    camera->transform().setPosition({0, 0, 28 + 41});
    Step(2);
    EXPECT_TRUE(ref.alive());
    EXPECT_FLOAT_EQ(piece->endZNow(), 100.0f);
    // One unit beyond 100 + 40, so now even the drifted body no longer holds the piece.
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
    // Far beyond the 40 units that would otherwise remove the piece, so only the unfinished
    // tutorial can be keeping it.
    camera->transform().setPosition({0, 0, 500});
    Step(3);
    EXPECT_TRUE(ref.alive());
}

}  // namespace
}  // namespace track_test
