// The mystery box: the run's roll, the placement on a piece's spots, the pick-up's counters and the
// model a spot makes when it shows.

#include <vector>

#include "content/collectibles/Collectibles.h"
#include "engine/core/Random.h"
#include "tests/track/ItemTestWorld.h"
#include "track/MysteryBox.h"

namespace collect_test {
namespace {

using engine::GameObject;
using engine::Ref;
using engine::Vector3;

// Calls the rolls and PlaceOnPiece directly on hand-made spots, so the placement rules are tested
// without a track generator. What a test varies is the Var flags and chances, the player's share
// of the level and the piece's name.
class MysteryBoxTest : public ItemWorld {
  protected:
    // A piece root with `n` hidden spots spread across it, the way track pieces carry them.
    std::vector<Ref<MysteryBox>> MakeSpots(int n, float z = 900.0f) {
        // Nothing wakes until the piece and its spots are all built.
        engine::Engine::BuildScope scope;
        GameObject* piece = GameObject::Create("Piece");
        std::vector<Ref<MysteryBox>> spots;
        for (int i = 0; i < n; ++i) {
            // Spots stand 4 apart from x -4 on, so three of them are at -4, 0 and 4, while a
            // single one is at -4 and not in the middle.
            GameObject* spot = content::collectibles::MysteryBoxSpot()->Instantiate(
                Vector3(-4.0f + 4.0f * static_cast<float>(i), 1.2f, z), engine::Quaternion::identity(),
                piece);
            spots.emplace_back(spot->GetComponent<MysteryBox>());
        }
        return spots;
    }
    // A spot that has been destroyed leaves an empty Ref and counts as not shown.
    static int Shown(const std::vector<Ref<MysteryBox>>& spots) {
        int n = 0;
        for (const Ref<MysteryBox>& s : spots)
            if (s && s->gameObject()->activeSelf()) ++n;
        return n;
    }
    // The player at this share of a 1000-unit level.
    void Progress(float share) { PutPlayer({0, 0.5f, 1000.0f * share}); }
};

TEST_F(MysteryBoxTest, RunRollUsesThePowerChanceOnlyForLuckyFindBoats) {
    struct Case {
        const char* boat;  // none: no model
        int chance, powerChance;
        bool run;
    };
    // The two chances sit at opposite ends in each row, so using the wrong one gives the wrong
    // result. SailingBoat follows the power chance; Hovercraft and a missing model follow the
    // plain one.
    const Case cases[] = {
        {nullptr, 100, 0, true},        {nullptr, 0, 100, false},      {"SailingBoat", 0, 100, true},
        {"SailingBoat", 100, 0, false}, {"Hovercraft", 0, 100, false}, {"Hovercraft", 100, 0, true},
    };
    for (const Case& c : cases) {
        Var::mysteryBoxChance = c.chance;
        Var::mysteryBoxPowerChance = c.powerChance;
        Var::mysteryBoxSpawned = true;
        // Both flags start out opposite to what is expected, so a roll that failed to write them
        // would be caught.
        Var::mysteryBoxRun = !c.run;
        const ShipSkin* skin = c.boat ? logic->GetSkinByName(c.boat) : nullptr;
        ASSERT_TRUE(!c.boat || skin) << c.boat;
        // A chance of 0 or 100 must hold for draw after draw, so one lucky result is not enough.
        for (int i = 0; i < 20; ++i) {
            MysteryBox::RollRun(skin);
            EXPECT_EQ(Var::mysteryBoxRun, c.run) << (c.boat ? c.boat : "no boat") << " chance " << c.chance;
        }
        EXPECT_FALSE(Var::mysteryBoxSpawned);
    }
}

TEST_F(MysteryBoxTest, RunRollHitsAboutItsChance) {
    const ShipSkin* plain = logic->GetSkinByName("Jetski4");
    Var::mysteryBoxChance = 30;
    int runs = 0;
    for (int i = 0; i < 2000; ++i) {
        MysteryBox::RollRun(plain);
        runs += Var::mysteryBoxRun ? 1 : 0;
    }
    // For 2000 draws at 0.30 the standard deviation is about 0.01, so the margin of 0.04 is nearly
    // four of them.
    EXPECT_NEAR(runs / 2000.0, 0.30, 0.04);
}

TEST_F(MysteryBoxTest, ShopRollForALuckyBoatUsesThePowerChance) {
    Var::mysteryBoxChance = 100;
    Var::mysteryBoxPowerChance = 0;
    // RollRun clears this flag. It is set here so the last check can tell that the shop's roll
    // leaves it alone.
    Var::mysteryBoxSpawned = true;
    int runs = 0;
    for (int i = 0; i < 200; ++i) {
        MysteryBox::RollForLuckyFindBoat();
        runs += Var::mysteryBoxRun ? 1 : 0;
    }
    EXPECT_LE(runs, 1);  // only an exact 0 draw passes a zero chance
    Var::mysteryBoxPowerChance = 100;
    MysteryBox::RollForLuckyFindBoat();
    EXPECT_TRUE(Var::mysteryBoxRun);
    EXPECT_TRUE(Var::mysteryBoxSpawned);  // the shop does not give a second box
}

TEST_F(MysteryBoxTest, FinishPieceShowsTheBoxWhenEveryOtherRuleHolds) {
    struct Case {
        const char* what;
        bool run, spawned, tutorialDone;
        float progress;
        bool shown;
    };
    // Each row that shows nothing breaks just one rule. The share is the player's z over 1000 and
    // must be above 0.70: z 750 shows the box and z 700 does not, while z 1400, beyond the level's
    // end, still counts.
    const Case cases[] = {
        {"all hold", true, false, true, 0.75f, true},
        {"no box this run", false, false, true, 0.75f, false},
        {"already spawned", true, true, true, 0.75f, false},
        {"tutorial", true, false, false, 0.75f, false},
        {"at exactly 70 %", true, false, true, 0.70f, false},
        {"early", true, false, true, 0.2f, false},
        {"past the end", true, false, true, 1.4f, true},
    };
    for (const Case& c : cases) {
        Var::mysteryBoxRun = c.run;
        Var::mysteryBoxSpawned = c.spawned;
        Var::tutorialCompleted = c.tutorialDone;
        Progress(c.progress);
        std::vector<Ref<MysteryBox>> spots = MakeSpots(3);
        spots[1]->gameObject()->SetActive(true);  // a spot left showing is hidden first
        // Instances carry the "(Clone)" suffix, so the finish piece has to be recognised with it
        // as well as by its bare name.
        MysteryBox* shown = MysteryBox::PlaceOnPiece(spots, "WaterPiece_Finishline(Clone)");
        EXPECT_EQ(shown != nullptr, c.shown) << c.what;
        EXPECT_EQ(Shown(spots), c.shown ? 1 : 0) << c.what;
        // Showing the box sets the flag, and a refused placement leaves it as it was.
        EXPECT_EQ(Var::mysteryBoxSpawned, c.spawned || c.shown) << c.what;
    }
}

TEST_F(MysteryBoxTest, OrdinaryPiecesShowItOnAboutFourDrawsInTenAndOnlyOncePerRun) {
    Progress(0.8f);
    int shown = 0;
    const int trials = 3000;
    for (int i = 0; i < trials; ++i) {
        // Setting both flags by hand makes each round a new run that still has its box to give.
        Var::mysteryBoxRun = true;
        Var::mysteryBoxSpawned = false;
        std::vector<Ref<MysteryBox>> spots = MakeSpots(2);
        if (MysteryBox::PlaceOnPiece(spots, "WaterPiece_Jump3(Clone)")) ++shown;
        // However many pieces follow, the run has had its box.
        if (Var::mysteryBoxSpawned) {
            // The finish piece needs no lucky draw, so only the spawned flag can refuse the box
            // here.
            std::vector<Ref<MysteryBox>> next = MakeSpots(2);
            EXPECT_EQ(MysteryBox::PlaceOnPiece(next, "WaterPiece_Finishline"), nullptr);
        }
        // MakeSpots returns only the spots, so the piece is reached through their parent, and
        // destroying it takes them along.
        for (const auto& s : spots)
            engine::Object::Destroy(s->transform().parent()->gameObject());
        Fixed(1);
    }
    // For 3000 draws at 0.4 the standard deviation is about 0.009, so a margin of 0.04 is more
    // than four of them.
    EXPECT_NEAR(static_cast<double>(shown) / trials, 0.4, 0.04);
}

TEST_F(MysteryBoxTest, RunWithNoLuckyDrawStillGetsItsBoxOnTheFinishPiece) {
    Var::mysteryBoxRun = true;
    // Before 70 % of the level no draw can show a box, whatever it is.
    for (int i = 0; i < 40; ++i) {
        // The last round has i = 39, a share of 0.663, which is still under the limit.
        Progress(0.017f * static_cast<float>(i));
        EXPECT_EQ(MysteryBox::PlaceOnPiece(MakeSpots(1), "WaterPiece_Obstacle2"), nullptr);
    }
    EXPECT_FALSE(Var::mysteryBoxSpawned);
    Progress(0.96f);
    std::vector<Ref<MysteryBox>> finish = MakeSpots(2);
    EXPECT_NE(MysteryBox::PlaceOnPiece(finish, "WaterPiece_Finishline(Clone)"), nullptr);
    EXPECT_EQ(Shown(finish), 1);
}

TEST_F(MysteryBoxTest, PieceWithoutSpotsNeitherDrawsNorUsesUpTheBox) {
    Var::mysteryBoxRun = true;
    // The share and the piece's name would both allow a box, so only the empty list can be the
    // reason for refusing it.
    Progress(0.9f);
    // The first value after this seed is noted and the seed set again. If the same value comes
    // after the call, PlaceOnPiece took no number from the shared random sequence.
    engine::Random::InitState(77);
    const float next = engine::Random::value();
    engine::Random::InitState(77);
    EXPECT_EQ(MysteryBox::PlaceOnPiece({}, "WaterPiece_Finishline"), nullptr);
    EXPECT_FALSE(Var::mysteryBoxSpawned);
    EXPECT_EQ(engine::Random::value(), next);
}

TEST_F(MysteryBoxTest, ShownSpotBuildsItsModelAndPaysTheLuckyFindOnce) {
    Var::mysteryBoxRun = true;
    Progress(0.8f);
    // The spot is at z 30 and the player at z 800, so the boat cannot take the box and only the
    // Collect calls below count.
    std::vector<Ref<MysteryBox>> spots = MakeSpots(1, 30.0f);
    // A child already under the spot must be cleared when the spot builds its own model.
    GameObject* stray = GameObject::Create("EditorPreview", spots[0]->gameObject());
    ASSERT_NE(MysteryBox::PlaceOnPiece(spots, "WaterPiece_Finishline"), nullptr);
    MysteryBox* box = spots[0].get();
    ASSERT_TRUE(box->createdObject);
    EXPECT_EQ(box->createdObject->transform().parent(), &box->transform());
    EXPECT_EQ(box->createdObject->transform().localPosition(), Vector3::zero());
    EXPECT_TRUE(stray->isDestroying());

    // Starting the total at 4 tells it apart from the run's own count, which goes from 0 to 1. The
    // second Collect must add to neither.
    Var::luckyFindCountTotal = 4;
    box->Collect();
    box->Collect();
    EXPECT_EQ(Var::luckyFindCount, 1);
    EXPECT_EQ(Var::luckyFindCountTotal, 5);
    EXPECT_TRUE(Var::mysteryBoxCollected);
    Fixed(1);
    EXPECT_FALSE(spots[0]);
}

TEST_F(MysteryBoxTest, BoatDrivingThroughTheShownBoxTakesIt) {
    Var::mysteryBoxRun = true;
    Progress(0.8f);
    std::vector<Ref<MysteryBox>> spots = MakeSpots(1, 801.0f);
    // A single spot is made at x -4, so it is moved into the boat's path, 1 ahead of it and 0.7
    // above.
    spots[0]->transform().setPosition({0, 1.2f, 801.0f});
    ASSERT_NE(MysteryBox::PlaceOnPiece(spots, "WaterPiece_Finishline"), nullptr);
    // The camera is 21 behind the box, so the box cannot have gone because the camera passed it.
    camera->setPosition({0, 5, 780});
    Fixed(2);
    EXPECT_FALSE(spots[0]);
    EXPECT_TRUE(Var::mysteryBoxCollected);
}

}  // namespace
}  // namespace collect_test
