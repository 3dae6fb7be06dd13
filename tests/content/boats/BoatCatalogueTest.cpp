// The boat catalogue as the game relies on it: names, shop data and powers, and every model building
// a complete tree (graphics at two details, points, fans, crash boxes) from its record.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <set>
#include <string>

#include "boats/ShipSkin.h"
#include "content/boats/BoatCatalogue.h"
#include "core/GameLogic.h"
#include "core/Var.h"
#include "engine/anim/Animator.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "tests/support/EngineFixture.h"

using engine::GameObject;
using engine::Vector3;

namespace {

// Checks the catalogue on two levels: the records as data (names, prices, textures, powers) and
// the objects that Instantiate builds from them. Record checks read the entries directly, while
// model checks instantiate a skin first and then inspect its meshes, fans and crash boxes or step
// the engine to watch fans and animation move. Lower folds names for the duplicate check, and
// ExpectOutwardWinding is run on both detail meshes of a model. The tests share no catalogue,
// since each one asks for its own copy.
std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s;
}

class BoatCatalogueTest : public testing_support::EngineTest {};

TEST_F(BoatCatalogueTest, NamesShopDataAndPowersCoverTheGame) {
    const auto entries = content::BoatCatalogue();
    ASSERT_GE(entries.size(), 12u);
    std::set<std::string> names;
    std::set<BoatPower::Type> types;
    int sailing = 0;
    for (const ShipSkinEntry& e : entries) {
        ASSERT_TRUE(e.skin);
        // Names are compared in lower case because lookup by name ignores case: "Ducky" and
        // "ducky" would count as the same model.
        EXPECT_TRUE(names.insert(Lower(e.name)).second) << "two models named " << e.name;
        EXPECT_EQ(e.skin->sourceTemplate->name(), e.name);
        EXPECT_FALSE(e.skin->shipTitle.empty()) << e.name;
        EXPECT_FALSE(e.skin->shipDescription.empty()) << e.name;
        EXPECT_FALSE(e.skin->tryShip);
        ASSERT_TRUE(e.skin->activeTexture && e.skin->disabledTexture) << e.name;
        // The picture for a disabled boat must be darker than the active one; the red value of one
        // corner pixel stands for the whole texture.
        EXPECT_LT(e.skin->disabledTexture->GetPixel(0, 0).r, e.skin->activeTexture->GetPixel(0, 0).r);
        // Every model but the starting boat is bought with gems or unlocked by a challenge.
        if (e.name != Var::defaultiOSShip) {
            EXPECT_TRUE(e.skin->price > 0 || e.skin->challengeType != ChallengeType::None) << e.name;
        }
        for (const BoatPower& p : e.skin->powers) {
            types.insert(p.type);
            EXPECT_EQ(p.Name, p.EditorLabel());
            EXPECT_FALSE(p.GetDescription().empty());
            if (p.type == BoatPower::Type::CoinMagnet) {
                EXPECT_GT(p.value, 0.0f);
            }
            // A Divide power uses its value as the divisor, so zero is ruled out.
            if (p.valueModifier == BoatPower::ValueModifier::Divide) {
                EXPECT_NE(p.value, 0.0f);
            }
        }
        // This search is case-sensitive and matches part of the name, so a name such as
        // "SailingBoat2" would count as well.
        if (e.name.find("SailingBoat") != std::string::npos) ++sailing;
    }
    // Types 1 to 6 must each appear on at least one model; value 0 is not asked for.
    for (int t = 1; t <= 6; ++t)
        EXPECT_TRUE(types.count(static_cast<BoatPower::Type>(t))) << "no model has power " << t;
    EXPECT_TRUE(names.count("jetski4"));
    EXPECT_GE(sailing, 2);
    // Bots skip sailing boats and the player's boat while they fill their first four slots, so
    // enough other models must remain.
    EXPECT_GE(static_cast<int>(entries.size()) - sailing - 1, 5);
}

TEST_F(BoatCatalogueTest, RecordsAreFreshPerCallAndFoundByName) {
    auto a = content::BoatCatalogue();
    auto b = content::BoatCatalogue();
    // Changing a record from one call must not show in the other, yet both point to the same
    // template object, so only the records are made anew.
    a[0].skin->tryShip = true;
    EXPECT_FALSE(b[0].skin->tryShip);
    EXPECT_EQ(a[0].skin->sourceTemplate, b[0].skin->sourceTemplate);

    auto* logic = GameObject::Create("GameLogic")->AddComponent<GameLogic>();
    // The entries are moved into the game logic, so b must not be read after this line.
    logic->shipSkins = std::move(b);
    ShipSkin* hover = logic->GetSkinByName("HOVERCRAFT");
    ASSERT_NE(hover, nullptr);
    EXPECT_TRUE(hover->HasSpecificPower(BoatPower::Type::CoinMagnet));
    ShipSkin* copy = hover->Instantiate(nullptr);
    ASSERT_NE(copy, nullptr);
    // The new object takes the template's own spelling, not the upper-case text used for the
    // search.
    EXPECT_EQ(copy->gameObject()->name, "Hovercraft");
    EXPECT_EQ(copy->shipTitle, hover->shipTitle);
}

