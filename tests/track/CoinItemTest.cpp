// Coins: their worth, the live-coin list, the missed-coin check, the flight to the boat and the
// coin magnet of the player's boat driving it.

#include <algorithm>

#include "boats/CourseListener.h"
#include "core/The.h"
#include "engine/sequence/Sequence.h"
#include "tests/track/ItemTestWorld.h"
#include "track/CoinItem.h"

namespace collect_test {
namespace {

using engine::GameObject;
using engine::Vector3;

CoinItem* MakeCoin(const Vector3& at, int amount = 3, bool active = true) {
    engine::Engine::BuildScope scope;
    GameObject* go = GameObject::Create("Coin");
    go->transform().setPosition(at);
    auto* coin = go->AddComponent<CoinItem>();
    coin->setAmount(amount);
    if (!active) go->SetActive(false);
    return coin;
}

bool Listed(const GameLogic& logic, const CoinItem* coin) {
    return std::any_of(logic.generatedCoins.begin(), logic.generatedCoins.end(),
                       [coin](const engine::Ref<CoinItem>& c) { return c.get() == coin; });
}

class CoinItemTest : public ItemWorld {};

TEST_F(CoinItemTest, WorthOneAtEarningsLevelOneElseItsAmount) {
    struct Case {
        int earningLevel;
        int amount;
        double basePaid;  // before the earnings multiplier
    };
    const Case cases[] = {{1, 3, 1}, {1, 7, 1}, {2, 3, 3}, {5, 3, 3}, {5, 7, 7}};
    for (const Case& c : cases) {
        Var::earningLevel = c.earningLevel;
        Var::score = 0;
        engine::Ref<CoinItem> coin = MakeCoin({0, 0.5f, 0.2f}, c.amount);
        Fixed(1);  // taken in the fixed step; its object goes at the end of the frame
        EXPECT_FALSE(coin);
        const double expected = c.basePaid * Var::GetEarningsMultiplier(c.earningLevel);
        EXPECT_NEAR(Var::score, expected, 1e-3) << "level " << c.earningLevel << " amount " << c.amount;
        Fixed(1);
    }
}

TEST_F(CoinItemTest, ListedFromStartUntilGone) {
    CoinItem* coin = MakeCoin({30, 0, 100});
    CoinItem* hidden = MakeCoin({30, 0, 100}, 3, false);
    EXPECT_FALSE(Listed(*logic, coin));
    Fixed(1);
    EXPECT_TRUE(Listed(*logic, coin));
    EXPECT_FALSE(Listed(*logic, hidden));
    engine::Object::Destroy(coin->gameObject());
    Fixed(1);
    EXPECT_TRUE(logic->generatedCoins.empty());
}

TEST_F(CoinItemTest, OnlyACoinTheRaceLeftBehindCountsAsMissed) {
    // Collected, then hidden and removed with its piece: neither is a miss.
    MakeCoin({0, 0.5f, 0.1f});
    CoinItem* hidden = MakeCoin({30, 0, 100}, 3, false);
    Fixed(1);
    engine::Object::Destroy(hidden->gameObject());
    Fixed(1);
    EXPECT_TRUE(logic->allCoinsCollected);
    EXPECT_FALSE(Logged("Coin not collected!"));

    MakeCoin({30, 0, -25});  // behind the camera at z -20
    Fixed(2);
    EXPECT_FALSE(logic->allCoinsCollected);
    EXPECT_TRUE(Logged("Coin not collected! Pos: "));
    EXPECT_TRUE(logic->generatedCoins.empty());
}

TEST_F(CoinItemTest, FlyingCoinIsTakenWhenItsFlightEndsNotByDistance) {
    Var::earningLevel = 2;
    engine::Ref<CoinItem> coin = MakeCoin({0, 0.5f, 0.5f});  // well inside the radius
    coin->DistanceCollect();
    Fixed(1);
    ASSERT_TRUE(coin);
    EXPECT_FALSE(coin->collected());
    EXPECT_TRUE(coin->distanceCollecting);
    // Frame time 0.02 at rate 5: t reaches 1 after about 10 frames (0.2 s); then it is taken.
    Fixed(7);
    ASSERT_TRUE(coin);
    EXPECT_FALSE(coin->collected());
    Fixed(4);
    EXPECT_FALSE(coin);
    EXPECT_NEAR(Var::score, 3 * Var::GetEarningsMultiplier(2), 1e-3);
}

TEST_F(CoinItemTest, FlightFollowsTheMovingBoatAndPaysOnce) {
    engine::Ref<CoinItem> coin = MakeCoin({6, 0.5f, 20});
    Fixed(1);
    coin->DistanceCollect();
    const int running = engine::RunningSequenceCount();
    coin->DistanceCollect();  // a second magnet call starts nothing
    EXPECT_EQ(engine::RunningSequenceCount(), running);
    Fixed(5);
    PutPlayer({0, 0.5f, 40});
    Fixed(4);
    // Ten frames in, the coin sits on the boat where it is now.
    ASSERT_TRUE(coin);
    EXPECT_LT(Vector3::Distance(coin->transform().position(), {0, 0.5f, 40}), 0.05f);
    Fixed(3);
    EXPECT_FALSE(coin);
    EXPECT_NEAR(Var::score, 1.0, 1e-3);
}

// The track's side of the magnet, as the generator implements it.
class CoinCourse : public engine::Component, public CourseListener {
  public:
    void Awake() override { The::courseListener.Register(*this); }
    std::optional<float> FinishLineZ() const override { return std::nullopt; }
    void AttractCoins(const Vector3& position, float radius) override { CoinItem::AttractCoins(position, radius); }
};

class MagnetTest : public ItemWorld {
  protected:
    std::string startingBoat() const override { return "Hovercraft"; }
    void SetUp() override {
        ItemWorld::SetUp();
        engine::GameObject::Create("Course")->AddComponent<CoinCourse>();
    }
};

TEST_F(MagnetTest, MagnetPullsCoinsWithinItsReachOnly) {
    ASSERT_TRUE(player->currentSkin);
    ASSERT_TRUE(player->currentSkin->HasSpecificPower(BoatPower::Type::CoinMagnet));
    logic->gameState = GameState::Gameplay;
    engine::Ref<CoinItem> near = MakeCoin({3, 0.5f, 6});  // 6.7 away, magnet reach 8
    engine::Ref<CoinItem> far = MakeCoin({0, 0.5f, 12});
    Fixed(2);
    ASSERT_TRUE(near);
    EXPECT_TRUE(near->distanceCollecting);
    EXPECT_FALSE(far->distanceCollecting);
    Fixed(15);
    EXPECT_FALSE(near);
    EXPECT_TRUE(far);
    EXPECT_GT(Var::score, 0.0);
}

}  // namespace
}  // namespace collect_test
