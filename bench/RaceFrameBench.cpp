// Cost of one windowed race frame of the real game at 1080x1920 on this machine's Mesa (llvmpipe),
// the autopilot racing: the level-0 track of the "Game" scene drawn into an offscreen framebuffer.
// Reports the frames a second and, for the last frame, its draws, triangles and vertices.
//
//   SDL_VIDEODRIVER=offscreen build/bench/wakeflip-bench --benchmark_filter=RaceFrame
//   LP_NUM_THREADS=1 SDL_VIDEODRIVER=offscreen build/bench/wakeflip-bench --benchmark_filter=RaceFrame
//
// llvmpipe draws with one thread per CPU unless LP_NUM_THREADS says otherwise.

#include <benchmark/benchmark.h>

#include "bench/BenchGl.h"

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "content/GameScene.h"
#include "content/autoplay/Autopilot.h"
#include "content/autoplay/RaceRunner.h"
#include "core/Var.h"
#include "engine/core/Engine.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/DataFolder.h"
#include "engine/render/GlRenderBackend.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Window.h"

namespace {

void BM_RaceFrameGpu(benchmark::State& state) {
    using namespace engine;
    Engine::Get().Reset();
    bench::BenchGl context = bench::InstallBenchGl(state);
    if (!context) return;
    GlRenderBackend* gl = context.gl;
    InputSystem::Install(std::make_unique<content::Autopilot>());
    content::RegisterScenes();
    // The scene loads the saved progress: in the player's own folder the level raced (and so the
    // frame's draws) would depend on whatever earlier runs saved there. A fresh folder each run, the
    // tutorial done, races the same level every time.
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("wakeflip-raceframe-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    DataFolder::SetOverride(dir.string());
    Var::LoadData();
    Var::tutorialCompleted = true;
    Var::SaveData();
    content::RaceRunner::Settings s;
    s.sceneName = content::kGameScene;
    content::RaceRunner runner(s);
    // Into the race: through the menus (the first launch runs its loading screen), then five
    // seconds past the start, with the boats spread out on the water.
    auto intoRace = [&](uint64_t seed) {
        runner.BeginRace(0, seed);
        for (int i = 0; i < 3600 && !runner.started(); ++i) {
            Engine::Get().Frame(1.0f / 60.0f);
            if (runner.AfterFrame()) return;
        }
        for (int i = 0; i < 300; ++i) {
            Engine::Get().Frame(1.0f / 60.0f);
            if (runner.AfterFrame()) return;
        }
        gl->Finish();
    };
    uint64_t seed = 1;
    intoRace(seed);
    int64_t draws = 0, triangles = 0, vertices = 0, frames = 0;
    for (auto _ : state) {
        Engine::Get().Frame(1.0f / 60.0f);
        gl->Finish();
        const FrameStats& f = RenderSystem::instance()->lastStats();
        draws += f.drawCalls, triangles += f.triangles, vertices += f.vertices, ++frames;
        if (runner.AfterFrame()) {
            state.PauseTiming();
            intoRace(++seed);
            state.ResumeTiming();
        }
    }
    // Means over the frames measured.
    const double n = frames > 0 ? static_cast<double>(frames) : 1.0;
    state.counters["draws"] = static_cast<double>(draws) / n;
    state.counters["triangles"] = static_cast<double>(triangles) / n;
    state.counters["vertices"] = static_cast<double>(vertices) / n;
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    InputSystem::Uninstall();
    Engine::Get().Reset();
    RenderSystem::Uninstall();
    DataFolder::ResetForTests();
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_RaceFrameGpu)->Iterations(600)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
