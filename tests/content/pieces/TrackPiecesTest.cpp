// The authored pieces as the generator uses them: the pools hold what the level cycle needs, every
// piece builds cleanly with its water, markers turn into ramps, obstacles shove both ways, and a
// boat that runs onto a content ramp really flies.

#include "content/pieces/TrackPieces.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "boats/Pawn.h"
#include "content/BoatAssembly.h"
#include "content/TestCourse.h"
#include "core/GameLogic.h"
#include "core/The.h"
#include "core/Var.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/TriangleMesh.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "tests/support/EngineFixture.h"
#include "track/FinishLine.h"
#include "track/GenerateTrack.h"
#include "track/JumpRamp.h"
#include "track/Obstacle.h"
#include "track/RampSpawner.h"
#include "track/TrackScript.h"
#include "track/TrackSegment.h"

namespace {

using content::TrackPieces;
using engine::GameObject;
using PT = TrackScript::pieceType;

// A Pawn whose inherited isPlayer_ flag a test can raise from outside, so the flight test can put
// a player's boat on the water from a plain Pawn.
class PlayerBoat : public Pawn {
  public:
    void MakePlayer() { isPlayer_ = true; }
};

// Gives each test a main camera, a generator that pieces can read through The::generateTrack, and
// a log listener. Pieces can then be instantiated one by one as in a level, while the generator
// itself stays inactive and lays no track.
class TrackPiecesTest : public testing_support::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Matches the 0.02 s frames the flight test steps with, so its frames and the physics
        // advance at the same rate.
        engine::Time::setFixedDeltaTime(0.02f);
        // Var is static and outlives a test, so values left by an earlier one are overwritten
        // here. The flight test relies on rampJumps starting at 0, because it expects exactly 1 at
        // the end.
        Var::tutorialCompleted = true;
        Var::rampJumps = 0;
        camera = GameObject::Create("Main Camera");
        camera->tag = "MainCamera";
        camera->AddComponent<engine::Camera>();
        // Far behind the origin: the shores that the finish test puts at z 1000 are 1500 away, so
        // their scenery has no camera near enough to raise it.
        camera->transform().setPosition({0, 5, -500});
        GameObject* g = GameObject::Create("GenerateTrack");
        g->SetActive(false);  // read by the pieces, never run
        gen = g->AddComponent<GenerateTrack>();
        // Ramp markers in the pieces turn into ramps made from these prefabs, so both must be set
        // before a piece is instantiated.
        gen->smallRampPrefab = TrackPieces().smallRampPrefab;
        gen->bigRampPrefab = TrackPieces().bigRampPrefab;
        auto level = std::make_shared<levelData>();
        // The look gives the level its obstacle meshes. Without it the GetMesh check on each
        // obstacle would have nothing to find.
        content::MakeObstacleLook({}).ApplyTo(*level);
        gen->currentlevel = level;
        The::generateTrack = gen;
        // Keeps warnings and anything more severe, which relies on LogLevel being ordered by
        // severity. The callback captures this, so it must be unsubscribed before the fixture
        // goes.
        logId = engine::Log::Subscribe([this](engine::LogLevel level, const std::string& text) {
            if (level >= engine::LogLevel::Warning) problems.push_back(text);
        });
    }
    void TearDown() override {
        // Done before the base teardown, so nothing logged while the scene is taken down reaches
        // this fixture.
        engine::Log::Unsubscribe(logId);
        EngineTest::TearDown();
    }

    // Joins the ten single pieces and the jump, obstacle and bonus pools into one list. Shores are
    // left out because callers expect water pieces. Nothing is filtered, so a piece placed in two
    // pools appears twice and trips the shared name check.
    static std::vector<TrackPiecePtr> AllTrackPieces() {
        const content::TrackPieceSet& s = TrackPieces();
        std::vector<TrackPiecePtr> all{s.flatPiece,          s.simpleJump,     s.finishlinePiece,
                                       s.tutorialCoinsL,     s.tutorialCoinsR, s.tutorialPieceLeft,
                                       s.tutorialPieceRight, s.tutorialJump,   s.tutorialJump2,
                                       s.tutorialObstacle};
        all.insert(all.end(), s.jumpPieces.begin(), s.jumpPieces.end());
        all.insert(all.end(), s.obstaclePieces.begin(), s.obstaclePieces.end());
        for (const auto& pool : s.bonusPieces)
            all.insert(all.end(), pool.begin(), pool.end());
        return all;
    }

    GameObject* camera = nullptr;
    GenerateTrack* gen = nullptr;
    // Texts of the warnings and errors logged since SetUp, oldest first; the build test expects
    // none.
    std::vector<std::string> problems;
    int logId = 0;
};

