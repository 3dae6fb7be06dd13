// A level's look: set at once, or tweened over 1.2 s with a quadratic ease-out; and the world bend.

#include <gtest/gtest.h>

#include <string>

#include "core/The.h"
#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Shader.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tween.h"
#include "tests/support/EngineFixture.h"
#include "track/Background.h"
#include "track/CurvedWorld.h"

using engine::Color;
using engine::GameObject;

namespace {

// Compares the four channels separately, so a failure names the colour and shows which channel is
// off.
void ExpectColor(const Color& a, const Color& b, float tol, const std::string& what) {
    EXPECT_NEAR(a.r, b.r, tol) << what;
    EXPECT_NEAR(a.g, b.g, tol) << what;
    EXPECT_NEAR(a.b, b.b, tol) << what;
    EXPECT_NEAR(a.a, b.a, tol) << what;
}

// Every colour the look touches, in the order of LevelLook's fields.
struct Seen {
    // Fog has no field of its own in LevelLook; Expect compares it with the sky's bottom colour.
    Color skyTop, skyBottom, fog, water, foam, shoreFoam;
};

class BackgroundTest : public testing_support::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Shader globals and render settings are global state, so they are cleared before and
        // after each test to keep one look from leaking into the next.
        engine::Shader::ClearGlobals();
        engine::RenderSettings::Reset();
        // Holds back waking until the end of SetUp, when the camera and sky sprite are already
        // assigned to the background.
        engine::Engine::BuildScope scope;
        GameObject* go = GameObject::Create("Background");
        cam = go->AddComponent<engine::Camera>();
        GameObject* skyGo = GameObject::Create("Sky", go);
        sky = skyGo->AddComponent<engine::SpriteRenderer>();
        background = go->AddComponent<Background>();
        background->cam = cam;
        background->skyGradient = sky;
    }
    void TearDown() override {
        engine::Shader::ClearGlobals();
        engine::RenderSettings::Reset();
        EngineTest::TearDown();
    }
    // Gathers the look from where it is applied: the sky sprite, the camera's clear colour, the
    // fog setting and three shader globals. It needs both cam and sky to be alive.
    Seen Now() const {
        return {sky->color,
                cam->backgroundColor,
                engine::RenderSettings::fogColor,
                engine::Shader::GetGlobalColor("_WaterColor"),
                engine::Shader::GetGlobalColor("_FoamColor"),
                engine::Shader::GetGlobalColor("_ShoreFoamColor")};
    }
    static void Expect(const Seen& s, const LevelLook& l, float tol, const std::string& what) {
        ExpectColor(s.skyTop, l.skyTop, tol, what + " sky top");
        ExpectColor(s.skyBottom, l.skyBottom, tol, what + " sky bottom");
        ExpectColor(s.fog, l.skyBottom, tol, what + " fog");
        ExpectColor(s.water, l.water, tol, what + " water");
        ExpectColor(s.foam, l.foam, tol, what + " foam");
        ExpectColor(s.shoreFoam, l.shoreFoam, tol, what + " shore foam");
    }
    // The look expected at an eased fraction t, where 0 gives a and 1 gives b. The fields are
    // filled by position, so the order has to follow LevelLook.
    static LevelLook Mix(const LevelLook& a, const LevelLook& b, float t) {
        return {Color::Lerp(a.skyTop, b.skyTop, t), Color::Lerp(a.skyBottom, b.skyBottom, t),
                Color::Lerp(a.water, b.water, t), Color::Lerp(a.foam, b.foam, t),
                Color::Lerp(a.shoreFoam, b.shoreFoam, t)};
    }

    engine::Camera* cam = nullptr;
    engine::SpriteRenderer* sky = nullptr;
    Background* background = nullptr;
    // The five colours differ from one another within each look, and each differs between dusk and
    // lagoon, so a colour sent to the wrong place or left unchanged shows up.
    const LevelLook dusk{{0.9f, 0.4f, 0.2f, 1},
                         {1, 0.8f, 0.6f, 1},
                         {0.1f, 0.3f, 0.5f, 1},
                         {1, 0.9f, 0.8f, 1},
                         {0.95f, 0.95f, 0.9f, 1}};
    const LevelLook lagoon{
        {0.1f, 0.5f, 1, 1}, {0.7f, 0.9f, 1, 1}, {0, 0.7f, 0.8f, 1}, {0.8f, 1, 1, 1}, {1, 1, 1, 1}};
};

