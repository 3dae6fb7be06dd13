#pragma once
// A hidden GL context with the GL backend installed, drawing frames of a phone's size, for the
// benchmarks that measure real drawing. Without a context the benchmark is skipped with a reason.

#include <benchmark/benchmark.h>

#include <memory>

#include "engine/render/GlRenderBackend.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Window.h"

namespace bench {

struct BenchGl {
    std::unique_ptr<engine::Window> window;
    engine::GlRenderBackend* gl = nullptr;  // owned by the render system
    explicit operator bool() const { return gl != nullptr; }
};

inline BenchGl InstallBenchGl(benchmark::State& state, int width = 1080, int height = 1920) {
    BenchGl out;
    engine::WindowOptions o;
    o.hidden = true;
    o.vsync = false;
    o.width = o.height = 64;
    out.window = engine::Window::Create(o);
    if (!out.window) {
        state.SkipWithError("no GL context (set SDL_VIDEODRIVER=offscreen)");
        return out;
    }
    auto owned = std::make_unique<engine::GlRenderBackend>(*out.window, width, height);
    out.gl = owned.get();
    engine::RenderSystem::Install(std::move(owned));
    return out;
}

}  // namespace bench
