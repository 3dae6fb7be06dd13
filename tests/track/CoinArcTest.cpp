// Coin arcs along the player's predicted flight, and the choice of coin shape.

#include <cmath>
#include <vector>

#include "content/collectibles/Collectibles.h"
#include "engine/physics/Physics.h"
#include "tests/track/ItemTestWorld.h"
#include "track/CoinArc.h"
#include "track/CoinItem.h"

namespace collect_test {
namespace {

using engine::Vector3;

// Every flight starts at the same point with the same gravity and step. The cap of 60 is no lower
// than any upward speed passed in, so it clips nothing unless a test lowers it.
CoinArc::Setup Launch(Vector3 velocity, bool arcAfterShape) {
    CoinArc::Setup s;
    s.start = {0, 0.5f, 100};
    s.velocity = velocity;
    s.maxJumpSpeed = 60.0f;
    s.gravity = {0, -9.81f, 0};
    s.dt = 0.02f;
    s.halfWidth = 7.0f;
    s.arcAfterShape = arcAfterShape;
    return s;
}

// Closed-form apex: the capped upward speed v gains v * v / (2g) above the start. For 30 that is
// 0.5 + 900 / 19.62 = 46.4. The 9.81 is fixed here, so the result only holds for a setup that
// keeps Launch's gravity.
float ApexHeight(const CoinArc::Setup& s) {
    const float vy = std::min(s.velocity.y, s.maxJumpSpeed);
    return s.start.y + vy * vy / (2.0f * 9.81f);
}

TEST(CoinArcPath, HighArcWithShapeFirstPutsSingleCoinsOnTheWayDownOnly) {
    const CoinArc::Setup setup = Launch({0, 30, 25}, true);
    CoinArc arc(setup);
    // The margin of 0.5 is there because the arc works in time steps: at 30 up, one step of 0.02
    // already climbs 0.6.
    EXPECT_NEAR(arc.arcHeight(), ApexHeight(setup), 0.5f);
    // The checks on the shape mean something only if the arc is tall enough to earn one, so a
    // lower arc stops the test here.
    ASSERT_GT(arc.arcHeight(), CoinArc::kShapeArcHeight);

    std::vector<Vector3> coins, shapes;
    while (!arc.finished())
        arc.Step([&](const Vector3& p) { coins.push_back(p); },
                 [&](const Vector3& p) { shapes.push_back(p); });
    ASSERT_EQ(shapes.size(), 1u);
    // The shape goes where the rise has slowed under 10: high up, before the top.
    EXPECT_GT(shapes[0].y, arc.arcHeight() - 10.0f * 10.0f / (2.0f * 9.81f) - 0.5f);
    // Rising at 10 leaves about 5.1 still to climb, so with the top near 46.4 the shape belongs
    // between roughly 40.8 and the top.
    EXPECT_LT(shapes[0].y, arc.arcHeight());
    // Without coins the loops below would check nothing and pass.
    ASSERT_FALSE(coins.empty());
    EXPECT_LE(coins.size(), static_cast<size_t>(CoinArc::kMaxCoins));
    // The apex lies at z = 100 + 25 * 30 / 9.81; every single coin comes after it.
    const float apexZ = 100.0f + 25.0f * 30.0f / 9.81f;
    for (const Vector3& c : coins) {
        EXPECT_GT(c.z, apexZ);
        EXPECT_GT(c.y, CoinArc::kMinCoinHeight);
    }
    for (size_t i = 1; i < coins.size(); ++i)
        EXPECT_GT(Vector3::Distance(coins[i], coins[i - 1]), 4.0f);
}

TEST(CoinArcPath, WithoutShapeFirstCoinsRunTheWholeArcAtLeastFourApart) {
    struct Case {
        Vector3 velocity;
        bool shape;  // apex above 35
    };
    // The apexes are about 46.4, 10.5, 82 and 4.6, so only the first and third flights are high
    // enough for a shape.
    const Case cases[] = {{{0, 30, 25}, true}, {{0, 14, 20}, false}, {{0, 40, 8}, true}, {{0, 9, 30}, false}};
    for (const Case& c : cases) {
        CoinArc arc(Launch(c.velocity, false));
        std::vector<Vector3> coins;
        int shapes = 0;
        while (!arc.finished())
            arc.Step([&](const Vector3& p) { coins.push_back(p); }, [&](const Vector3&) { ++shapes; });
        EXPECT_EQ(shapes, c.shape ? 1 : 0) << c.velocity;
        ASSERT_GE(coins.size(), 2u) << c.velocity;
        EXPECT_LE(coins.size(), static_cast<size_t>(CoinArc::kMaxCoins)) << c.velocity;
        // The climb lasts vy / g seconds, during which the boat covers vz * vy / g. The first case
        // tops out at z = 176.5.
        const float apexZ = 100.0f + c.velocity.z * c.velocity.y / 9.81f;
        EXPECT_LT(coins.front().z, apexZ) << "coins on the rise too " << c.velocity;
        for (size_t i = 1; i < coins.size(); ++i)
            EXPECT_GT(Vector3::Distance(coins[i], coins[i - 1]), 4.0f) << c.velocity;
        // The spacing also counts from the launch point, so no coin sits right at the boat.
        EXPECT_GT(Vector3::Distance(coins.front(), {0, 0.5f, 100}), 4.0f);
        // The arc's own count covers single coins only: in the two cases with a shape it still
        // equals the number of coins.
        EXPECT_EQ(arc.coinCount(), static_cast<int>(coins.size()));
    }
}

// The flight lasts 2 * 60 / 9.81 = 12.2 s and goes 489 forward, room for far more than twenty
// coins at a spacing of four. So the limit ends the laying, not the landing.
TEST(CoinArcPath, LongFlightStopsAtTwentyCoins) {
    CoinArc arc(Launch({0, 60, 40}, false));
    int coins = 0;
    while (!arc.finished())
        arc.Step([&](const Vector3&) { ++coins; }, nullptr);
    EXPECT_EQ(coins, CoinArc::kMaxCoins);
}

TEST(CoinArcPath, UpwardSpeedIsCappedAtTheBoatsMaxJumpSpeed) {
    CoinArc::Setup setup = Launch({0, 50, 20}, false);
    // Capped at 20 the apex is 0.5 + 400 / 19.62 = 20.9; the uncapped 50 would reach about 128 and
    // count as a shape arc.
    setup.maxJumpSpeed = 20.0f;
    CoinArc arc(setup);
    EXPECT_NEAR(arc.arcHeight(), ApexHeight(setup), 0.5f);
    EXPECT_LT(arc.arcHeight(), CoinArc::kShapeArcHeight);
}

TEST(CoinArcPath, APathDriftingOffTheTrackIsSteeredBack) {
    CoinArc arc(Launch({9, 30, 20}, false));
    float widest = 0, last = 0;
    while (!arc.finished())
        arc.Step(
            [&](const Vector3& p) {
                widest = std::max(widest, p.x);
                last = p.x;
            },
            nullptr);
    // Unsteered the path would end 9 * 6.1 = 55 to the side.
    EXPECT_LT(widest, 30.0f);
    // The last coin must lie nearer the middle than the widest one, which shows the path turning
    // back. If no coin were laid, both values would stay 0 and this strict comparison would fail.
    EXPECT_LT(last, widest);
}

TEST(CoinArcPath, AFlightThatNeverFallsLaysNothing) {
    CoinArc::Setup setup = Launch({0, 10, 20}, false);
    setup.gravity = {0, 0, 0};
    CoinArc arc(setup);
    // The arc has to be finished from the start, since callers loop until it is and a flight with
    // no fall would give them no end.
    EXPECT_TRUE(arc.finished());
    int coins = 0;
    arc.Step([&](const Vector3&) { ++coins; }, nullptr);
    EXPECT_EQ(coins, 0);
}

class CoinShapePick : public testing_support::EngineTest {};

TEST_F(CoinShapePick, NeverRepeatsThePreviousShape) {
    const auto& shapes = content::collectibles::CoinShapes();
    std::string previous;
    // Each pick becomes the name the next one must avoid, so the rule is tested from many
    // different previous shapes.
    for (int i = 0; i < 50; ++i) {
        CoinSpawner::TemplatePtr s = CoinArc::PickShape(shapes, previous);
        ASSERT_TRUE(s);
        EXPECT_NE(s->name(), previous);
        previous = s->name();
    }
}

TEST_F(CoinShapePick, NoOtherShapeGivesNone) {
    auto only = CoinSpawner::MakeTemplate("Only", {{{0, 0, 0}}});
    // Shapes are excluded by name, not by position: both entries carry the previous name, so
    // nothing is left to pick.
    EXPECT_EQ(CoinArc::PickShape({only, only}, "Only"), nullptr);
    EXPECT_EQ(CoinArc::PickShape({}, ""), nullptr);
    EXPECT_EQ(CoinArc::PickShape({only}, "Other"), only);
}

class CoinArcRun : public ItemWorld {};

// A reference arc with the same setup is run first just to count its steps. That count tells how
// many frames the real run should take.
TEST_F(CoinArcRun, LaysRealCoinsOverFramesFromThePlayersFlight) {
    player->rb->setIsKinematic(false);
    player->rb->setVelocity({0, 30, 25});
    const Vector3 v = player->rb->velocity();
    ASSERT_GT(v.y, 29.0f);

    CoinArc::Setup setup = Launch(v, false);
    setup.start = player->transform().position();
    setup.maxJumpSpeed = player->maxJumpSpeed;
    setup.gravity = engine::Physics::gravity();
    CoinArc reference(setup);
    int steps = 0;
    while (!reference.finished()) {
        reference.Step(nullptr, nullptr);
        ++steps;
    }

    std::string previous = "CoinShape_Heart";
    CoinArc::Content content{content::collectibles::Coin(), content::collectibles::CoinShapes(), &previous};
    engine::SequenceHandle run = CoinArc::Start(logic, content);
    ASSERT_TRUE(run);
    // The boat stays put from here: only its flight at the start counts.
    player->rb->setVelocity(Vector3::zero());
    player->rb->setIsKinematic(true);
    // Division rounded up, so a last partly filled frame counts too: 7 steps at 3 per frame would
    // give (7 + 2) / 3 = 3 frames.
    const int frames = (steps + CoinArc::kStepsPerFrame - 1) / CoinArc::kStepsPerFrame;
    // Only frames - 1 frames are advanced, because the first batch of steps is expected to be done
    // by Start itself.
    for (int f = 1; f < frames; ++f) {
        EXPECT_TRUE(run.running()) << "frame " << f << " of " << frames;
        Fixed(1);
    }
    EXPECT_FALSE(run.running());
    int coins = 0;
    for (const auto& go : engine::Engine::Get().objects())
        if (go->GetComponent<CoinItem>() && !go->isDestroying()) ++coins;
    EXPECT_GT(coins, 0);
    EXPECT_NE(previous, "CoinShape_Heart");  // a shape was placed, and not the heart again
}

TEST_F(CoinArcRun, NothingWithoutACoinTemplate) {
    std::string previous;
    // With no coin template Start returns an empty handle and logs the reason, even though shapes
    // are available.
    EXPECT_FALSE(CoinArc::Start(logic, {nullptr, content::collectibles::CoinShapes(), &previous}));
    EXPECT_TRUE(Logged("no coin template"));
}

}  // namespace
}  // namespace collect_test
