#pragma once
// An engine with a GL backend drawing into a small offscreen framebuffer, and helpers to build a
// scene and read pixels back.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/render/Camera.h"
#include "engine/render/GlRenderBackend.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Shader.h"
#include "engine/render/Window.h"
#include "tests/support/EngineFixture.h"

namespace render_test {

using namespace engine;

class GlTest : public testing_support::EngineTest {
  protected:
    static constexpr int kW = 64, kH = 96;

    void SetUp() override {
        EngineTest::SetUp();
        RenderSettings::Reset();
        Shader::ClearGlobals();
        WindowOptions o;
        o.width = 64;
        o.height = 64;
        o.hidden = true;
        o.vsync = false;
        window = Window::Create(o);
        ASSERT_TRUE(window) << "no GL context (SDL_VIDEODRIVER=offscreen is set by ctest)";
        auto b = std::make_unique<GlRenderBackend>(*window, kW, kH);
        gl = b.get();
        ASSERT_TRUE(gl->ok());
        RenderSystem::Install(std::move(b));
    }
    void TearDown() override {
        EngineTest::TearDown();
        RenderSystem::Uninstall();
        window.reset();
    }

    static Camera* MakeCamera(const Vector3& pos, const Color& clear, float depth = 0.0f) {
        auto* go = GameObject::Create("camera");
        go->transform().setPosition(pos);
        auto* cam = go->AddComponent<Camera>();
        cam->backgroundColor = clear;
        cam->depth = depth;
        return cam;
    }
    static MeshRenderer* MakeBox(const Vector3& pos, std::shared_ptr<Material> mat, float size = 1.0f,
                                 int layer = 0) {
        auto* go = GameObject::Create("box");
        go->layer = layer;
        go->transform().setPosition(pos);
        go->AddComponent<MeshFilter>()->sharedMesh = MeshBuilder::Box({size, size, size});
        auto* r = go->AddComponent<MeshRenderer>();
        r->setSharedMaterial(std::move(mat));
        return r;
    }
    // The last frame's pixels, RGBA rows from the bottom.
    std::vector<uint8_t> Pixels() {
        std::vector<uint8_t> px;
        int w = 0, h = 0;
        EXPECT_TRUE(gl->ReadPixels(px, w, h));
        return px;
    }
    // One more frame, and its pixels.
    std::vector<uint8_t> StepAndRead() {
        Step();
        return Pixels();
    }
    // Pixel (x, y) from the bottom left of the last frame.
    Color Pixel(int x, int y) {
        std::vector<uint8_t> px;
        int w = 0, h = 0;
        EXPECT_TRUE(gl->ReadPixels(px, w, h));
        if (x < 0 || y < 0 || x >= w || y >= h) return Color::clear();
        const uint8_t* p = &px[(static_cast<size_t>(y) * w + x) * 4];
        return Color::FromBytes(p[0], p[1], p[2], p[3]);
    }
    Color Center() { return Pixel(kW / 2, kH / 2); }

    std::unique_ptr<Window> window;
    GlRenderBackend* gl = nullptr;
};

// Colours match to within about 2/255 per channel (rounding in the blend and the framebuffer).
inline ::testing::AssertionResult Near(const Color& got, const Color& want, float tol = 0.012f) {
    if (std::fabs(got.r - want.r) <= tol && std::fabs(got.g - want.g) <= tol &&
        std::fabs(got.b - want.b) <= tol)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got " << got << ", want " << want;
}

}  // namespace render_test