// Every triangle's winding agrees with its normal, so back-face culling keeps the outside.
void ExpectOutwardWinding(const engine::Mesh& m, const std::string& what) {
    // A failed ASSERT returns from this helper only; the caller goes on to its next mesh.
    std::string why;
    ASSERT_TRUE(m.IsValid(&why)) << what << ": " << why;
    ASSERT_GT(m.triangleCount(), 0) << what;
    ASSERT_EQ(m.normals.size(), m.vertices.size()) << what;
    int wrong = 0;
    for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
        const Vector3 a = m.vertices[m.indices[i]], b = m.vertices[m.indices[i + 1]],
                      c = m.vertices[m.indices[i + 2]];
        // The cross product of two edges points to the side from which the corners run in the
        // mesh's front-facing order, and its length is twice the triangle's area.
        const Vector3 n = Vector3::Cross(b - a, c - a);
        // Slivers with almost no area have no dependable direction, so they are left out of the
        // count.
        if (n.sqrMagnitude() < 1e-12f) continue;
        // Only the first corner's normal is compared. A dot product of exactly zero counts as
        // wrong too, since such a normal lies in the triangle's plane.
        if (Vector3::Dot(n, m.normals[m.indices[i]]) <= 0.0f) ++wrong;
    }
    EXPECT_EQ(wrong, 0) << what;
}

TEST_F(BoatCatalogueTest, EveryModelBuildsACompleteTree) {
    GameObject* holder = GameObject::Create("holder");
    for (const auto& tmpl : content::BoatTemplates()) {
        const std::string& name = tmpl->name();
        auto record = content::MakeShipSkinRecord(tmpl);
        ShipSkin* s = record->Instantiate(holder);
        ASSERT_NE(s, nullptr) << name;
        EXPECT_EQ(s->gameObject()->name, name);
        EXPECT_EQ(s->powers.size(), record->powers.size());
        EXPECT_EQ(s->price, record->price);
        ASSERT_TRUE(s->front && s->back && s->frontLeft && s->frontRight && s->graphicsCenter) << name;
        // The bow lies towards +z and must be more than 2 units ahead of the stern; left is -x and
        // right is +x.
        EXPECT_GT(s->front->localPosition().z, s->back->localPosition().z + 2.0f) << name;
        EXPECT_LT(s->frontLeft->localPosition().x, 0.0f);
        EXPECT_GT(s->frontRight->localPosition().x, 0.0f);
        EXPECT_GT(s->back->localScale().x, 0.0f);
        EXPECT_NE(s->animator, nullptr) << name;

        ASSERT_TRUE(s->highDetailGraphics && s->lowDetailGraphics) << name;
        // A new model starts with high detail shown and low detail hidden, so the two never
        // overlap before the first SwitchDetailMode.
        EXPECT_TRUE(s->highDetailGraphics->gameObject()->activeSelf());
        EXPECT_FALSE(s->lowDetailGraphics->gameObject()->activeSelf());
        const auto* hi = s->highDetailGraphics->gameObject()->GetComponent<engine::MeshFilter>();
        const auto* lo = s->lowDetailGraphics->gameObject()->GetComponent<engine::MeshFilter>();
        ASSERT_TRUE(hi && lo && hi->sharedMesh && lo->sharedMesh) << name;
        ExpectOutwardWinding(*hi->sharedMesh, name + " high");
        ExpectOutwardWinding(*lo->sharedMesh, name + " low");
        // The low mesh must have strictly fewer triangles, otherwise switching detail would save
        // nothing.
        EXPECT_LT(lo->sharedMesh->triangleCount(), hi->sharedMesh->triangleCount()) << name;
        // Boats stay within a few units so the pawn's capsule and the camera fit them.
        const auto size = hi->sharedMesh->bounds().size();
        EXPECT_LT(std::max({size.x, size.y, size.z}), 7.5f) << name;

        for (engine::Transform* fan : s->fans) {
            ASSERT_NE(fan, nullptr);
            // Fans hang below the high-detail graphics, so hiding those hides the fans with them.
            EXPECT_TRUE(fan->IsChildOf(s->highDetailGraphics)) << name;
            ASSERT_NE(fan->gameObject()->GetComponent<engine::MeshRenderer>(), nullptr);
        }

        ASSERT_NE(s->colliderHolder, nullptr) << name;
        EXPECT_FALSE(s->colliderHolder->activeSelf());
        // The holder is switched off, so the search passes true to include inactive objects;
        // without it the two boxes would not be found.
        auto boxes = s->colliderHolder->GetComponentsInChildren<engine::BoxCollider>(true);
        EXPECT_EQ(boxes.size(), 2u) << name;
        // The product is the box's volume, so a box flattened to zero along one axis fails even
        // when its other sides are large.
        for (auto* box : boxes)
            EXPECT_GT(box->size().x * box->size().y * box->size().z, 0.05f) << name;
    }
}

