#pragma once
// A clean engine drawing through the real GL renderer into an offscreen frame of W x H pixels, with
// helpers to grab a frame and to count how much of it changed around a screen point. Content tests
// use it to check that what they build shows up where it stands.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "engine/core/Time.h"
#include "engine/core/Vector3.h"
#include "engine/render/GlRenderBackend.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "engine/render/Shader.h"
#include "engine/render/Window.h"
#include "tests/support/EngineFixture.h"

namespace testing_support {

template <int W, int H>
class GalleryTest : public EngineTest {
  protected:
    static constexpr int kW = W, kH = H;

    void SetUp() override {
        EngineTest::SetUp();
        engine::Time::setFixedDeltaTime(0.02f);
        engine::RenderSettings::Reset();
        engine::Shader::ClearGlobals();
        engine::WindowOptions o;
        o.width = 64;
        o.height = 64;
        o.hidden = true;
        o.vsync = false;
        window = engine::Window::Create(o);
        ASSERT_TRUE(window) << "no GL context";
        auto b = std::make_unique<engine::GlRenderBackend>(*window, kW, kH);
        gl = b.get();
        ASSERT_TRUE(gl->ok());
        engine::RenderSystem::Install(std::move(b));
        engine::Screen::SetSize(kW, kH);
    }
    void TearDown() override {
        EngineTest::TearDown();
        engine::RenderSystem::Uninstall();
        window.reset();
    }
    // Steps one frame and reads back what it drew, RGBA, bottom row first.
    std::vector<uint8_t> Frame() {
        Step(1, 0.02f);
        std::vector<uint8_t> px;
        int w = 0, h = 0;
        EXPECT_TRUE(gl->ReadPixels(px, w, h));
        EXPECT_EQ(w, kW);
        return px;
    }
    // Pixels of the square of half size `half` around a screen point that differ clearly between
    // two frames.
    static int Changed(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b, engine::Vector3 screen,
                       int half) {
        int n = 0;
        for (int y = static_cast<int>(screen.y) - half; y <= static_cast<int>(screen.y) + half; ++y)
            for (int x = static_cast<int>(screen.x) - half; x <= static_cast<int>(screen.x) + half; ++x) {
                if (x < 0 || y < 0 || x >= kW || y >= kH) continue;
                const size_t i = (static_cast<size_t>(y) * kW + static_cast<size_t>(x)) * 4;
                int d = 0;
                for (int k = 0; k < 3; ++k)
                    d += std::abs(static_cast<int>(a[i + k]) - static_cast<int>(b[i + k]));
                if (d > 24) ++n;
            }
        return n;
    }

    std::unique_ptr<engine::Window> window;
    engine::GlRenderBackend* gl = nullptr;
};

}  // namespace testing_support
