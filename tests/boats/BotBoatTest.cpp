// Bots: top speed by level, the model draw rules and the boss, weaving, flips, capsizing, cheap
// mode, the finish, the place label and removal far behind the player.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Mathf.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Random.h"
#include "engine/physics/Rigidbody.h"
#include "tests/boats/BotTestWorld.h"

using engine::Quaternion;
using engine::Vector3;

namespace {

using bot_test::BotWorldTest;

// The player's boat as bots see it: a pawn marked as the player.
class PlayerStandIn : public Pawn {
  public:
    PlayerStandIn() { isPlayer_ = true; }
};

class BotBoatTest : public BotWorldTest {
  protected:
    void StartRun() {
        logic->gameState = GameState::Gameplay;
        for (const auto& p : logic->pawns)
            if (p) p->StartMoving();
    }
    bool Contains(const std::string& s, const char* part) { return s.find(part) != std::string::npos; }
};

TEST_F(BotBoatTest, TopSpeedGrowsWithTheLevel) {
    struct Case {
        int level;
        float ordinaryLo, ordinaryHi, boss;
    } cases[] = {
        {0, 35.0f, 41.0f, 41.5f},
        {10, 38.0f, 44.0f, 44.5f},
        {39, 46.7f, 52.7f, 53.2f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        Var::startingLevel = c.level;
        BotBoat::ResetDifficulty();
        spawner->racersSpawned = 0;
        spawner->racerCount = 4;
        std::vector<BotBoat*> ordinary;
        for (int i = 0; i < 3; ++i)
            ordinary.push_back(SpawnBot(0.0f, 10.0f * static_cast<float>(i)));
        BotBoat* boss = SpawnBot(0.0f, 40.0f);
        ASSERT_TRUE(boss && boss->isBoss);

        EXPECT_EQ(BotBoat::difficultyLevel, c.level);
        for (BotBoat* bot : ordinary) {
            EXPECT_FALSE(bot->isBoss);
            EXPECT_GE(bot->baseFastSpeed, c.ordinaryLo - 1e-4f);
            EXPECT_LE(bot->baseFastSpeed, c.ordinaryHi + 1e-4f);
            EXPECT_FLOAT_EQ(bot->flipChanceNow(), 0.2f);
        }
        EXPECT_NEAR(boss->baseFastSpeed, c.boss, 1e-4f);
        EXPECT_LT(boss->flipChanceNow(), 0.0f);
        // Every bot redraws the shared idle speed when it starts.
        EXPECT_GE(Pawn::baseNormalSpeed, 4.0f);
        EXPECT_LE(Pawn::baseNormalSpeed, 8.0f);
    }
}

TEST_F(BotBoatTest, LateLevelsDrawOneDifficultyPerRun) {
    Var::startingLevel = 100;
    spawner->racerCount = 50;
    std::set<int> perRun;
    for (int run = 0; run < 12; ++run) {
        BotBoat::ResetDifficulty();  // a new scene
        BotBoat* first = SpawnBot(0.0f, 0.0f);
        const int drawn = BotBoat::difficultyLevel;
        EXPECT_GE(drawn, 30);
        EXPECT_LE(drawn, 49);
        BotBoat* second = SpawnBot(0.0f, 10.0f);
        EXPECT_EQ(BotBoat::difficultyLevel, drawn) << "kept for the rest of the run";
        const float bonus = static_cast<float>(drawn) * 0.3f;
        for (BotBoat* b : {first, second}) {
            EXPECT_GE(b->baseFastSpeed, 35.0f + bonus - 1e-4f);
            EXPECT_LE(b->baseFastSpeed, 41.0f + bonus + 1e-4f);
        }
        perRun.insert(drawn);
        engine::Object::Destroy(first->gameObject());
        engine::Object::Destroy(second->gameObject());
        Step(1);
    }
    EXPECT_GT(perRun.size(), 1u) << "each run draws afresh";
}

TEST_F(BotBoatTest, ARaceOfSixEndsWithTheBossAndNoSeventh) {
    std::vector<BotBoat*> bots;
    for (int i = 0; i < 6; ++i)
        bots.push_back(SpawnBot(0.0f, 8.0f * static_cast<float>(i)));
    for (int i = 0; i < 5; ++i) {
        ASSERT_NE(bots[static_cast<size_t>(i)], nullptr);
        EXPECT_FALSE(bots[static_cast<size_t>(i)]->isBoss);
        EXPECT_NE(ModelName(bots[static_cast<size_t>(i)]), "BossBoat");
    }
    ASSERT_NE(bots[5], nullptr);
    EXPECT_TRUE(bots[5]->isBoss);
    EXPECT_EQ(ModelName(bots[5]), "BossBoat");
    EXPECT_EQ(The::boss.get(), bots[5]);

    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(spawner->GenerateRacer({0, 3, 100}), nullptr);
    EXPECT_EQ(spawner->racersSpawned, 6);
    EXPECT_EQ(engine::Engine::Get().FindObjectsOfType<BotBoat>().size(), 6u);
}

TEST_F(BotBoatTest, OrdinaryBotsAvoidThePlayersModelRecentModelsAndEarlySailingBoats) {
    Var::selectedShipName = "jetski4";  // models are matched without regard to case
    spawner->racerCount = 1000;
    std::vector<std::string> worn;
    for (int i = 0; i < 40; ++i) {
        BotBoat* bot = SpawnBot(0.0f, static_cast<float>(i) * 5.0f);
        ASSERT_NE(bot, nullptr);
        worn.push_back(ModelName(bot));
    }
    for (size_t i = 0; i < worn.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_FALSE(worn[i].empty());
        EXPECT_NE(worn[i], "Jetski4");
        if (i < 4) {
            EXPECT_FALSE(Contains(worn[i], "SailingBoat"));
        }
        for (size_t back = 1; back <= 4 && back <= i; ++back)
            EXPECT_NE(worn[i], worn[i - back]) << "same model as " << back << " bots before";
    }
    // With the sailing rule gone after four bots, sailing boats do turn up.
    EXPECT_TRUE(std::any_of(worn.begin() + 4, worn.end(),
                            [&](const std::string& n) { return Contains(n, "SailingBoat"); }));
    EXPECT_EQ(BotBoat::usedSkins.size(), 4u);
}

TEST_F(BotBoatTest, TheBossMayWearThePlayersModel) {
    course->boss = bot_test::MakeModel("Jetski4");
    spawner->racerCount = 1;
    BotBoat* boss = SpawnBot();
    ASSERT_NE(boss, nullptr);
    EXPECT_TRUE(boss->isBoss);
    EXPECT_EQ(ModelName(boss), "Jetski4");
    EXPECT_EQ(BotBoat::usedSkins, (std::deque<int>{-1, -1, -1, -1})) << "the boss is not remembered";
}

TEST_F(BotBoatTest, ShortModelListsStillDressEveryBot) {
    struct Case {
        std::vector<const char*> models;
        std::vector<std::string> allowed;
    } cases[] = {
        // Only a sailing boat besides the player's: the sailing rule gives way first.
        {{"Jetski4", "SailingBoat1"}, {"SailingBoat1"}},
        // Nothing but the player's own model: better the same boat than none.
        {{"Jetski4"}, {"Jetski4"}},
    };
    for (const Case& c : cases) {
        course->regular.clear();
        for (const char* n : c.models)
            course->regular.push_back(bot_test::MakeModel(n));
        BotBoat::ResetUsedSkins();
        spawner->racersSpawned = 0;
        spawner->racerCount = 10;
        for (int i = 0; i < 3; ++i) {
            BotBoat* bot = SpawnBot(0.0f, static_cast<float>(i) * 5.0f);
            ASSERT_NE(bot, nullptr);
            EXPECT_NE(std::find(c.allowed.begin(), c.allowed.end(), ModelName(bot)), c.allowed.end())
                << ModelName(bot);
        }
    }
    // An empty list leaves the bot undressed but racing.
    course->regular.clear();
    BotBoat* bare = SpawnBot(0.0f, 50.0f);
    ASSERT_NE(bare, nullptr);
    EXPECT_FALSE(bare->currentSkin);
    EXPECT_GT(bare->baseFastSpeed, 30.0f);
}

TEST_F(BotBoatTest, StartingToMoveThrottlesUpAndSchedulesWeaving) {
    BotBoat* bot = SpawnBot();
    EXPECT_FALSE(bot->accelerating);
    StartRun();
    EXPECT_TRUE(bot->accelerating);
    EXPECT_TRUE(bot->IsInvoking("ChangeDir"));
    EXPECT_TRUE(bot->perfectBoost == 0.0f || bot->perfectBoost == 50.0f);
    EXPECT_FALSE(BotBoat::started);
    Simulate(3.1f);
    EXPECT_TRUE(BotBoat::started);

    // A bot placed while the race is on leaves at once.
    BotBoat* late = SpawnBot(0.0f, 30.0f);
    EXPECT_TRUE(late->accelerating);
}

TEST_F(BotBoatTest, ChangeDirSteersBackTowardsTheCentre) {
    spawner->racerCount = 100;
    for (float side : {-1.0f, 1.0f}) {
        for (int trial = 0; trial < 8; ++trial) {
            BotBoat* bot = SpawnBot(2.0f * side, 10.0f * static_cast<float>(trial));
            logic->gameState = GameState::Gameplay;
            bot->ChangeDir();
            EXPECT_FALSE(bot->canChangeDirNow());
            Step(24);  // 0.4 s: the last tween still running
            EXPECT_LE(bot->direction * side, 1e-4f) << "heading away from the centre";
            Step(12);
            EXPECT_TRUE(bot->canChangeDirNow());
            engine::Object::Destroy(bot->gameObject());
            logic->gameState = GameState::MainMenu;
            Step(1);
        }
    }
}

TEST_F(BotBoatTest, ChangeDirOnlySteersDuringTheRace) {
    BotBoat* bot = SpawnBot(3.0f, 0.0f);
    bot->direction = 12.0f;
    bot->ChangeDir();  // main menu: no steering, but the lock still applies
    Step(40);
    EXPECT_FLOAT_EQ(bot->direction, 12.0f);
    EXPECT_TRUE(bot->canChangeDirNow());
}

TEST_F(BotBoatTest, ADriftingBotTurnsBack) {
    BotBoat* bot = SpawnBot(6.0f, 0.0f);  // beyond a quarter of the track width
    logic->gameState = GameState::Gameplay;
    Step(2);
    EXPECT_FALSE(bot->canChangeDirNow());
}

TEST_F(BotBoatTest, OnlyOrdinaryBotsFlipAndOnlyOnFastFreeJumps) {
    struct Case {
        bool boss, rampJump;
        Vector3 velocity;
        bool canEverFlip;
    } cases[] = {
        {false, false, {0, 6, 30}, true},  {false, false, {0, 6, 15}, false},  // too slow
        {false, false, {0, 2, 30}, false},                                     // too weak a take-off to flip
        {false, true, {0, 6, 30}, false},  // ramps launch, they do not flip
        {true, false, {0, 6, 30}, false},  // the boss never flips
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.boss << c.rampJump << c.velocity.y << "," << c.velocity.z);
        int flips = 0;
        for (int i = 0; i < 40; ++i) {
            spawner->racersSpawned = 0;
            spawner->racerCount = c.boss ? 1 : 2;
            BotBoat* bot = SpawnBot(0.0f, static_cast<float>(i) * 6.0f);
            ASSERT_EQ(bot->isBoss, c.boss);
            bot->rb->setVelocity(c.velocity);
            bot->rampJump = c.rampJump;
            bot->Jump();
            if (bot->isFlipping()) ++flips;
            engine::Object::Destroy(bot->gameObject());
            Step(1);
        }
        if (c.canEverFlip) {
            EXPECT_GT(flips, 0);
            EXPECT_LT(flips, 25) << "about one jump in five";
        } else {
            EXPECT_EQ(flips, 0);
        }
    }
}

TEST_F(BotBoatTest, AFlipIsOneFullBackwardTurnAndEndsLevel) {
    spawner->racerCount = 100;
    BotBoat* bot = nullptr;
    // About one fast free jump in five turns into a flip.
    for (int i = 0; i < 60 && !bot; ++i) {
        BotBoat* b = SpawnBot(0.0f, 40.0f + static_cast<float>(i) * 5.0f);
        b->rb->setVelocity({0, 8, 30});
        b->Jump();
        if (b->isFlipping())
            bot = b;
        else
            engine::Object::Destroy(b->gameObject());
    }
    ASSERT_NE(bot, nullptr);
    camera->setPosition({0, 40, bot->transform().position().z - 5.0f});
    bot->rb->setPosition({0, 40, bot->transform().position().z});
    bot->rb->setVelocity({0, 8, 0});
    bot->inAir = true;

    float lowestForwardZ = 1.0f, firstTilt = 0.0f;
    int steps = 0;
    while (bot->isFlipping() && steps < 200) {
        Step(1, 0.02f);
        ++steps;
        const Vector3 fwd = bot->transform().forward();
        lowestForwardZ = std::min(lowestForwardZ, fwd.z);
        if (firstTilt == 0.0f && std::fabs(fwd.y) > 0.3f) firstTilt = fwd.y;
    }
    EXPECT_FALSE(bot->isFlipping()) << "the flip ends";
    EXPECT_LT(lowestForwardZ, -0.75f) << "it went over";
    EXPECT_GT(firstTilt, 0.0f) << "bow first up: a backward somersault";
    EXPECT_GT(bot->transform().forward().z, 0.8f);
    // The last step's push still lands in that step; from the next one the spin is held at zero.
    Step(1, 0.02f);
    EXPECT_LT(bot->rb->angularVelocity().magnitude(), 1e-3f);

    // Without a flip the airborne bot is held level.
    Step(10, 0.02f);
    EXPECT_GT(bot->transform().forward().z, 0.95f);
}

TEST_F(BotBoatTest, AnAirborneBotLandsWhenTheWaterIsJustBelowIt) {
    spawner->racerCount = 100;
    struct Case {
        float height;  // of the hull's centre above the surface
        bool lands;
    } cases[] = {{1.2f, true}, {1.45f, true}, {2.0f, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.height);
        BotBoat* bot = SpawnBot(0.0f, 20.0f);
        bot->rb->setPosition({0.0f, c.height, 20.0f});
        bot->rb->setVelocity(Vector3::zero());
        bot->inAir = true;
        Step(1, 0.02f);
        EXPECT_EQ(bot->inAir, !c.lands);
        // A landing also picks a new line.
        EXPECT_EQ(bot->canChangeDirNow(), !c.lands);
        engine::Object::Destroy(bot->gameObject());
        Step(1);
    }
}

TEST_F(BotBoatTest, ACapsizedBotSinksAndACheapOneCannotCrash) {
    BotBoat* bot = SpawnBot(0.0f, 5.0f);
    Step(10);
    ASSERT_FALSE(bot->inAir);
    bot->rb->setRotation(Quaternion::Euler(0, 0, 180));
    Step(2);
    EXPECT_TRUE(bot->crashed);
    EXPECT_EQ(bot->crashType, Pawn::CrashType::Sinking);
    EXPECT_FALSE(bot->positionText->gameObject()->activeSelf()) << "a wreck shows no place";

    BotBoat* far = SpawnBot(0.0f, -40.0f);  // well behind the camera
    Step(2);
    ASSERT_TRUE(far->cheapMode);
    far->Crash(Pawn::CrashType::Generic, false);
    EXPECT_FALSE(far->crashed);
}

TEST_F(BotBoatTest, DistanceFromTheCameraPicksDetailAndCheapMode) {
    spawner->racerCount = 100;
    struct Case {
        float z;
        DetailMode detail;
        bool cheap;
    } cases[] = {
        {0.0f, DetailMode::High, false},
        {49.0f, DetailMode::High, false},   // 59 ahead of the camera at z -10
        {52.0f, DetailMode::Low, false},    // 62 ahead
        {-19.0f, DetailMode::High, false},  // 9 behind
        {-22.0f, DetailMode::High, true},   // 12 behind
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.z);
        BotBoat* bot = SpawnBot(0.0f, c.z);
        Step(2);
        ASSERT_TRUE(bot->currentSkin);
        EXPECT_EQ(bot->currentSkin->detailMode, c.detail);
        EXPECT_EQ(bot->cheapMode, c.cheap);
        EXPECT_EQ(bot->contents->gameObject()->activeSelf(), !c.cheap);
        engine::Object::Destroy(bot->gameObject());
        Step(1);
    }
}

