// A null backend that wants no draws (what a headless run installs): the cameras' hooks still run,
// while draws, batches and particles, which only feed the picture, are left out. The game must
// play the same either way, so what gameplay may read (a one-shot effect ending) keeps its timing.

#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/StaticBatching.h"
#include "tests/support/EngineFixture.h"

using namespace engine;

namespace {

struct PreCullCounter : Component {
    int calls = 0;
    void OnPreCull() override { ++calls; }
};

class HeadlessDraws : public testing_support::EngineTest {
  protected:
    void TearDown() override {
        EngineTest::TearDown();
        RenderSystem::Uninstall();
    }
    static void Install(bool recordDraws) {
        RenderSystem::Install(std::make_unique<NullRenderBackend>(400, 800, recordDraws));
    }
    // A camera looking down +z at a root with `parts` static boxes in view.
    static GameObject* Scene(int parts, PreCullCounter** counter) {
        auto* cam = GameObject::Create("cam");
        cam->transform().setPosition({0, 0, -10});
        cam->AddComponent<Camera>();
        *counter = cam->AddComponent<PreCullCounter>();
        auto* root = GameObject::Create("piece");
        auto mat = Material::Create("Wakeflip/Lit", Color::red());
        for (int i = 0; i < parts; ++i) {
            auto* part = GameObject::Create("part", root);
            part->isStatic = true;
            part->transform().setLocalPosition({static_cast<float>(i) - 1.0f, 0, 0});
            part->AddComponent<MeshFilter>()->sharedMesh = MeshBuilder::Box({1, 1, 1});
            part->AddComponent<MeshRenderer>()->setSharedMaterial(mat);
        }
        return root;
    }
};

TEST_F(HeadlessDraws, NoDrawsNoBatchesButTheCamerasHooksRun) {
    struct Case {
        bool record;
        int drawsBefore, merged, drawsAfter;
    } cases[] = {{true, 3, 3, 1}, {false, 0, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.record ? "recording" : "headless");
        Engine::Get().Reset();
        Install(c.record);
        EXPECT_EQ(RenderSystem::drawsWanted(), c.record);
        PreCullCounter* counter = nullptr;
        GameObject* root = Scene(3, &counter);
        Step();
        RenderSystem* rs = RenderSystem::instance();
        ASSERT_EQ(rs->lastPasses().size(), 1u);
        EXPECT_EQ(rs->lastStats().drawCalls, c.drawsBefore);
        EXPECT_EQ(counter->calls, 1);
        EXPECT_EQ(StaticBatching::Combine(root), c.merged);
        Step();
        EXPECT_EQ(rs->lastStats().drawCalls, c.drawsAfter);
        EXPECT_EQ(counter->calls, 2);
        // Left alone, the parts still draw in a window later on.
        int enabled = 0;
        for (MeshRenderer* r : root->GetComponentsInChildren<MeshRenderer>())
            enabled += r->enabled();
        EXPECT_EQ(enabled, c.record ? 1 : 3);  // recording: only the batch's own renderer
    }
    // Without a render system at all (most tests), batching works as it always did.
    Engine::Get().Reset();
    RenderSystem::Uninstall();
    EXPECT_TRUE(RenderSystem::drawsWanted());
    PreCullCounter* counter = nullptr;
    EXPECT_EQ(StaticBatching::Combine(Scene(2, &counter)), 2);
}

TEST_F(HeadlessDraws, UnseenParticlesAreNotMadeButTheirClockRuns) {
    Install(false);
    auto make = [](bool loop) {
        auto* go = GameObject::Create("fx");
        Engine::BuildScope scope;
        auto* ps = go->AddComponent<ParticleSystem>();
        ps->loop = loop;
        ps->duration = 1.0f;
        ps->rateOverTime = 50.0f;
        ps->bursts = {{0.0f, 10}};
        ps->startLifetime = 0.5f;
        return ps;
    };
    ParticleSystem* looping = make(true);
    ParticleSystem* oneShot = make(false);
    // Emitted by hand they still exist, and age away on time.
    oneShot->Emit(4);
    EXPECT_EQ(oneShot->particleCount(), 4);
    Step(24);  // 0.4 s
    EXPECT_EQ(looping->particleCount(), 0);
    EXPECT_TRUE(oneShot->isPlaying());
    EXPECT_EQ(oneShot->particleCount(), 4);
    Step(42);  // 1.1 s in all: the one shot's cycle is over, as it would be on screen
    EXPECT_FALSE(oneShot->isPlaying());
    EXPECT_EQ(oneShot->particleCount(), 0);
    EXPECT_TRUE(looping->isPlaying());
    EXPECT_NEAR(looping->time(), 0.1f, 1e-3f);
    EXPECT_EQ(looping->particleCount(), 0);
}

}  // namespace
