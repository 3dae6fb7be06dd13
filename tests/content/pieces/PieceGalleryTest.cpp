// A stretch of track as the player sees it, drawn by the real renderer: a ramp piece, an obstacle
// run, a wave and the finish, with shores whose scenery has risen. The ramp, an obstacle and the
// shore details must each show on screen; the frame is saved in the temp folder for a look by eye.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <vector>

#include "content/pieces/TrackPieces.h"
#include "core/The.h"
#include "core/Var.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/GlRenderBackend.h"
#include "engine/render/Light.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "engine/render/Screenshot.h"
#include "engine/render/Shader.h"
#include "engine/render/Window.h"
#include "tests/support/GalleryTest.h"
#include "track/GenerateTrack.h"
#include "track/JumpRamp.h"
#include "track/Obstacle.h"
#include "track/TrackSegment.h"
#include "tests/support/ScratchDataFolder.h"

using namespace engine;

namespace {

constexpr int kW = 720, kH = 1280;  // a phone held upright

class PieceGalleryTest : public testing_support::GalleryTest<kW, kH> {
  protected:
    void SetUp() override {
        GalleryTest::SetUp();
        Var::tutorialCompleted = true;
    }
    // The camera, sun, sky and a generator that lends the pieces its ramps and the level's obstacle look.
    Camera* SetUpScene() {
        const Color sky = Color::FromHex(0xbfe6f5);
        Shader::SetGlobalColor("_WaterColor", Color::FromHex(0x1f9bd1));
        Shader::SetGlobalColor("_FoamColor", Color::FromHex(0xe8f8ff));
        Shader::SetGlobalColor("_ShoreFoamColor", Color::white());
        RenderSettings::fog = true;
        RenderSettings::fogColor = sky;
        RenderSettings::fogStartDistance = 60.0f;
        RenderSettings::fogEndDistance = 320.0f;
        GameObject* camGo = GameObject::Create("Main Camera");
        camGo->tag = "MainCamera";
        camGo->transform().SetPositionAndRotation({0, 7.5f, -14.0f}, Quaternion::Euler(14, 0, 0));
        auto* cam = camGo->AddComponent<Camera>();
        cam->backgroundColor = sky;
        cam->farClipPlane = 600.0f;
        auto* sun = GameObject::Create("Sun");
        sun->transform().setRotation(Quaternion::Euler(50, -30, 0));
        sun->AddComponent<Light>()->intensity = 0.95f;

        const content::TrackPieceSet& set = content::TrackPieces();
        GameObject* g = GameObject::Create("GenerateTrack");
        g->SetActive(false);
        auto* gen = g->AddComponent<GenerateTrack>();
        gen->smallRampPrefab = set.smallRampPrefab;
        gen->bigRampPrefab = set.bigRampPrefab;
        auto level = std::make_shared<levelData>();
        content::MakeObstacleLook({}).ApplyTo(*level);
        gen->currentlevel = level;
        The::generateTrack = gen;
        return cam;
    }
    // Lays `row` end to end from z -14 under a new "Track" object.
    static std::vector<GameObject*> Lay(const std::vector<TrackPiecePtr>& row, GameObject* track) {
        float z = -14.0f;
        std::vector<GameObject*> pieces;
        for (const TrackPiecePtr& t : row) {
            GameObject* p = t->Instantiate({0, 0, z}, Quaternion::identity(), track);
            z = p->GetComponent<TrackScript>()->endPoint->position().z;
            pieces.push_back(p);
        }
        return pieces;
    }
};

TEST_F(PieceGalleryTest, ATrackStretchShowsItsRampObstaclesAndScenery) {
    const content::TrackPieceSet& set = content::TrackPieces();
    Camera* cam = SetUpScene();
    GameObject* track = GameObject::Create("Track");
    const std::vector<GameObject*> pieces =
        Lay({set.flatPiece, set.jumpPieces[0], set.flatPiece, set.obstaclePieces[0], set.jumpPieces[3],
             set.obstaclePieces[5], set.flatPiece, set.finishlinePiece},
            track);
    GameObject* shores = GameObject::Create("Shores");
    for (float sz = -20.0f; sz < 300.0f; sz += 56.0f)
        set.greenShore->Instantiate({0, -1.5f, sz}, Quaternion::identity(), shores);

    track->SetActive(false);
    shores->SetActive(false);
    const auto empty = Frame();
    track->SetActive(true);
    shores->SetActive(true);
    Frame();
    const auto full = Frame();
    EXPECT_TRUE(Screenshot::WritePng(testing_support::GalleryPicture("wakeflip-pieces.png"), full, kW, kH));

    JumpRamp* ramp = pieces[1]->GetComponentInChildren<JumpRamp>();
    ASSERT_NE(ramp, nullptr);
    EXPECT_GT(
        Changed(empty, full, cam->WorldToScreenPoint(ramp->transform().position() + Vector3(0, 1, 0)), 10),
        150);
    Obstacle* buoy = pieces[3]->GetComponentInChildren<Obstacle>();
    ASSERT_NE(buoy, nullptr);
    EXPECT_GT(
        Changed(empty, full, cam->WorldToScreenPoint(buoy->transform().position() + Vector3(0, 1.2f, 0)), 4),
        30);
    // The nearest shore's details have risen and are drawn.
    int risen = 0;
    for (TrackSegment* s : shores->GetComponentsInChildren<TrackSegment>())
        risen += s->detailsAreUp() ? 1 : 0;
    EXPECT_GE(risen, 2);
}

// Every kind of obstacle object in its run, beside the candy shore: each one near enough to judge
// must show.
TEST_F(PieceGalleryTest, ObstacleRunsShowEveryObstacleNearby) {
    const content::TrackPieceSet& set = content::TrackPieces();
    Camera* cam = SetUpScene();
    GameObject* track = GameObject::Create("Track");
    std::vector<TrackPiecePtr> row{set.flatPiece};
    for (size_t i = 1; i < set.obstaclePieces.size(); ++i)
        row.push_back(set.obstaclePieces[i]);
    Lay(row, track);
    GameObject* shores = GameObject::Create("Shores");
    for (float sz = -20.0f; sz < 300.0f; sz += 56.0f)
        set.candyShore->Instantiate({0, -1.5f, sz}, Quaternion::identity(), shores);

    track->SetActive(false);
    shores->SetActive(false);
    const auto empty = Frame();
    track->SetActive(true);
    shores->SetActive(true);
    Frame();
    const auto full = Frame();
    EXPECT_TRUE(Screenshot::WritePng(
        testing_support::GalleryPicture("wakeflip-obstacles.png"), full, kW, kH));
    int judged = 0;
    for (Obstacle* o : track->GetComponentsInChildren<Obstacle>()) {
        const Vector3 at = o->transform().position();
        if (at.z > 45.0f) continue;  // further ones shrink to a few pixels
        ++judged;
        const Vector3 p = cam->WorldToScreenPoint(at + Vector3(0, 0.8f, 0));
        EXPECT_GT(Changed(empty, full, p, 4), 20) << o->created()->name << " at z " << at.z;
    }
    EXPECT_GE(judged, 2);
}

}  // namespace