// A far bot is held at the surface by hand and kept out of the water's contacts, with the water's
// friction taken from its speed instead: it covers what it covered in full contact with the water
// (115.7 units in 4.8 s from a standing start, measured so on this course), and floats on the
// water again once it is near.
TEST_F(BotBoatTest, AFarBotKeepsItsPaceOutOfTheWatersContactsAndFloatsAgainWhenNear) {
    camera->setPosition({0, 5, 700});
    BotBoat* bot = SpawnBot(0.0f, -15.0f);
    Step(2);
    StartRun();
    Step(240);
    ASSERT_TRUE(bot->cheapMode);
    EXPECT_NE(bot->rb->excludeLayers() & logic->waterLayer, 0);
    EXPECT_NEAR(bot->transform().position().z, 115.74f, 0.3f);
    EXPECT_NEAR(bot->rb->velocity().z, 38.86f, 0.1f);

    // Left as it was when the bot went far: the hidden model is not turned meanwhile.
    ASSERT_TRUE(bot->currentSkin);
    bot->currentSkin->transform().setLocalRotation(Quaternion::Euler(0, 40, 0));
    Step(1);
    EXPECT_LT(Quaternion::Angle(bot->currentSkin->transform().localRotation(), Quaternion::Euler(0, 40, 0)), 0.01f);
    camera->setPosition({0, 5, bot->transform().position().z - 5.0f});
    Step(1);
    ASSERT_FALSE(bot->cheapMode);
    EXPECT_EQ(bot->rb->excludeLayers(), 0);
    EXPECT_LT(Quaternion::Angle(bot->currentSkin->transform().localRotation(), Quaternion::Euler(0, bot->yaw, 0)),
              0.01f)
        << "the model shown again is turned as its motion says";
    for (int i = 0; i < 25; ++i) {
        camera->setPosition({0, 5, bot->transform().position().z - 5.0f});
        Step(2);
    }
    EXPECT_GT(bot->transform().position().y, 0.2f) << "carried by the water, not sinking through it";
    EXPECT_LT(bot->transform().position().y, 1.0f);
}

