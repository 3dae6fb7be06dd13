// The collectible templates: what each copy is made of, the coin shapes, and the rows and arcs
// that track pieces place.

#include <set>

#include "camera/GameEffect.h"
#include "content/collectibles/Collectibles.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/MeshFilter.h"
#include "tests/support/EngineFixture.h"
#include "track/CoinItem.h"
#include "track/FuelItem.h"
#include "track/MysteryBox.h"

namespace {

using namespace content::collectibles;
using engine::GameObject;
using engine::Vector3;

// The suite needs only the engine fixture: templates are instantiated straight into its empty
// scene, with no game scene and no renderer, so each test looks at what a copy holds rather than
// at how it is drawn.
class CollectiblesTest : public testing_support::EngineTest {};

// The pointer checks use ASSERT because the lines after them dereference the item, its filter and
// its meshes; the value checks use EXPECT so that one wrong value does not hide the rest.
TEST_F(CollectiblesTest, ItemsCarryAnEffectAndTwoDetailMeshesOnTheirGraphics) {
    struct Case {
        engine::TemplatePtr tmpl;
        const char* name;
    };
    const Case cases[] = {
        {Coin(CoinLook::Round), "Coin"}, {Coin(CoinLook::Star), "StarCoin"}, {FuelCan(), "FuelCan"}};
    // Holds mesh addresses across all cases, so two looks sharing one mesh would leave fewer than
    // three entries at the end.
    std::set<const engine::Mesh*> highMeshes;
    for (const Case& c : cases) {
        GameObject* go = c.tmpl->Instantiate();
        ASSERT_NE(go, nullptr) << c.name;
        EXPECT_EQ(go->name, c.name);
        Item* item = go->GetComponent<Item>();
        ASSERT_NE(item, nullptr) << c.name;
        EXPECT_GT(item->radius, 1.0f) << c.name;
        EXPECT_TRUE(item->collectEffect) << c.name;
        ASSERT_TRUE(item->filter && item->graphicsHolder) << c.name;
        // The filter must sit on the graphics holder itself, not on the item's root object.
        EXPECT_EQ(item->filter->gameObject(), item->graphicsHolder.get()) << c.name;
        ASSERT_TRUE(item->highDetailMesh && item->lowDetailMesh) << c.name;
        // Strictly fewer vertices, so giving the same mesh for both levels of detail fails.
        EXPECT_LT(item->lowDetailMesh->vertices.size(), item->highDetailMesh->vertices.size()) << c.name;
        EXPECT_EQ(item->filter->sharedMesh, item->highDetailMesh) << c.name;
        highMeshes.insert(item->highDetailMesh.get());
    }
    EXPECT_EQ(highMeshes.size(), 3u);  // each look its own
    EXPECT_NE(Coin()->Instantiate()->GetComponent<CoinItem>(), nullptr);
    EXPECT_NE(FuelCan()->Instantiate()->GetComponent<FuelItem>(), nullptr);
}

// The checks before activation must stay before it: showing the spot is what makes the model, so
// the child count goes from 0 to 1 here.
TEST_F(CollectiblesTest, BoxSpotStaysHiddenAndBuildsItsModelOnlyWhenShown) {
    GameObject* spot = MysteryBoxSpot()->Instantiate();
    ASSERT_NE(spot, nullptr);
    auto* box = spot->GetComponent<MysteryBox>();
    ASSERT_NE(box, nullptr);
    EXPECT_FALSE(spot->activeSelf());
    EXPECT_EQ(spot->transform().childCount(), 0);
    spot->SetActive(true);
    ASSERT_TRUE(box->createdObject);
    EXPECT_EQ(box->createdObject->name, "MysteryBoxModel");
    EXPECT_EQ(spot->transform().childCount(), 1);
}

TEST_F(CollectiblesTest, CoinShapesAreDistinctAndTheirCopiesMarkTheirPoints) {
    const auto& shapes = CoinShapes();
    std::set<std::string> names;
    for (const CoinSpawner::TemplatePtr& s : shapes) {
        ASSERT_TRUE(s);
        names.insert(s->name());
        EXPECT_GE(s->data.points.size(), 5u) << s->name();
        GameObject* copy = s->Instantiate();
        auto* spawner = copy->GetComponent<CoinSpawner>();
        ASSERT_NE(spawner, nullptr);
        const std::vector<Vector3> points = spawner->Points();
        // Stops here on a mismatch, since the loop below indexes both lists with one counter.
        ASSERT_EQ(points.size(), s->data.points.size());
        for (size_t i = 0; i < points.size(); ++i)
            EXPECT_EQ(points[i], s->data.points[i]) << s->name();
        // No two coins of a shape overlap (a coin is 1.4 across).
        for (size_t i = 0; i < points.size(); ++i)
            for (size_t j = i + 1; j < points.size(); ++j)
                EXPECT_GT(Vector3::Distance(points[i], points[j]), 1.4f) << s->name() << " " << i << "," << j;
    }
    EXPECT_GE(names.size(), 2u);
    // A repeated name collapses in the set: four shapes with three different names would give 3
    // against 4.
    EXPECT_EQ(names.size(), shapes.size());
}

// Returns the coins' positions relative to their group, in child order, so callers can index them
// along the row. A child without a coin component is reported but still counted. The group must
// not be null.
std::vector<Vector3> CoinPositions(GameObject* group) {
    std::vector<Vector3> out;
    for (engine::Transform* child : group->transform().children()) {
        EXPECT_NE(child->gameObject()->GetComponent<CoinItem>(), nullptr);
        out.push_back(child->localPosition());
    }
    return out;
}

TEST_F(CollectiblesTest, RowsAndArcsPutTheirCoinsWhereAPieceExpects) {
    const std::vector<Vector3> row = CoinPositions(CoinRow(5, 4.0f)->Instantiate());
    ASSERT_EQ(row.size(), 5u);
    // Spacing 4 puts the five coins at z = 0, 4, 8, 12 and 16, all at the same height.
    for (size_t i = 0; i < row.size(); ++i)
        EXPECT_EQ(row[i], Vector3(0, 1.2f, 4.0f * static_cast<float>(i)));

    // Nine coins make index 4 the exact middle: end height 1.2 plus arc height 6 gives 7.2 there,
    // and the last coin closes the full length of 24.
    const std::vector<Vector3> arc = CoinPositions(CoinArcRow(9, 24.0f, 6.0f)->Instantiate());
    ASSERT_EQ(arc.size(), 9u);
    EXPECT_NEAR(arc.front().y, 1.2f, 1e-4f);
    EXPECT_NEAR(arc.back().y, 1.2f, 1e-4f);
    EXPECT_NEAR(arc.back().z, 24.0f, 1e-4f);
    EXPECT_NEAR(arc[4].y, 7.2f, 1e-4f);  // the top, `height` above the ends

    // Nine coins leave eight gaps, so index 2 is a quarter of the way along and index 6 three
    // quarters. The full sideways reach of 4 falls there, first to +x, then to -x.
    const std::vector<Vector3> slalom = CoinPositions(CoinSlalom(9, 3.0f, 4.0f)->Instantiate());
    ASSERT_EQ(slalom.size(), 9u);
    EXPECT_NEAR(slalom[2].x, 4.0f, 1e-4f);
    EXPECT_NEAR(slalom[6].x, -4.0f, 1e-4f);
}

// A count of 0 is raised to 1 and a count of 500 cut to 30, with one log line for each call.
TEST_F(CollectiblesTest, OddCountsAreClampedWithALogLine) {
    std::vector<std::string> lines;
    const int sub =
        engine::Log::Subscribe([&](engine::LogLevel, const std::string& l) { lines.push_back(l); });
    EXPECT_EQ(CoinPositions(CoinRow(0)->Instantiate()).size(), 1u);
    EXPECT_EQ(CoinPositions(CoinArcRow(500, 10, 2)->Instantiate()).size(), 30u);
    // The callback holds a reference to the local list, so it is removed before the ASSERT below,
    // which could otherwise leave the test with the callback still subscribed.
    engine::Log::Unsubscribe(sub);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].find("Coin row"), std::string::npos);
}

TEST_F(CollectiblesTest, CollectEffectsEndThemselves) {
    for (const engine::TemplatePtr& t : {CoinCollectEffect(), FuelCollectEffect(), BoxCollectEffect()}) {
        // Held by Ref, which tests false once the object is destroyed; a raw pointer could not
        // tell that the effect has gone.
        engine::Ref<GameObject> fx = t->Instantiate();
        ASSERT_TRUE(fx);
        ASSERT_NE(fx->GetComponent<GameEffect>(), nullptr) << t->name();
        Simulate(0.5f);
        EXPECT_TRUE(fx) << t->name();
        // Brings the total to 1.5 seconds: each effect must still live at 0.5 and be gone by now.
        Simulate(1.0f);
        EXPECT_FALSE(fx) << t->name();
    }
}

}  // namespace