TEST_F(BackgroundTest, RegistersAndSetsTheWholeLookAtOnce) {
    // SetLook has not run yet, so this shows that waking alone registers the background.
    EXPECT_EQ(The::background.get(), background);
    background->SetLook(dusk);
    Expect(Now(), dusk, 1e-6f, "set");
}

TEST_F(BackgroundTest, TweensEveryColourWithAQuadraticEaseOut) {
    background->SetLook(dusk);
    background->TweenToLook(lagoon);
    Step(12, 0.05f);  // half of 1.2 s: an ease-out is three quarters there
    // At 0.6 s of 1.2 the eased fraction is 1 - 0.5 * 0.5 = 0.75, so the sky top's red goes from
    // 0.9 to 0.3. One frame less would give about 0.335, which the tolerance of 0.02 rejects.
    Expect(Now(), Mix(dusk, lagoon, 0.75f), 0.02f, "half-way");
    // Brings the total to 26 steps, or 1.3 s, just past the end, so the target must be reached and
    // no tween left running.
    Step(14, 0.05f);
    Expect(Now(), lagoon, 1e-4f, "done");
    EXPECT_EQ(engine::Tween::RunningCount(), 0);
}

TEST_F(BackgroundTest, ANewChangeReplacesOneStillRunning) {
    background->SetLook(dusk);
    background->TweenToLook(lagoon);
    Step(6, 0.05f);
    background->TweenToLook(dusk);
    // One tween for each of the six colours in Seen. Twelve would mean the first change was still
    // running and fighting over the same values.
    EXPECT_EQ(engine::Tween::RunningCount(), 6);
    // 1.5 s is longer than either tween, so a leftover from the first change would have had time
    // to pull the look towards lagoon.
    Step(30, 0.05f);
    Expect(Now(), dusk, 1e-4f, "the later change wins");
}

TEST_F(BackgroundTest, WithoutCameraOrSpriteTheRestStillChanges) {
    background->cam = nullptr;
    background->skyGradient = nullptr;
    // A known colour found in neither look, so the exact comparison below proves that the camera
    // was left alone once the background lost its reference to it.
    cam->backgroundColor = Color::black();
    background->TweenToLook(lagoon);
    Step(30, 0.05f);
    ExpectColor(cam->backgroundColor, Color::black(), 0, "untouched camera");
    ExpectColor(engine::RenderSettings::fogColor, lagoon.skyBottom, 1e-4f, "fog");
    ExpectColor(engine::Shader::GetGlobalColor("_WaterColor"), lagoon.water, 1e-4f, "water");
}

TEST_F(BackgroundTest, WorldBendIsSetWhileItLivesAndFlatAfter) {
    // The second value differs from the component's default of 0.0003, so a bend that ignored the
    // field would fail.
    for (float curvature : {0.0003f, 0.001f}) {
        GameObject* go = nullptr;
        {
            engine::Engine::BuildScope scope;  // wakes after the field is set, as built
            go = GameObject::Create("World");
            go->AddComponent<CurvedWorld>()->curvature = curvature;
        }
        // Checked without a step: waking at the end of the scope already sets the bend.
        EXPECT_FLOAT_EQ(engine::Shader::GetGlobalFloat("_WorldCurvature"), curvature);
        engine::Object::Destroy(go);
        // Destruction takes effect during the step, and that is when the bend goes back to flat.
        Step(1);
        EXPECT_FLOAT_EQ(engine::Shader::GetGlobalFloat("_WorldCurvature"), 0.0f);
    }
    // With no build scope the component wakes as it is added, so the default curvature is in place
    // on the next line.
    GameObject::Create("Default")->AddComponent<CurvedWorld>();
    EXPECT_FLOAT_EQ(engine::Shader::GetGlobalFloat("_WorldCurvature"), 0.0003f);
}

}  // namespace
