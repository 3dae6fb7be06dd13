/*
 * Checks the level tables first as data and then through the real game scene. The data tests walk
 * every level for its pieces, racers, meshes and sky, and check that a generator configured from
 * them has each template it lays. The scene tests load the game, set the saved progress before the
 * first step, and read back what the generator and the race control made of it. The last one
 * carries the boat down the track to see pieces added ahead and removed behind.
 */
#include <gtest/gtest.h>

#include <set>

#include "boats/BotBoat.h"
#include "boats/PlayerControl.h"
#include "boats/RacingControl.h"
#include "content/GameScene.h"
#include "content/levels/Levels.h"
#include "core/GameLogic.h"
#include "core/The.h"
#include "core/Var.h"
#include "engine/core/SceneManager.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Shader.h"
#include "tests/support/FakeListeners.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/ScratchDataFolder.h"
#include "track/GenerateTrack.h"

namespace {

using PT = TrackScript::pieceType;

// Works on a copy of the normal levels with the bonus levels appended, so one loop covers both
// kinds and a sky shared between a normal and a bonus level is caught too.
TEST(Levels, EveryLevelIsCompleteAndLooksItsOwn) {
    std::vector<LevelPtr> all = content::levels::NormalLevels();
    const auto& bonus = content::levels::BonusLevels();
    ASSERT_GE(all.size(), 5u);
    ASSERT_GE(bonus.size(), 2u);
    all.insert(all.end(), bonus.begin(), bonus.end());
    std::set<uint32_t> skies;
    for (const LevelPtr& l : all) {
        SCOPED_TRACE(l->name);
        ASSERT_FALSE(l->levelTrackPieces.empty());
        bool jumps = false, obstacles = false;
        for (const TrackPiecePtr& p : l->levelTrackPieces) {
            // Both the pointer and what it points to must test true before the piece's data is
            // read.
            ASSERT_TRUE(p && *p);
            jumps |= p->data.Type == PT::Jump;
            obstacles |= p->data.Type == PT::Obstacle;
        }
        EXPECT_TRUE(jumps && obstacles) << "the track could not alternate";
        EXPECT_TRUE(l->environment && *l->environment);
        EXPECT_GE(l->regularRacers.size(), 6u);
        for (const ShipSkinEntry& r : l->regularRacers)
            EXPECT_TRUE(r.skin) << r.name;
        EXPECT_TRUE(l->bossRacer.skin);
        EXPECT_GT(l->length, 0);
        EXPECT_FALSE(l->clouds.empty());
        EXPECT_TRUE(l->waterMaterial && l->obstacleMaterial);
        for (const auto& mesh :
             {l->barrel, l->bigBouy, l->pole, l->net, l->smallTriangleBouy, l->smallRoundBouy})
            EXPECT_TRUE(mesh);
        const engine::Color c = l->GradientTopColor;
        // Packs the colour into 24 bits, one byte per channel, so a red of 0.5 becomes 127 in the
        // top byte. Fractions are dropped, so skies less than a step apart count as the same.
        skies.insert((static_cast<uint32_t>(c.r * 255) << 16) | (static_cast<uint32_t>(c.g * 255) << 8) |
                     static_cast<uint32_t>(c.b * 255));
    }
    EXPECT_EQ(skies.size(), all.size()) << "two levels share a sky";
    // Later levels draw from at least as many pieces.
    const auto& normal = content::levels::NormalLevels();
    // Starts at 1 because each level is compared with the one before it; equal counts are allowed.
    for (size_t i = 1; i < normal.size(); ++i)
        EXPECT_GE(normal[i]->levelTrackPieces.size(), normal[i - 1]->levelTrackPieces.size()) << i;
}

// A plain test without the engine fixture, so it resets the engine itself: before, to start from
// an empty scene, and after, so its generator does not reach the next test.
TEST(Levels, GeneratorGetsEveryTemplateItLays) {
    engine::Engine::Get().Reset();
    auto* gen = engine::GameObject::Create("gen")->AddComponent<GenerateTrack>();
    content::levels::ConfigureGenerator(*gen);
    ASSERT_TRUE(gen->flatPiece && gen->finishlinePiece && gen->simpleJump);
    EXPECT_EQ(gen->finishlinePiece->data.Type, PT::Finishline);
    EXPECT_NE(gen->finishlinePiece->name().find("WaterPiece_Finishline"), std::string::npos);
    for (const auto& pool : gen->bonusPieces)
        EXPECT_FALSE(pool.empty());
    const auto& t = gen->tutorial;
    for (const TrackPiecePtr& p : {t.tutorialCoinsL, t.tutorialPieceLeft, t.tutorialCoinsR,
                                   t.tutorialPieceRight, t.tutorialJump, t.tutorialJump2, t.tutorialObstacle})
        EXPECT_TRUE(p && *p);
    EXPECT_TRUE(gen->smallRampPrefab && gen->bigRampPrefab && gen->coinPrefab);
    // Gathers names rather than counting entries, so the same shape listed twice does not pass for
    // two.
    std::set<std::string> shapes;
    for (const auto& s : gen->coinShapes)
        shapes.insert(s->name());
    EXPECT_GE(shapes.size(), 2u);
    engine::Engine::Get().Reset();
}

class GameSceneTest : public testing_support::EngineTest {
  protected:
    // Listeners are cleared both before and after each test, so none left from one scene hears the
    // events of another.
    void SetUp() override {
        EngineTest::SetUp();
        testing_support::ClearListeners();
        content::RegisterScenes();
    }
    void TearDown() override {
        testing_support::ClearListeners();
        EngineTest::TearDown();
    }
    // Loads the scene and sets the saved progress its generator reads when the scene starts.
    void Load(int level, bool tutorialDone) {
        ASSERT_TRUE(engine::SceneManager::LoadSceneNow(content::kGameScene));
        // The order matters: the progress is set once the scene is loaded but before the first
        // step, when the generator starts and reads it. Set after the step, it would come too late
        // for this track.
        Var::startingLevel = level;
        Var::tutorialCompleted = tutorialDone;
        Var::timesUpgradedInLevel = 0;
        Step(2);
        ASSERT_TRUE(The::generateTrack);
    }
    testing_support::ScratchDataFolder dataFolder_{"levels"};
};

TEST_F(GameSceneTest, TheSavedLevelSetsTrackLookAndRacers) {
    struct Case {
        int level;
        size_t index;
        bool bonus;
    };
    // Maps saved levels to table entries: 0 and 3 index the normal levels directly, while 5 and 11
    // land on the first and second bonus levels.
    for (const Case& c : std::vector<Case>{{0, 0, false}, {3, 3, false}, {5, 0, true}, {11, 1, true}}) {
        SCOPED_TRACE(c.level);
        Load(c.level, true);
        GenerateTrack* gen = The::generateTrack.get();
        const auto& settings = c.bonus ? content::levels::BonusLevelSettings()[c.index]
                                       : content::levels::NormalLevelSettings()[c.index];
        ASSERT_TRUE(gen->currentlevel);
        EXPECT_EQ(gen->currentlevel->name, settings.name);
        // The track grows by one for each saved level, up to 20 more: level 3 adds 3 and level 11
        // adds 11.
        EXPECT_EQ(gen->levelLength, settings.length + std::min(20, c.level));
        EXPECT_EQ(engine::RenderSettings::fogColor, engine::Color::FromHex(settings.skyBottom));
        EXPECT_EQ(engine::Shader::GetGlobalColor("_WaterColor"), engine::Color::FromHex(settings.water));
        EXPECT_GT(gen->pieceCount, 4);
        // Three bots on the opening flats and one after the first jump.
        ASSERT_TRUE(The::racingControl);
        // The counter and the boats found in the scene are checked separately, so a spawn that is
        // counted but makes no boat is caught.
        EXPECT_EQ(The::racingControl->racersSpawned, 4);
        EXPECT_EQ(engine::Engine::Get().FindObjectsOfType<BotBoat>(true).size(), 4u);
        ASSERT_TRUE(The::playerControl);
        EXPECT_FALSE(gen->waterPieces.empty());
    }
}

// With the tutorial not yet done, level 0 gives the tutorial course in place of a race, and no
// bots are spawned at all.
TEST_F(GameSceneTest, FirstRunPlaysTheTutorialCourseAlone) {
    Load(0, false);
    GenerateTrack* gen = The::generateTrack.get();
    EXPECT_EQ(gen->levelLength, 32);
    EXPECT_GE(gen->pieceCount, 32);
    EXPECT_EQ(gen->tutorialWaves.size(), 2u);
    EXPECT_TRUE(engine::Engine::Get().FindObjectsOfType<BotBoat>(true).empty());
    // The product is 896, so the finish has to come before that distance along the track.
    EXPECT_LT(gen->finishPosition, 32 * 28.0f);
}

// Moves the boat by hand so the result does not depend on steering, collisions or speed, and
// judges only how the generator follows the camera.
TEST_F(GameSceneTest, ARaceKeepsTheTrackAheadAndClearsItBehind) {
    Load(0, true);
    GenerateTrack* gen = The::generateTrack.get();
    The::gameLogic->gameState = GameState::Gameplay;
    for (Pawn* p : engine::Engine::Get().FindObjectsOfType<Pawn>())
        p->StartMoving();
    // The boat is carried down the track at 60 units per second, whatever it meets.
    PlayerControl* player = The::playerControl.get();
    // A kinematic body is not pushed by forces or contacts, so the position set in each frame
    // holds.
    player->rb->setIsKinematic(true);
    // One unit per frame, so the boat ends at z = 399. It moves in small steps, letting the
    // generator lay and clear pieces as it would in play.
    for (int f = 0; f < 400; ++f) {
        player->transform().setPosition({0, 1, static_cast<float>(f)});
        Step(1);
    }
    ASSERT_TRUE(The::playerControl);
    // The camera may trail the boat's final 399 by less than 49 units; this proves that it
    // followed, without which the checks against its position would say little.
    EXPECT_GT(GenerateTrack::CameraPosition().z, 350.0f);
    // The laid track must reach more than 150 units past the camera even after the whole trip.
    EXPECT_GT(gen->endPoint.z, GenerateTrack::CameraPosition().z + 150.0f);
    // Nothing lies more than a few pieces behind the camera. A piece laid in the last frame has not
    // measured its end yet; it lies no further back than its own origin.
    for (TrackScript* piece : engine::Engine::Get().FindObjectsOfType<TrackScript>(true))
        EXPECT_GT(std::max(piece->endZNow(), piece->transform().position().z) + 40.0f + 28.0f,
                  GenerateTrack::CameraPosition().z)
            << piece->gameObject()->name;
}

}  // namespace
