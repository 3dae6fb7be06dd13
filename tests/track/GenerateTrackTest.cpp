/*
 * Checks how the generator turns the saved level into a track: which level and pool it picks, how
 * long the course is, and in what order pieces, bots and clouds are laid. The tests set the saved
 * values and the generator's fields, then run one step, which chooses the level and lays the
 * opening. After that most of them ask for pieces directly and follow the piece count, the track's
 * end point and the flats still owed. Values that the first step works out, such as the level
 * length, have to be overridden after it, while levels and tutorial pieces must be in place before
 * it.
 */
#include <gtest/gtest.h>

#include <map>

#include "GenerateTrackWorld.h"
#include "boats/BotBoat.h"
#include "content/BoatAssembly.h"
#include "content/TestCourse.h"
#include "engine/core/Random.h"
#include "engine/render/Camera.h"
#include "track/FinishLine.h"

namespace track_test {
namespace {

TEST_F(GenerateTrackTest, LevelChoiceAndBonusPoolsFollowTheSavedLevel) {
    struct Case {
        int saved;
        bool debug;
        int debugId;
        std::string level;
        size_t poolSize;  // the level's 2 pieces plus one per unlocked bonus pool
    };
    // Levels run in rounds of six, five normal ones and then a bonus: 11 is place 5 of round 1,
    // hence Bonus1, and 17 in round 2 is back at Bonus0. Each finished round unlocks one pool, up
    // to six, so 60 gives 2 + 6 = 8 and not 12. The debug id replaces only the choice of level:
    // with 12 saved, Level3 still has the 2 + 2 pieces of round 2. Ids 5 and -1, outside the
    // normal levels, both give Bonus0.
    const std::vector<Case> cases{
        {0, false, 0, "Level0", 2},  {4, false, 0, "Level4", 2},  {5, false, 0, "Bonus0", 2},
        {6, false, 0, "Level0", 3},  {11, false, 0, "Bonus1", 3}, {17, false, 0, "Bonus0", 4},
        {60, false, 0, "Level0", 8}, {12, true, 3, "Level3", 4},  {0, true, 5, "Bonus0", 2},
        {0, true, -1, "Bonus0", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("saved level " + std::to_string(c.saved));
        Var::startingLevel = c.saved;
        GenerateTrack* gen = MakeGenerator();
        gen->useDebugVal = c.debug;
        gen->currentLevelId = c.debugId;
        gen->SetCurrentLevel();
        ASSERT_TRUE(gen->currentlevel);
        EXPECT_EQ(gen->currentlevel->name, c.level);
        EXPECT_EQ(gen->allTrackPieces.size(), c.poolSize);
        engine::Object::Destroy(gen->gameObject());
    }
}

// The length is 40 plus the saved level, which counts up to 20, so 33 gives 60 as 20 does. An
// unfinished tutorial has its fixed 32 pieces.
TEST_F(GenerateTrackTest, LevelLengthGrowsWithTheSavedLevelUpToTwenty) {
    struct Case {
        int saved;
        bool tutorialDone;
        int length;
    };
    for (const Case& c :
         std::vector<Case>{{0, true, 40}, {7, true, 47}, {20, true, 60}, {33, true, 60}, {0, false, 32}}) {
        SCOPED_TRACE(c.saved);
        engine::Engine::Get().Reset();
        Var::startingLevel = c.saved;
        Var::tutorialCompleted = c.tutorialDone;
        GenerateTrack* gen = MakeGenerator();
        Step(1);
        EXPECT_EQ(gen->levelLength, c.length);
        // Pieces are 28 long and the level counts as complete 10 before their end: 40 pieces give
        // 1120 - 10 = 1110.
        EXPECT_DOUBLE_EQ(Var::levelCompleteDistance, 28.0 * c.length - 10.0);
        EXPECT_FLOAT_EQ(gen->enemySpwanDistance, 28.0f * c.length);
    }
}

TEST_F(GenerateTrackTest, PiecesBeforeTheFinishAreFlatAndTheFinishIsPieceLevelLength) {
    GenerateTrack* gen = MakeGenerator();
    Step(1);  // opening: three flats and the simple jump
    ASSERT_EQ(gen->levelLength, 40);
    ASSERT_EQ(gen->pieceCount, 4);
    std::map<int, std::string> laid;
    while (gen->pieceCount < 45) {
        TrackScript* p = gen->GeneratePiece(nullptr, false);
        // The count has already gone up when the call returns, so the key is the number of the
        // piece just laid.
        laid[gen->pieceCount] = NameOf(p);
    }
    for (int n = 33; n <= 39; ++n)
        EXPECT_EQ(laid[n], "Flat") << "piece " << n;
    EXPECT_EQ(laid[40], "WaterPiece_Finishline");
    for (int n = 41; n <= 45; ++n)
        EXPECT_EQ(laid[n], "Flat") << "piece " << n;
    int random = 0;
    for (int n = 5; n < 33; ++n)
        random += laid[n] != "Flat";
    // A loose lower bound: which pieces come is random, and the flats owed after each one take up
    // part of these 28 places.
    EXPECT_GT(random, 5);
    // Pieces lie end to end from the track's start.
    EXPECT_FLOAT_EQ(gen->endPoint.z, 45 * 28.0f);
}

TEST_F(GenerateTrackTest, RandomPiecesAlternateTypesEachWithItsOwnBuffer) {
    GenerateTrack* gen = MakeGenerator({jump, Piece("Jump2", PT::Jump, 2), obstacle});
    gen->finishBufferLength = 0;
    Var::startingLevel = 0;
    Step(1);
    // A far finish and no flats before it keep the end of the level out of the 60 pieces below.
    // The first step sets the length itself, so this has to come after it.
    gen->levelLength = 1000;
    std::vector<std::string> names;
    for (int i = 0; i < 60; ++i)
        names.push_back(NameOf(gen->GeneratePiece(nullptr, false)));
    // The simple jump owes two flats first.
    EXPECT_EQ(names[0], "Flat");
    EXPECT_EQ(names[1], "Flat");
    // The opening ended with the simple jump, so the first random piece must be an obstacle.
    std::string lastType = "jump";
    size_t i = 2;
    int randomPieces = 0;
    while (i < names.size()) {
        const std::string& n = names[i];
        ASSERT_NE(n, "Flat") << "at " << i;
        const std::string type = n == "Obstacle" ? "obstacle" : "jump";
        EXPECT_NE(type, lastType) << "at " << i;
        lastType = type;
        ++randomPieces;
        const size_t buffers = type == "obstacle" ? 1 : 2;
        // The list may end in the middle of a piece's flats, hence the second bound.
        for (size_t k = 1; k <= buffers && i + k < names.size(); ++k)
            EXPECT_EQ(names[i + k], "Flat") << "at " << i + k;
        // Skips the piece and the flats it owed, so the next name read must again be a random
        // piece.
        i += buffers + 1;
    }
    // An obstacle and a jump with their flats take 2 + 3 = 5 places, so the 58 names after the
    // first two hold 24 random pieces.
    EXPECT_GT(randomPieces, 15);
}

TEST_F(GenerateTrackTest, APoolOfOneTypeStillYieldsPieces) {
    GenerateTrack* gen = MakeGenerator({jump});
    Step(1);
    // Clears the flats the simple jump still owes; otherwise the call would return flat water
    // instead of choosing from the pool.
    gen->buffersNeeded = 0;
    TrackPiecePtr p = gen->GetTrackPiece();
    // The last piece was a jump as well, so the rule of changing types gives way when the pool has
    // nothing else.
    EXPECT_EQ(p, jump);
    EXPECT_EQ(gen->lastPieceType, PT::Jump);
    EXPECT_EQ(gen->buffersNeeded, 2);
}

TEST_F(GenerateTrackTest, EmptyPoolAndMissingTemplatesLayFlatWaterOrNothing) {
    GenerateTrack* gen = MakeGenerator();
    // The levels are emptied before the first step because that step picks one and builds the pool
    // from it.
    for (auto& l : gen->normalLevels)
        l = Level("Empty", {});
    Step(1);
    gen->buffersNeeded = 0;
    EXPECT_EQ(gen->GetTrackPiece(), flat);
    gen->flatPiece = nullptr;
    gen->buffersNeeded = 0;
    // With no flat piece to fall back on the generator returns null, so callers must be ready to
    // get no piece.
    EXPECT_EQ(gen->GeneratePiece(nullptr, true), nullptr);
}

TEST_F(GenerateTrackTest, TrackGrowsAtMostOnePiecePerFrame) {
    GenerateTrack* gen = MakeGenerator();
    engine::GameObject* camGo = camera;
    Step(1);
    const int opening = gen->pieceCount;
    camGo->transform().setPosition({0, 0, 5000});  // a long stall: the track is far behind
    for (int f = 1; f <= 5; ++f) {
        Step(1, 0.5f);
        // However far the track is behind and however long the frame, one frame adds one piece,
        // which spreads the cost of catching up.
        EXPECT_EQ(gen->pieceCount, opening + f);
    }
    // Once far enough ahead of the camera it stops.
    camGo->transform().setPosition({0, 10, 0});
    const int now = gen->pieceCount;
    Step(3);
    EXPECT_EQ(gen->pieceCount, now);
    // Nine pieces reach z = 252, well past the 30 that the camera's position and height ask for
    // here.
    EXPECT_GE(gen->endPoint.z, 0 * 3.0f + 10 * 3.0f);
}

TEST_F(GenerateTrackTest, TutorialCourseIsThirtyTwoPiecesEndingInTheFinishWithoutBots) {
    Var::tutorialCompleted = false;
    GenerateTrack::TutorialPieces t{Piece("CoinsL", PT::Jump),       Piece("Left", PT::Obstacle),
                                    Piece("CoinsR", PT::Jump),       Piece("Right", PT::Obstacle),
                                    Piece("TJump", PT::Jump),        Piece("TJump2", PT::Jump),
                                    Piece("TObstacle", PT::Obstacle)};
    engine::GameObject* rcGo = engine::GameObject::Create("RacingControl");
    auto* rc = rcGo->AddComponent<RacingControl>();
    // Racers and a bot template are provided on purpose, so that finding no bots shows the
    // tutorial holding them back.
    rc->racerCount = 5;
    rc->botPrefab = std::make_shared<engine::ObjectTemplate>("Bot", [] {
        return content::BoatAssembly::MakeBoat<BotBoat>({0, 1, 0}, "Bot")->gameObject();
    });
    GenerateTrack* gen = MakeGenerator();
    gen->tutorial = t;
    Step(1);
    // The tutorial course is laid whole in the first step, unlike the normal track that grows one
    // piece per frame.
    EXPECT_EQ(gen->pieceCount, 32);
    EXPECT_EQ(gen->finishBufferLength, 0);
    EXPECT_EQ(rc->racersSpawned, 0);
    EXPECT_TRUE(engine::Engine::Get().FindObjectsOfType<BotBoat>(true).empty());
    ASSERT_EQ(gen->tutorialWaves.size(), 2u);
    EXPECT_EQ(NameOf(gen->tutorialWaves[0].get()), "TJump");
    EXPECT_EQ(NameOf(gen->tutorialWaves[1].get()), "TJump2");
    std::vector<std::string> order;
    // The children stand in the order they were laid, so index 31 is piece 32, the finish.
    for (engine::Transform* c : gen->trackParent->children())
        order.push_back(c->gameObject()->name);
    ASSERT_EQ(order.size(), 32u);
    EXPECT_EQ(order[4], "CoinsL");
    EXPECT_EQ(order[5], "Left");
    EXPECT_EQ(order[9], "CoinsR");
    EXPECT_EQ(order[12], "Right");
    EXPECT_EQ(order[17], "TJump");
    EXPECT_EQ(order[22], "TJump2");
    EXPECT_EQ(order[27], "TObstacle");
    EXPECT_EQ(order[31], "WaterPiece_Finishline");
}

TEST_F(GenerateTrackTest, BotsAreSpreadOverTheLevelOnFlatPieces) {
    engine::GameObject* rcGo = engine::GameObject::Create("RacingControl");
    auto* rc = rcGo->AddComponent<RacingControl>();
    rc->racerCount = 7;
    rc->botPrefab = std::make_shared<engine::ObjectTemplate>("Bot", [] {
        return content::BoatAssembly::MakeBoat<BotBoat>({0, 1, 0}, "Bot")->gameObject();
    });
    GenerateTrack* gen = MakeGenerator();
    Step(1);
    // Three bots on the opening flats, one after the simple jump.
    ASSERT_EQ(rc->racersSpawned, 4);
    // enemySpwanDistance = 28 * 40 = 1120: the k-th further bot once a flat ends past 1120 / 7 * k.
    std::vector<float> spawnedAt;
    // Stops short of the finish, which is piece 40.
    while (gen->pieceCount < 39) {
        const int before = rc->racersSpawned;
        TrackScript* p = gen->GeneratePiece(nullptr, true);
        if (rc->racersSpawned > before) {
            EXPECT_EQ(NameOf(p), "Flat");
            spawnedAt.push_back(gen->endPoint.z);
        }
        // A piece that may not carry a racer never brings one.
        const int held = rc->racersSpawned;
        // Laid with racers not allowed: the track moves on, perhaps past a threshold, yet the bot
        // has to wait for the next flat that may carry it.
        gen->GeneratePiece(gen->flatPiece, false);
        EXPECT_EQ(rc->racersSpawned, held);
    }
    ASSERT_EQ(spawnedAt.size(), 3u);
    for (size_t k = 0; k < spawnedAt.size(); ++k) {
        // 1120 / 7 = 160 per bot, so the fifth, sixth and seventh come after 640, 800 and 960.
        const float threshold = 1120.0f / 7.0f * static_cast<float>(4 + k);
        EXPECT_GT(spawnedAt[k], threshold);
        // A bot can be late by up to four pieces, since the pieces right after the threshold may
        // be jumps, obstacles or flats that may not carry one.
        EXPECT_LE(spawnedAt[k], threshold + 4 * 28.0f);
    }
    EXPECT_EQ(static_cast<int>(engine::Engine::Get().FindObjectsOfType<BotBoat>(true).size()), 7);
}

TEST_F(GenerateTrackTest, CloudsArePlacedAheadOnBothSidesMirroredOnTheLeft) {
    GenerateTrack* gen = MakeGenerator();
    auto cloud =
        std::make_shared<engine::ObjectTemplate>("Cloud", [] { return engine::GameObject::Create("Cloud"); });
    // The clouds go into a copy of the level, which then takes the first slot, so the original
    // level data stays as it was.
    auto level = std::make_shared<levelData>(*gen->normalLevels[0]);
    level->clouds = {cloud};
    gen->normalLevels[0] = level;
    camera->transform().setPosition({0, 0, 0});
    Step(1);
    int clouds = 0;
    for (const auto& obj : engine::Engine::Get().objects()) {
        if (obj->name != "Cloud" || obj->isDestroying()) continue;
        ++clouds;
        const engine::Vector3 p = obj->transform().position();
        const engine::Vector3 s = obj->transform().localScale();
        EXPECT_GE(std::abs(p.x), 20.0f);
        EXPECT_LE(std::abs(p.x), 39.0f);
        EXPECT_GE(p.y, 40.0f);
        EXPECT_LE(p.y, 59.0f);
        EXPECT_LT(p.z, 500.0f);
        // The sign of the x scale follows the side: left clouds are mirrored, right ones are not.
        EXPECT_EQ(p.x < 0, s.x < 0);
        EXPECT_GE(s.y, 0.8f);
        EXPECT_LE(s.y, 1.2f);
    }
    // The bounds come from gaps of 40 to 69 along the 500 ahead: at least 500 / 69 = 7 clouds and
    // at most 500 / 40 + 1 = 13.
    EXPECT_GE(clouds, 500 / 69);
    EXPECT_LE(clouds, 500 / 40 + 1);
    EXPECT_GE(gen->cloudTrigger, 500.0f);
}

TEST_F(GenerateTrackTest, SeededRunsLayTheSameTrack) {
    auto layout = [this] {
        engine::Engine::Get().Reset();
        // Seeded after the reset and before the generator exists, so every random draw of the run,
        // the opening included, follows from the seed.
        engine::Random::InitState(77);
        GenerateTrack* gen =
            MakeGenerator({jump, Piece("Jump2", PT::Jump, 3), obstacle, Piece("Obstacle2", PT::Obstacle, 0)});
        Step(1);
        std::vector<std::string> names;
        for (int i = 0; i < 30; ++i)
            names.push_back(NameOf(gen->GeneratePiece(nullptr, true)));
        return names;
    };
    EXPECT_EQ(layout(), layout());
}

TEST_F(GenerateTrackTest, HorizonPositionFollowsTheAppearCurve) {
    GenerateTrack* gen = MakeGenerator();
    gen->objectAppearCurve = engine::AnimationCurve::Linear(0, 0, 1, 1);
    camera->transform().setPosition({0, 0, 0});
    struct Case {
        float z, expected;
    };
    // With a straight curve the drop grows evenly from 100 to 2000 away: 1050 is (1050 - 100) /
    // 1900 = 0.5, half of -300. Nearer than 100 it stays 0 and beyond 2000 it stays -300. The
    // point at -2500 shows that distance behind the camera counts the same as ahead.
    for (const Case& c : std::vector<Case>{{50, 0}, {100, 0}, {1050, -150}, {2000, -300}, {-2500, -300}}) {
        EXPECT_NEAR(gen->GetHorizonAppearPosition({5, 0, c.z}, -300, 100, 2000).y, c.expected, 0.01f) << c.z;
    }
}

}  // namespace
}  // namespace track_test