TEST_F(BotBoatTest, ABotWaitsFrozenAtTheEndOfTheLaidTrack) {
    BotBoat* bot = SpawnBot(0.0f, 20.0f);
    course->endZ = 21.0f;
    Step(2);
    EXPECT_TRUE(bot->rb->isKinematic());
    course->endZ = 200.0f;
    Step(2);
    EXPECT_FALSE(bot->rb->isKinematic());
}

// The course a bot reads is whichever look is current now: a new generator replaces the old one's
// track end at once, and while the look is no course at all the bot keeps what it had.
TEST_F(BotBoatTest, ABotReadsTheTrackEndOfTheCurrentCourse) {
    BotBoat* bot = SpawnBot(0.0f, 20.0f);
    Step(2);
    ASSERT_FALSE(bot->rb->isKinematic());
    EXPECT_EQ(BotCourse::Current(), static_cast<BotCourse*>(course));

    auto* shorter = engine::GameObject::Create("Track2")->AddComponent<bot_test::CourseStandIn>();
    shorter->endZ = 21.0f;
    Step(2);
    EXPECT_EQ(BotCourse::Current(), static_cast<BotCourse*>(shorter));
    EXPECT_TRUE(bot->rb->isKinematic()) << "the new course's end is just ahead";

    engine::GameObject::Create("Look")->AddComponent<TrackLook>();
    Step(2);
    EXPECT_EQ(BotCourse::Current(), nullptr);
    EXPECT_TRUE(bot->rb->isKinematic()) << "no course: the bot stays as it was";

    engine::Object::Destroy(shorter->gameObject());
    auto* longer = engine::GameObject::Create("Track3")->AddComponent<bot_test::CourseStandIn>();
    longer->endZ = 500.0f;
    Step(2);
    EXPECT_EQ(BotCourse::Current(), static_cast<BotCourse*>(longer));
    EXPECT_FALSE(bot->rb->isKinematic());
}

