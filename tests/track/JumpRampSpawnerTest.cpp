/*
 * Checks that a marker inside a piece is replaced by the ramp its type asks for, with the marker's
 * place, turn, scale and power carried over, and that the marker goes even when no ramp is made.
 * The generator holds the ramp templates, so SetUp fills them in before a marker exists. A marker
 * acts as soon as it is built, but its removal and the new ramp's start take a step more. The main
 * test therefore looks at the ramp on both sides of that step.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Quaternion.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "tests/track/PiecesTestWorld.h"
#include "track/JumpRamp.h"
#include "track/RampSpawner.h"

namespace pieces_test {
namespace {

using engine::GameObject;
using engine::Quaternion;
using engine::Vector3;

// A ramp template: a 4 x 2 x 6 box whose push the test can recognise before the ramp starts.
engine::TemplatePtr RampTemplate(const char* name, float push) {
    // The push is captured by value, because the callback runs after this function has returned.
    return std::make_shared<engine::ObjectTemplate>(name, [push] {
        GameObject* go = GameObject::Create();
        go->AddComponent<engine::MeshFilter>()->sharedMesh = engine::MeshBuilder::Box({4, 2, 6});
        go->AddComponent<engine::MeshRenderer>()->setSharedMaterial(engine::Material::Create("Wakeflip/Lit"));
        go->AddComponent<JumpRamp>()->pushMultiplier = push;
        return go;
    });
}

class RampSpawnerTest : public PiecesTest {
  protected:
    void SetUp() override {
        PiecesTest::SetUp();
        gen = IdleGenerator();
        gen->smallRampPrefab = RampTemplate("Small", 2.0f);
        gen->bigRampPrefab = RampTemplate("Big", 3.0f);
        piece = GameObject::Create("Piece");
        // With the piece at z 100 and the marker at local z 10, the ramp must stand at z 110; a
        // mix-up of local and world positions would show.
        piece->transform().setPosition({0, 0, 100});
    }

    // A marker inside the piece, created (and so acting) at once.
    engine::Ref<GameObject> Marker(RampSpawner::Type type, float power) {
        // Holds the marker back until the function returns, so the spawner already has its type
        // and power when it acts.
        engine::Engine::BuildScope scope;
        GameObject* m = GameObject::Create("Marker", piece);
        m->transform().setLocalPosition({3, 0, 10});
        m->transform().setLocalRotation(Quaternion::Euler(0, 20, 0));
        m->transform().setLocalScale({1.5f, 1, 2});
        auto* s = m->AddComponent<RampSpawner>();
        s->type = type;
        s->power = power;
        return m;
    }

    std::vector<JumpRamp*> Ramps() const { return piece->GetComponentsInChildren<JumpRamp>(true); }

    GenerateTrack* gen = nullptr;
    GameObject* piece = nullptr;
};

TEST_F(RampSpawnerTest, MarkersBecomeTheirRampAtTheirPlaceAndGo) {
    struct Case {
        RampSpawner::Type type;
        const char* ramp;  // null: nothing is made
        float pushBeforeStart;
    };
    // Until it starts, a ramp carries its template's push times the marker's power: 2 * 1.5 = 3
    // for the small one and 3 * 1.5 = 4.5 for the big one.
    const Case cases[] = {{RampSpawner::Type::Small, "Small", 2.0f * 1.5f},
                          {RampSpawner::Type::Big, "Big", 3.0f * 1.5f},
                          {RampSpawner::Type::Long, nullptr, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        // The previous case's ramp is removed, with a step to complete it, so the count of one
        // below belongs to this case alone.
        for (JumpRamp* r : Ramps())
            engine::Object::Destroy(r->gameObject());
        Step(1);
        engine::Ref<GameObject> marker = Marker(c.type, 1.5f);
        const std::vector<JumpRamp*> ramps = Ramps();
        if (!c.ramp) {
            EXPECT_TRUE(ramps.empty());
        } else {
            // Stops the test here if there is no ramp, since the next line reads the first
            // element.
            ASSERT_EQ(ramps.size(), 1u);
            JumpRamp* r = ramps[0];
            EXPECT_EQ(r->gameObject()->name, c.ramp);
            // The ramp hangs from the piece and not from the marker, otherwise it would go when
            // the marker is destroyed.
            EXPECT_EQ(r->transform().parent(), &piece->transform());
            const Vector3 p = r->transform().position();
            EXPECT_NEAR(p.x, 3.0f, 1e-4f);
            EXPECT_NEAR(p.z, 110.0f, 1e-4f);
            EXPECT_NEAR(r->transform().localScale().z, 2.0f, 1e-5f);
            EXPECT_NEAR(r->transform().eulerAngles().y, 20.0f, 1e-3f);
            EXPECT_NEAR(r->pushMultiplier, c.pushBeforeStart, 1e-5f);
        }
        Step(1);
        EXPECT_FALSE(marker);
        if (c.ramp) {
            // Started: the push now comes from the scaled size (height 2 -> 1), the power is gone.
            ASSERT_EQ(Ramps().size(), 1u);
            EXPECT_NEAR(Ramps()[0]->pushMultiplier, 1.0f, 1e-4f);
        }
    }
}

TEST_F(RampSpawnerTest, WithoutARampTemplateTheMarkerStillGoesAndSaysWhy) {
    // Only the small template is taken away, so the log line has to name that size.
    gen->smallRampPrefab = nullptr;
    engine::Ref<GameObject> marker = Marker(RampSpawner::Type::Small, 1.0f);
    Step(1);
    EXPECT_FALSE(marker);
    EXPECT_TRUE(Ramps().empty());
    EXPECT_TRUE(Logged("no small ramp template"));
}

}  // namespace
}  // namespace pieces_test
