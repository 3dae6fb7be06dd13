// Boat models: power queries, the detail switch, the fan animation, the size and tutorial lookups and
// copying a model from its template.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "boats/ShipSkin.h"
#include "core/Var.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/ObjectTemplate.h"
#include "engine/core/Time.h"
#include "tests/support/EngineFixture.h"

using engine::GameObject;
using engine::Quaternion;
using engine::Vector3;

namespace {

using T = BoatPower::Type;
using M = BoatPower::ValueModifier;

// Checks a boat model both as a bare object on the stack and as a component in a running scene.
// Power queries, defaults and lookups need no scene, so they use plain TESTs. Detail switching,
// fan spin and copying need game objects and frames, so they run on the engine fixture. Scene
// tests build a Model, set the fan or detail fields, advance time in 0.02 s steps where needed,
// then read speed, angle and transforms back. The expected fan figures rest on that step length,
// so changing it means working them out again.
class ShipSkinTest : public testing_support::EngineTest {
  protected:
    struct Model {
        GameObject* root;
        ShipSkin* skin;
        GameObject* high;
        GameObject* low;
        GameObject* fan;
    };
    // The low root starts hidden by hand because a new skin is already in High mode, and asking
    // for the current mode changes nothing. Without a fan, the value-initialised Model leaves fan
    // null, so such tests must not dereference it.
    static Model MakeModel(bool withFan) {
        Model m{};
        m.root = GameObject::Create("Boat");
        m.skin = m.root->AddComponent<ShipSkin>();
        m.high = GameObject::Create("High", m.root);
        m.low = GameObject::Create("Low", m.root);
        m.low->SetActive(false);
        m.skin->highDetailGraphics = &m.high->transform();
        m.skin->lowDetailGraphics = &m.low->transform();
        if (withFan) {
            m.fan = GameObject::Create("Fan", m.high);
            m.skin->fans.push_back(&m.fan->transform());
        }
        return m;
    }
};

// Turns the fans like a driving pawn does, once per physics step.
class Throttle : public engine::Component {
  public:
    // Must be set before the first physics step, since FixedUpdate dereferences it without a
    // check.
    ShipSkin* skin = nullptr;
    bool on = true;
    void FixedUpdate() override {
        // 1000 is a rate per second: at 0.02 s a step it adds 20.
        if (on) skin->AddFanSpeed(1000.0f);
    }
};

// Default-constructed powers are of type None. A list holding nothing else counts as having no
// powers, yet a direct query for None still finds them. An empty list answers false to all three
// questions.
TEST(ShipSkinPowers, HasPowersAndSpecificPower) {
    struct Case {
        std::vector<BoatPower> powers;
        bool hasPowers, hasCoins, hasNone;
    } cases[] = {
        {{}, false, false, false},
        {{BoatPower{}, BoatPower{}}, false, false, true},
        {{BoatPower(T::Coins, M::Multiply, 2), BoatPower{}}, true, true, true},
        {{BoatPower(T::Unsinkable, M::Multiply, 1)}, true, false, false},
    };
    for (const Case& c : cases) {
        ShipSkin skin;
        skin.powers = c.powers;
        EXPECT_EQ(skin.HasPowers(), c.hasPowers);
        EXPECT_EQ(skin.HasSpecificPower(T::Coins), c.hasCoins);
        EXPECT_EQ(skin.HasSpecificPower(T::None), c.hasNone);
    }
}

TEST(ShipSkinPowers, PowersOfOneTypeChainInListOrder) {
    ShipSkin skin;
    skin.powers = {BoatPower(T::Boost, M::Add, 2), BoatPower(T::Coins, M::Multiply, 10),
                   BoatPower(T::Boost, M::Multiply, 3)};
    // (1 + 2) * 3, not 1 * 3 + 2; the coin power does not touch the boost.
    EXPECT_FLOAT_EQ(skin.ApplyPowers(T::Boost, 1.0f), 9.0f);
    // No power in the list has this type, so the base value comes back unchanged.
    EXPECT_FLOAT_EQ(skin.ApplyPowers(T::SpinSpeed, 4.0f), 4.0f);
}

TEST(ShipSkinPowers, DefaultsOfANewModel) {
    ShipSkin s;
    EXPECT_EQ(s.shipSize, ShipSkin::size::regular);
    EXPECT_EQ(s.price, 100);
    EXPECT_FLOAT_EQ(s.uiScale, 1.0f);
    EXPECT_FLOAT_EQ(s.bobFactor, 1.0f);
    EXPECT_FLOAT_EQ(s.minFanSpeed, 50.0f);
    EXPECT_FLOAT_EQ(s.maxFanSpeed, 600.0f);
    EXPECT_TRUE(s.clockwiseFanRotation);
    EXPECT_TRUE(s.powers.empty());
    EXPECT_EQ(s.detailMode, DetailMode::High);
    // The idle minimum of 50 is not applied at construction; the speed stays 0 until a frame has
    // run with fans present.
    EXPECT_FLOAT_EQ(s.fanSpeedNow(), 0.0f);
    EXPECT_FLOAT_EQ(s.fanRotNow(), 0.0f);
}

// Sizes outside 0 to 3, here 7 and -1, fall back to 0.1, the same value as size 1.
TEST(ShipSkinLookups, BackParticleSizeBySize) {
    struct Case {
        int size;
        float expected;
    } cases[] = {{0, 0.075f}, {1, 0.1f}, {2, 0.15f}, {3, 0.2f}, {7, 0.1f}, {-1, 0.1f}};
    for (const Case& c : cases) {
        ShipSkin s;
        s.shipSize = static_cast<ShipSkin::size>(c.size);
        EXPECT_FLOAT_EQ(s.GetBackParticleSize(), c.expected) << c.size;
    }
}

TEST(ShipSkinLookups, TutorialSlowsEveryBoatUntilCompleted) {
    ShipSkin s;
    // Both values are global and no fixture restores them, so they are saved here and put back at
    // the end. The checks between are EXPECTs because a failing ASSERT would return early and leak
    // the changed values into later tests.
    const bool saved = Var::tutorialCompleted;
    const float savedSlowdown = ShipSkin::tutorialSlowdown;
    Var::tutorialCompleted = false;
    EXPECT_FLOAT_EQ(s.GetSkinSpeed(ShipSkin::statLevel::veryGood), -1.5f);
    ShipSkin::tutorialSlowdown = -0.5f;
    // While the tutorial runs the level is ignored: the slowdown itself is returned, whether the
    // level is veryGood or veryBad.
    EXPECT_FLOAT_EQ(s.GetSkinSpeed(ShipSkin::statLevel::veryBad), -0.5f);
    Var::tutorialCompleted = true;
    EXPECT_FLOAT_EQ(s.GetSkinSpeed(ShipSkin::statLevel::veryBad), 0.0f);
    EXPECT_FLOAT_EQ(s.GetSkinHandling(ShipSkin::statLevel::good), 0.0f);
    EXPECT_FLOAT_EQ(s.GetSkinFlipSpeed(ShipSkin::statLevel::bad), 7.0f);
    Var::tutorialCompleted = saved;
    ShipSkin::tutorialSlowdown = savedSlowdown;
}

TEST_F(ShipSkinTest, DetailSwitchShowsOneGraphicsRoot) {
    Model m = MakeModel(false);
    m.skin->SwitchDetailMode(DetailMode::Low);
    EXPECT_EQ(m.skin->detailMode, DetailMode::Low);
    EXPECT_FALSE(m.high->activeSelf());
    EXPECT_TRUE(m.low->activeSelf());

    // Same mode again: nothing happens, even after the roots were changed by hand.
    m.high->SetActive(true);
    // Reactivating the high root by hand makes a skipped switch visible: had the call done its
    // work again, that root would be hidden.
    m.skin->SwitchDetailMode(DetailMode::Low);
    EXPECT_TRUE(m.high->activeSelf());
    EXPECT_TRUE(m.low->activeSelf());

    m.skin->SwitchDetailMode(DetailMode::High);
    EXPECT_TRUE(m.high->activeSelf());
    EXPECT_FALSE(m.low->activeSelf());

    // An unknown mode hides both.
    m.skin->SwitchDetailMode(static_cast<DetailMode>(5));
    EXPECT_FALSE(m.high->activeSelf());
    EXPECT_FALSE(m.low->activeSelf());
}

// With one root missing the switch is refused whole: neither the mode nor the visible root
// changes, so the boat can't end up with nothing shown.
TEST_F(ShipSkinTest, DetailSwitchNeedsBothRoots) {
    Model m = MakeModel(false);
    m.skin->lowDetailGraphics = nullptr;
    m.skin->SwitchDetailMode(DetailMode::Low);
    EXPECT_EQ(m.skin->detailMode, DetailMode::High);
    EXPECT_TRUE(m.high->activeSelf());
}

TEST_F(ShipSkinTest, ModelWithoutFansLeavesFanSpeedAlone) {
    Model m = MakeModel(false);
    // With an empty fan list even the idle minimum is not applied, so speed stays 0 rather than
    // rising to 50.
    Step(30, 0.02f);
    EXPECT_FLOAT_EQ(m.skin->fanSpeedNow(), 0.0f);
    EXPECT_FLOAT_EQ(m.skin->fanRotNow(), 0.0f);
}

TEST_F(ShipSkinTest, FansIdleAtMinimumSpeed) {
    Model m = MakeModel(true);
    m.skin->fanAxis = ShipSkin::AxisType::Y;
    m.skin->clockwiseFanRotation = false;
    Step(51, 0.02f);
    EXPECT_FLOAT_EQ(m.skin->fanSpeedNow(), 50.0f);
    // The first frame turned at speed 0 and set the idle speed; 50 frames at 50°/s follow.
    EXPECT_NEAR(m.skin->fanRotNow(), 50.0f * 0.02f * 50, 1e-3f);
    // Forward is compared because a turn about y would leave the up vector where it was. The
    // counter-clockwise setting negates the angle, so about 50° of travel appears as -50° about y.
    const Vector3 spun = m.fan->transform().localRotation() * Vector3::forward();
    const Vector3 want = Quaternion::Euler(0, -m.skin->fanRotNow(), 0) * Vector3::forward();
    EXPECT_NEAR(spun.x, want.x, 1e-4f);
    EXPECT_NEAR(spun.z, want.z, 1e-4f);
    EXPECT_NEAR(spun.y, 0.0f, 1e-4f);
}

TEST_F(ShipSkinTest, DrivingHoldsFansAtTopSpeedAndTheyWindDownAfter) {
    Model m = MakeModel(true);
    m.skin->fanAxis = ShipSkin::AxisType::Z;
    auto* throttle = m.root->AddComponent<Throttle>();
    throttle->skin = m.skin;
    // The net gain is 20 - 10 = 10 a step, so reaching 590 takes at most about 60 of these 100
    // steps.
    Simulate(2.0f, 0.02f);
    // +20 per step, clamp to 600, -10 decay: it settles just under the top.
    EXPECT_NEAR(m.skin->fanSpeedNow(), 590.0f, 1e-3f);

    throttle->on = false;
    Simulate(0.5f, 0.02f);
    // Half a second at 500 per second takes off 250, leaving 340.
    EXPECT_NEAR(m.skin->fanSpeedNow(), 590.0f - 500.0f * 0.5f, 1e-2f);
    Simulate(1.0f, 0.02f);
    // Another full second would take 340 below zero, so this shows that the decay stops at the
    // minimum.
    EXPECT_FLOAT_EQ(m.skin->fanSpeedNow(), 50.0f);

    // Spinning about z only, clockwise: right stays in the xy plane.
    const Vector3 r = m.fan->transform().localRotation() * Vector3::right();
    EXPECT_NEAR(r.z, 0.0f, 1e-4f);
    // Whole turns are dropped before converting to radians, which keeps the float angle small.
    // Clockwise about z carries right to (cos a, sin a, 0).
    const float a = std::fmod(m.skin->fanRotNow(), 360.0f) * 3.14159265f / 180.0f;
    EXPECT_NEAR(r.x, std::cos(a), 1e-3f);
    EXPECT_NEAR(r.y, std::sin(a), 1e-3f);
}

TEST_F(ShipSkinTest, FanAxisOutsideTheEnumerationLeavesFansUntouched) {
    Model m = MakeModel(true);
    // A tilt of 10° gives forward a y part of about 0.17 in size. Had the fan's rotation been
    // overwritten with a plain spin or identity, the check below would notice.
    m.fan->transform().setLocalRotation(Quaternion::Euler(10, 0, 0));
    m.skin->fanAxis = static_cast<ShipSkin::AxisType>(3);
    Step(10, 0.02f);
    // The angle still advances with an unknown axis; only writing it to the fan is skipped.
    EXPECT_GT(m.skin->fanRotNow(), 0.0f);
    const Vector3 f = m.fan->transform().localRotation() * Vector3::forward();
    const Vector3 want = Quaternion::Euler(10, 0, 0) * Vector3::forward();
    EXPECT_NEAR(f.y, want.y, 1e-5f);
}

TEST_F(ShipSkinTest, InstantiateBuildsANamedCopyOnItsHolder) {
    auto tmpl = std::make_shared<engine::ObjectTemplate>("Hovercraft", [] {
        GameObject* go = GameObject::Create("built");
        go->AddComponent<ShipSkin>()->shipTitle = "Hover";
        // The odd scale is there to be reset: the copy must come out at 1 on its holder, not 3.
        go->transform().setLocalScale({3, 3, 3});
        return go;
    });
    ShipSkin record;
    record.sourceTemplate = tmpl;
    GameObject* holder = GameObject::Create("holder");
    holder->transform().setPosition({5, 1, 40});
    holder->transform().setRotation(Quaternion::Euler(0, 30, 0));

    EXPECT_EQ(ShipSkin().ModelName(), "");
    // A record without a game object takes its name from its template, while a bare skin with
    // neither gives an empty name.
    EXPECT_EQ(record.ModelName(), "Hovercraft");
    ShipSkin* copy = record.Instantiate(holder);
    ASSERT_NE(copy, nullptr);
    copy->gameObject()->name = "Renamed";
    // Once a skin sits on an object, that object's name wins, even though the copy also keeps its
    // template.
    EXPECT_EQ(copy->ModelName(), "Renamed");
    copy->gameObject()->name = "Hovercraft";
    EXPECT_EQ(copy->gameObject()->name, "Hovercraft");
    EXPECT_EQ(copy->shipTitle, "Hover");
    EXPECT_EQ(copy->sourceTemplate, tmpl);
    EXPECT_EQ(copy->transform().parent(), &holder->transform());
    // The world position equals the holder's, so the copy sits at the holder's origin.
    const Vector3 p = copy->transform().position();
    EXPECT_NEAR(p.x, 5, 1e-4f);
    EXPECT_NEAR(p.y, 1, 1e-4f);
    EXPECT_NEAR(p.z, 40, 1e-4f);
    EXPECT_NEAR(copy->transform().localScale().x, 1.0f, 1e-6f);
}

TEST_F(ShipSkinTest, InstantiateWithoutAModelFailsSafely) {
    std::vector<std::string> lines;
    int sub = engine::Log::Subscribe([&](engine::LogLevel, const std::string& l) { lines.push_back(l); });
    ShipSkin none;
    EXPECT_EQ(none.Instantiate(nullptr), nullptr);

    ShipSkin wrong;
    wrong.sourceTemplate =
        std::make_shared<engine::ObjectTemplate>("Rock", [] { return GameObject::Create("rock"); });
    EXPECT_EQ(wrong.Instantiate(nullptr), nullptr);
    Step(1);
    EXPECT_EQ(GameObject::Find("Rock"), nullptr);
    // Unsubscribing comes before the ASSERT, which returns on failure: the callback refers to the
    // local list and must not outlive it.
    engine::Log::Unsubscribe(sub);
    // Two failed calls must give two lines in total. The size is asserted first because the next
    // check indexes the second line, which has to name the template at fault.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[1].find("Rock"), std::string::npos);
}

}  // namespace