TEST_F(BotBoatTest, PastTheFinishABotCoastsOut) {
    BotBoat* bot = SpawnBot(0.0f, 20.0f);
    StartRun();
    course->finishZ = 25.0f;
    Step(2);
    EXPECT_TRUE(bot->accelerating);
    course->finishZ = 10.0f;
    Step(1);
    EXPECT_FALSE(bot->accelerating);
    EXPECT_FLOAT_EQ(bot->normalSpeed, 0.0f);
}

TEST_F(BotBoatTest, ThePlaceLabelReadsThePositionAndFadesWithDistance) {
    // One bot of six planned is on the track: the ranking makes it 6th.
    BotBoat* bot = SpawnBot(0.0f, 0.0f);
    bot->positionTextOutline2->color.a = 0.3f;
    struct Case {
        float distance, alpha;
    } cases[] = {{30.0f, 1.0f}, {70.0f, 0.5f}, {90.0f, 0.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.distance);
        const Vector3 label = bot->positionText->transform().position();
        camera->setPosition(label - Vector3(0, 0, c.distance));
        Step(1);
        // The bot moves a little between frames; the label follows, so allow for it.
        const float d = Vector3::Distance(bot->positionText->transform().position(), camera->position());
        EXPECT_EQ(bot->positionText->text, "6th");
        EXPECT_EQ(bot->positionTextOutline->text, "6th");
        EXPECT_EQ(bot->positionTextOutline2->text, "6th");
        EXPECT_NEAR(bot->positionText->color.a, c.alpha, 0.05f);
        EXPECT_NEAR(bot->positionTextOutline->color.a, c.alpha, 0.05f);
        EXPECT_FLOAT_EQ(bot->positionTextOutline2->color.a, 0.3f);
        const float scale = engine::Mathf::Clamp(d * d / 7500.0f + 0.35f, 0.5f, 2.0f);
        EXPECT_NEAR(bot->positionText->transform().localScale().x, scale, 1e-3f);
    }
    camera->setPosition({0, 5, -10});
    spawner->racerCount = 22;
    Step(2);
    EXPECT_EQ(bot->positionText->text, "22nd");
    spawner->racerCount = 13;
    Step(2);
    EXPECT_EQ(bot->positionText->text, "13th");

    // The leader wears the crown instead of a label.
    spawner->racerCount = 1;
    Step(1);
    EXPECT_EQ(bot->racePosition, 1);
    EXPECT_FALSE(bot->positionText->gameObject()->activeSelf());
    spawner->racerCount = 3;
    Step(1);
    EXPECT_TRUE(bot->positionText->gameObject()->activeSelf());
    EXPECT_EQ(bot->positionText->text, "3rd");
}