// Reads the templates' own data and instantiates nothing, so a failure here points at how the set
// was authored and not at how a piece builds.
TEST_F(TrackPiecesTest, PoolsHoldEnoughPiecesOfTheirOwnType) {
    const content::TrackPieceSet& s = TrackPieces();
    ASSERT_GE(s.jumpPieces.size(), 6u);
    ASSERT_GE(s.obstaclePieces.size(), 6u);
    for (const auto& p : s.jumpPieces)
        EXPECT_EQ(p->data.Type, PT::Jump) << p->name();
    for (const auto& p : s.obstaclePieces)
        EXPECT_EQ(p->data.Type, PT::Obstacle) << p->name();
    // The message counts from 1, so an empty pool at index 0 is reported as bonusPieces1.
    for (size_t i = 0; i < s.bonusPieces.size(); ++i)
        EXPECT_FALSE(s.bonusPieces[i].empty()) << "bonusPieces" << i + 1;
    EXPECT_EQ(s.finishlinePiece->data.Type, PT::Finishline);
    // The mystery box always shows on the finish piece, found by this name.
    EXPECT_NE(s.finishlinePiece->name().find("WaterPiece_Finishline"), std::string::npos);
    for (const auto& p : AllTrackPieces()) {
        ASSERT_TRUE(p);
        EXPECT_TRUE(p->data.isWater) << p->name();
    }
    for (const auto& shore : {s.greenShore, s.sandShore, s.candyShore, s.iceShore}) {
        ASSERT_TRUE(shore);
        EXPECT_FALSE(shore->data.isWater) << shore->name();
    }
    std::vector<std::string> names;
    for (const auto& p : AllTrackPieces())
        names.push_back(p->name());
    // Sorting puts equal names side by side, which is what lets adjacent_find catch a duplicate
    // from anywhere in the list.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(std::adjacent_find(names.begin(), names.end()), names.end()) << "two pieces share a name";
}

// Takes the pieces one at a time: build, measure, run a frame, check what grew out of the markers,
// then destroy. SCOPED_TRACE adds the piece's name to each failure inside the loop.
TEST_F(TrackPiecesTest, EveryPieceBuildsItsWaterRampsAndObstaclesCleanly) {
    const float L = Var::tileLength;
    float z = 0;
    for (const TrackPiecePtr& t : AllTrackPieces()) {
        SCOPED_TRACE(t->name());
        engine::Ref<GameObject> root = t->Instantiate({0, 0, z}, engine::Quaternion::identity());
        ASSERT_TRUE(root);
        auto* piece = root->GetComponent<TrackScript>();
        ASSERT_NE(piece, nullptr);
        ASSERT_NE(piece->endPoint, nullptr);
        // The root was placed at z, so the end point's world z less z is the piece's length. The
        // small tolerance below absorbs float rounding, which grows as z climbs along the row.
        const float length = piece->endPoint->position().z - z;
        EXPECT_GE(length, L - 1e-3f);
        EXPECT_TRUE(piece->rend);
        EXPECT_TRUE(piece->meshCollider);
        EXPECT_EQ(piece->meshCollider->gameObject()->layer, content::kWaterLayer);
        // Leaves a gap of 200 after each piece, so the next one is built on fresh ground: a piece
        // of length L at 0 puts the next at L + 200.
        z += length + 200.0f;
        Step(1);
        // The frame above gives markers their chance to be swapped for ramps. Passing true
        // searches inactive children too, so a marker that was merely switched off still fails.
        EXPECT_TRUE(root->GetComponentsInChildren<RampSpawner>(true).empty()) << "a ramp marker stayed";
        for (JumpRamp* r : root->GetComponentsInChildren<JumpRamp>(true)) {
            EXPECT_GT(r->pushMultiplier, 0.5f);
            EXPECT_GT(r->width, 4.0f);
            EXPECT_NE(r->endPoint, nullptr);
        }
        for (Obstacle* o : root->GetComponentsInChildren<Obstacle>(true)) {
            ASSERT_NE(o->created(), nullptr);
            EXPECT_EQ(o->created()->tag, "Obstacle");
            EXPECT_NE(o->GetMesh(), nullptr) << o->created()->name << " has no level mesh";
        }
        const bool isJump = t->data.Type == PT::Jump;
        const bool hasRamp = !root->GetComponentsInChildren<JumpRamp>(true).empty();
        // The flat piece, wave pieces and pieces with Coins in their name may be typed Jump
        // without holding a ramp. A new jump piece with no ramp has to fit one of these exceptions
        // or it fails here.
        if (isJump && t != TrackPieces().flatPiece && !t->data.raiseWave &&
            t->name().find("Coins") == std::string::npos) {
            EXPECT_TRUE(hasRamp) << "a jump piece without a jump";
        }
        if (t->data.raiseWave) {
            // The swell is in the collider; the piece's wave scaling raises it from flat.
            float top = 0;
            // Heights are in the collider mesh's own space. The maximum starts at 0, so a flat or
            // sunken mesh gives 0 and fails the 1.5 check.
            for (const auto& v : piece->meshCollider->sharedMesh()->vertices())
                top = std::max(top, v.y);
            EXPECT_GT(top, 1.5f);
        }
        engine::Object::Destroy(root.get());
        // Destroy takes effect with the frame, so this one clears the piece away before the next
        // is built.
        Step(1);
    }
    // The streamed message is evaluated only when the expectation fails, so front() is not called
    // on an empty list.
    EXPECT_TRUE(problems.empty()) << problems.front();
}

