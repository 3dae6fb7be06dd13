// The interface's share of a race frame at a phone's full resolution: the real "Game" scene
// racing (the throttle held from the main menu, as a player starts it), drawn into a 1080 x 1920
// frame with its in-run display shown (arg 1) or the interface canvas switched off (arg 0); and
// the interface's own CPU work, the draw list of its canvas, and the test of the pointer against
// the interface that a held throttle asks on every physics step, over open water (arg 0 walks the
// whole interface, arg 1 looks first at the graphics switched on that take the pointer).
//
//   SDL_VIDEODRIVER=offscreen build/bench/wakeflip-bench --benchmark_filter=Interface

#include <benchmark/benchmark.h>

#include "bench/BenchGl.h"

#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>

#include "content/GameScene.h"
#include "core/GameLogic.h"
#include "core/The.h"
#include "core/Var.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/input/Input.h"
#include "engine/input/InputEvent.h"
#include "engine/platform/DataFolder.h"
#include "engine/render/GlRenderBackend.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "engine/render/Window.h"
#include "engine/ui/EventSystem.h"
#include "ui/GuiControl.h"

using namespace engine;

namespace {

// A scratch data folder of the bench's own, so a run never touches a player's saves.
class ScratchData {
  public:
    ScratchData() {
        std::string pattern = (std::filesystem::temp_directory_path() / "wakeflip-bench-XXXXXX").string();
        if (mkdtemp(pattern.data())) path_ = pattern;
        DataFolder::SetOverride(path_);
    }
    ~ScratchData() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }

  private:
    std::string path_;
};

void HoldThrottle(bool down) {
    InputEvent e;
    e.type = down ? InputEvent::Type::KeyDown : InputEvent::Type::KeyUp;
    e.key = KeyCode::UpArrow;
    Input::Apply(e);
}

// Loads the game at 1080x1920 past the practice race and a second into a race; false (the
// benchmark skipped with the reason) when the race did not start.
bool StartRace(benchmark::State& state) {
    Screen::SetSize(1080, 1920);
    content::RegisterScenes();
    Var::tutorialCompleted = true;
    Var::firstRunInSession = false;
    Var::SaveData();
    if (SceneManager::LoadSceneNow(content::kGameScene)) {
        HoldThrottle(true);
        for (int i = 0; i < 60; ++i)
            Engine::Get().Frame(1.0f / 60.0f);
        if (The::gameLogic && The::gameLogic->gameState == GameState::Gameplay) return true;
    }
    state.SkipWithError("the race did not start");
    return false;
}

void BM_InterfaceRaceFrameGpu(benchmark::State& state) {
    ScratchData data;
    Engine::Get().Reset();
    bench::BenchGl context = bench::InstallBenchGl(state);
    if (!context) return;
    GlRenderBackend* gl = context.gl;
    if (!StartRace(state)) return;
    GuiControl* gui = The::guiControl.get();
    if (gui) gui->gameObject()->SetActive(state.range(0) != 0);
    gl->Finish();
    for (auto _ : state) {
        Engine::Get().Frame(1.0f / 60.0f);
        gl->Finish();
    }
    state.counters["draws"] = RenderSystem::instance()->lastStats().drawCalls;
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    HoldThrottle(false);
    Engine::Get().Reset();
    RenderSystem::Uninstall();
}
BENCHMARK(BM_InterfaceRaceFrameGpu)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

void BM_InterfaceRaceDrawList(benchmark::State& state) {
    ScratchData data;
    Engine::Get().Reset();
    if (!StartRace(state)) return;
    Canvas* canvas = The::guiControl ? The::guiControl->mainCanvas.get() : nullptr;
    if (!canvas) {
        state.SkipWithError("no interface canvas");
        return;
    }
    UiMesh mesh;
    for (auto _ : state) {
        mesh.Clear();
        canvas->BuildDrawList(mesh);
        benchmark::DoNotOptimize(mesh.vertices.data());
    }
    state.counters["quads"] = static_cast<double>(mesh.quadCount());
    state.counters["batches"] = static_cast<double>(mesh.commands.size());
    HoldThrottle(false);
    Engine::Get().Reset();
}
BENCHMARK(BM_InterfaceRaceDrawList)->Unit(benchmark::kMicrosecond);

void BM_InterfacePointerTest(benchmark::State& state) {
    ScratchData data;
    Engine::Get().Reset();
    if (!StartRace(state)) return;
    const Vector2 at{540, 960};  // open water in the middle of the screen
    const bool walk = state.range(0) == 0;
    const bool blocked = !EventSystem::RaycastAll(at).empty();
    if (EventSystem::AnyRaycastTargetUnder(at) != blocked) state.SkipWithError("the two answers differ");
    for (auto _ : state) {
        bool b = walk ? !EventSystem::RaycastAll(at).empty() : EventSystem::AnyRaycastTargetUnder(at);
        benchmark::DoNotOptimize(b);
    }
    state.counters["blocked"] = blocked ? 1 : 0;
    HoldThrottle(false);
    Engine::Get().Reset();
}
BENCHMARK(BM_InterfacePointerTest)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