TEST_F(BotBoatTest, ABotFarBehindThePlayerLeavesTheRace) {
    auto* playerGo = engine::GameObject::Create("Player");
    auto* playerBody = playerGo->AddComponent<engine::Rigidbody>();
    playerBody->setIsKinematic(true);
    playerGo->AddComponent<engine::CapsuleCollider>();
    playerGo->AddComponent<PlayerStandIn>();
    BotBoat* near = SpawnBot(3.0f, 0.0f);
    BotBoat* far = SpawnBot(-3.0f, -60.0f);
    engine::Ref<BotBoat> nearRef = near, farRef = far;
    // Moved through its body: the pawn's step reads the body's pose.
    playerBody->setPosition({0, 1, 249.0f});
    Step(1);
    EXPECT_TRUE(nearRef);
    EXPECT_FALSE(farRef) << "309 behind the player";
    playerBody->setPosition({0, 1, 251.0f});
    Step(2);
    EXPECT_FALSE(nearRef);
    for (const auto& p : logic->pawns)
        EXPECT_TRUE(p.get() != nullptr && dynamic_cast<BotBoat*>(p.get()) == nullptr);
}

}  // namespace

namespace {

// Six bots race the whole test course, over its ramp, wave and obstacle, weaving between its walls.
class BotRaceTest : public bot_test::BotWorldTest {};

TEST_F(BotRaceTest, SixBotsRaceTheCourseAndWaitAtItsEnd) {
    course->endZ = content::TestCourse::kEndZ;
    std::vector<engine::Ref<BotBoat>> bots;
    for (int i = 0; i < 6; ++i)
        bots.emplace_back(SpawnBot(i % 2 ? -3.0f : 3.0f, 4.0f * static_cast<float>(i)));
    logic->gameState = GameState::Gameplay;
    for (auto& b : bots)
        b->StartMoving();

    int takeOffs = 0, turns = 0;
    std::vector<bool> wasInAir(bots.size(), false);
    std::vector<float> lastDirection(bots.size(), 0.0f);
    float widest = 0.0f;
    for (int frame = 0; frame < 30 * 60; ++frame) {
        Step(1);
        for (size_t i = 0; i < bots.size(); ++i) {
            ASSERT_TRUE(bots[i]) << "bot " << i << " left the race";
            const BotBoat& b = *bots[i];
            if (b.inAir && !wasInAir[i]) ++takeOffs;
            wasInAir[i] = b.inAir;
            if (b.direction != lastDirection[i]) ++turns;
            lastDirection[i] = b.direction;
            widest = std::max(widest, std::fabs(b.transform().position().x));
        }
        camera->setPosition(bots[0]->transform().position() + Vector3(0, 5, -10));
    }
    EXPECT_GE(takeOffs, 6) << "every bot goes over the ramp";
    EXPECT_GT(turns, 0) << "bots weave";
    EXPECT_LT(widest, content::TestCourse::kHalfWidth + 0.5f) << "the walls hold them";
    for (size_t i = 0; i < bots.size(); ++i) {
        SCOPED_TRACE(i);
        const BotBoat& b = *bots[i];
        EXPECT_FALSE(b.crashed);
        EXPECT_GT(b.transform().position().z, 900.0f);
        EXPECT_LT(b.transform().position().z, content::TestCourse::kEndZ);
    }
    EXPECT_TRUE(bots[5]->isBoss);
}

}  // namespace