// Looks at obstacles straight after Instantiate, with no frame run, so dir and position must
// already be right at that point.
TEST_F(TrackPiecesTest, ObstaclePiecesShoveBothWays) {
    int left = 0, right = 0;
    for (const auto& t : TrackPieces().obstaclePieces) {
        GameObject* root = t->Instantiate();
        for (Obstacle* o : root->GetComponentsInChildren<Obstacle>(true)) {
            left += o->dir == ObstacleBase::pushDir::left;
            right += o->dir == ObstacleBase::pushDir::right;
            // Obstacles on the right shove boats left and the other way round.
            const float x = o->transform().position().x;
            // Obstacles within 1 of the centre line may push either way. One at x 3 must push left
            // and one at x -3 right, while one at x 0.5 is just counted.
            if (x > 1) {
                EXPECT_EQ(o->dir, ObstacleBase::pushDir::left) << t->name();
            } else if (x < -1) {
                EXPECT_EQ(o->dir, ObstacleBase::pushDir::right) << t->name();
            }
        }
        engine::Object::Destroy(root);
    }
    EXPECT_GT(left, 3);
    EXPECT_GT(right, 3);
}

TEST_F(TrackPiecesTest, TheFinishPieceCarriesTheLineAndShoresCarryRisingScenery) {
    GameObject* finish = TrackPieces().finishlinePiece->Instantiate();
    EXPECT_NE(finish->GetComponentInChildren<FinishLine>(), nullptr);
    EXPECT_FALSE(finish->GetComponent<TrackScript>()->mysteryBoxes.empty());

    const content::TrackPieceSet& s = TrackPieces();
    for (const auto& shore : {s.greenShore, s.sandShore, s.candyShore, s.iceShore}) {
        GameObject* root = shore->Instantiate({0, -1.5f, 1000}, engine::Quaternion::identity());
        auto* seg = root->GetComponentInChildren<TrackSegment>();
        ASSERT_NE(seg, nullptr) << shore->name();
        // Stops the test on a null pointer, since all three are dereferenced below.
        ASSERT_TRUE(seg->startPoint && seg->endPoint && seg->detailHolder);
        EXPECT_GT(seg->endPoint->position().z, seg->startPoint->position().z);
        EXPECT_FALSE(seg->detailHolder->gameObject()->activeSelf());  // hidden until the camera nears
        // The holder is inactive at this point, so the search needs true to reach the renderers
        // under it.
        EXPECT_FALSE(
            seg->detailHolder->gameObject()->GetComponentsInChildren<engine::MeshRenderer>(true).empty());
    }
}

// The content's small ramp on the boats' test course: a player's boat running at it takes off.
TEST_F(TrackPiecesTest, ABoatRunningOntoTheSmallRampFlies) {
    auto* logic = GameObject::Create("GameLogic")->AddComponent<GameLogic>();
    content::TestCourse::Build(logic);
    GameObject* ramp = TrackPieces().smallRampPrefab->Instantiate({0, 0, 60}, engine::Quaternion::identity());
    ASSERT_NE(ramp, nullptr);
    // The boat starts 20 units short of the ramp at z 60, which is its run-up.
    auto* boat = content::BoatAssembly::MakeBoat<PlayerBoat>({0, content::BoatAssembly::kHullRadius, 40});
    boat->MakePlayer();
    Step(1, 0.02f);
    boat->StartMoving();
    boat->accelerating = true;
    float top = 0;
    // 150 frames of 0.02 s give 3 s of game time. The peak is kept on each frame because the boat
    // may be down again by the end.
    for (int i = 0; i < 150; ++i) {
        Step(1, 0.02f);
        top = std::max(top, boat->transform().position().y);
    }
    // Exactly one: a missed take-off leaves 0, and a jump counted twice on the same ramp also
    // fails.
    EXPECT_EQ(Var::rampJumps, 1);
    EXPECT_GT(top, 4.0f);
}

}  // namespace