TEST_F(BoatCatalogueTest, PropellerBoatsHaveFansAndTheOthersNone) {
    struct Case {
        const char* name;
        size_t fans;
    } cases[] = {{"Jetski4", 0},     {"SpeedBoat", 1}, {"Hovercraft", 2}, {"TugBoat", 1},
                 {"SailingBoat", 0}, {"BossBoat", 2},  {"Ducky", 0}};
    auto catalogue = content::BoatCatalogue();
    for (const Case& c : cases) {
        // The names in the table must match the catalogue's spelling exactly, as this comparison
        // does not fold case.
        auto it = std::find_if(catalogue.begin(), catalogue.end(),
                               [&](const ShipSkinEntry& e) { return e.name == c.name; });
        ASSERT_NE(it, catalogue.end()) << c.name;
        ShipSkin* s = it->skin->Instantiate(nullptr);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->fans.size(), c.fans) << c.name;
    }
}

TEST_F(BoatCatalogueTest, BuiltModelsSwitchDetailAndSpinTheirFans) {
    auto catalogue = content::BoatCatalogue();
    auto it = std::find_if(catalogue.begin(), catalogue.end(),
                           [](const ShipSkinEntry& e) { return e.name == "Hovercraft"; });
    ASSERT_NE(it, catalogue.end());
    ShipSkin* s = it->skin->Instantiate(nullptr);
    ASSERT_NE(s, nullptr);
    s->SwitchDetailMode(DetailMode::Low);
    EXPECT_FALSE(s->highDetailGraphics->gameObject()->activeInHierarchy());
    EXPECT_TRUE(s->lowDetailGraphics->gameObject()->activeInHierarchy());

    // Hidden fans keep turning, so switching back shows them at speed.
    Step(20, 0.02f);
    EXPECT_FLOAT_EQ(s->fanSpeedNow(), s->minFanSpeed);
    // Rotating the up vector shows the fan's turn: y below 0.999 means a tilt of more than about
    // 2.5 degrees, and z near 0 means that the fan turns about its own z axis.
    const Vector3 up = s->fans[0]->localRotation() * Vector3::up();
    EXPECT_LT(up.y, 0.999f);
    EXPECT_NEAR(up.z, 0.0f, 1e-4f);
}

TEST_F(BoatCatalogueTest, AppearPopsTheGraphicsAndSettles) {
    auto catalogue = content::BoatCatalogue();
    ShipSkin* s = catalogue.front().skin->Instantiate(nullptr);
    ASSERT_NE(s, nullptr);
    engine::Transform* graphics = s->transform().Find("Graphics");
    ASSERT_NE(graphics, nullptr);
    // These 0.06 s come before the trigger and show that a new model rests at full scale, so the
    // later drop can only come from "Appear".
    Step(3, 0.02f);
    EXPECT_NEAR(graphics->localScale().x, 1.0f, 1e-4f);
    s->animator->SetBool("Driving", true);  // known parameters take values without complaint
    s->animator->SetFloat("Speed", 12.0f);
    s->animator->SetTrigger("Appear");
    // The same 0.06 s after the trigger must catch the pop halfway, between 0.1 and 0.9 of full
    // scale; one more second has to be enough to settle.
    Step(3, 0.02f);
    EXPECT_LT(graphics->localScale().x, 0.9f);
    EXPECT_GT(graphics->localScale().x, 0.1f);
    Simulate(1.0f, 0.02f);
    EXPECT_NEAR(graphics->localScale().y, 1.0f, 1e-3f);
    // The root stays at unit scale: bots tween it and the pawn resets it.
    EXPECT_FLOAT_EQ(s->transform().localScale().x, 1.0f);
}

TEST_F(BoatCatalogueTest, LandingBoostsGrowWithFlips) {
    const auto v = content::PerfectBoostValues();
    // The index is the number of flips, so four values cover landings with 0 to 3 flips.
    ASSERT_GE(v.size(), 4u);
    EXPECT_FLOAT_EQ(v[0], 0.0f);  // no flips, no boost
    for (size_t i = 1; i < v.size(); ++i)
        EXPECT_GT(v[i], v[i - 1]);
    EXPECT_LT(v.back(), 1.0f);  // the boost must not dwarf the drive (about 42)
}

}  // namespace
