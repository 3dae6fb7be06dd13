// Cost of the interface on the CPU: building a full screen's draw list, a score counting up every
// frame, the pointer's raycast, laying out a paragraph of mixed Chinese and English, and the
// reload of the "Game" scene between races (the old scene unloaded, the new one built and started)
// and a frame of the main menu before a race.
//
//   build/bench/wakeflip-bench --benchmark_filter=Ui

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "content/GameScene.h"
#include "core/SaveFiles.h"
#include "core/Var.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/FontLibrary.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextLayout.h"
#include "engine/ui/UiDemo.h"

using namespace engine;

namespace {

// The showcase screen at a phone's full resolution, glyphs already cached.
void BM_UiShowcaseDrawList(benchmark::State& state) {
    Engine::Get().Reset();
    Screen::SetSize(1080, 1920);
    Canvas* canvas = BuildUiDemo();
    UiMesh mesh;
    canvas->BuildDrawList(mesh);
    for (auto _ : state) {
        mesh.Clear();
        canvas->BuildDrawList(mesh);
        benchmark::DoNotOptimize(mesh.vertices.data());
    }
    state.counters["quads"] = static_cast<double>(mesh.quadCount());
    state.counters["batches"] = static_cast<double>(mesh.commands.size());
    Engine::Get().Reset();
}
BENCHMARK(BM_UiShowcaseDrawList)->Unit(benchmark::kMicrosecond);

// A coin counter whose text changes every frame: layout each time, rasterising nothing new.
void BM_UiCountingScore(benchmark::State& state) {
    Engine::Get().Reset();
    Screen::SetSize(1080, 1920);
    Canvas* canvas = Canvas::Create();
    RectTransform& rt = CreateUiObject("Score", canvas->gameObject());
    rt.sizeDelta = {600, 120};
    Text* score = rt.gameObject()->AddComponent<Text>();
    score->fontSize = 72;
    score->outline = true;
    score->text = "<b>0123456789</b>";
    UiMesh mesh;
    canvas->BuildDrawList(mesh);
    const int64_t before = FontLibrary::Get().rasterizedCount();
    int n = 0;
    for (auto _ : state) {
        score->text = "<b>" + std::to_string(n++ * 7) + "</b>";
        mesh.Clear();
        canvas->BuildDrawList(mesh);
        benchmark::DoNotOptimize(mesh.vertices.data());
    }
    state.counters["new_glyphs"] = static_cast<double>(FontLibrary::Get().rasterizedCount() - before);
    Engine::Get().Reset();
}
BENCHMARK(BM_UiCountingScore)->Unit(benchmark::kMicrosecond);

void BM_UiRaycastShowcase(benchmark::State& state) {
    Engine::Get().Reset();
    Screen::SetSize(1080, 1920);
    BuildUiDemo();
    size_t hits = 0;
    for (auto _ : state) {
        auto r = EventSystem::RaycastAll({540, 560});
        hits = r.size();
        benchmark::DoNotOptimize(r.data());
    }
    state.counters["hits"] = static_cast<double>(hits);
    Engine::Get().Reset();
}
BENCHMARK(BM_UiRaycastShowcase)->Unit(benchmark::kMicrosecond);

void BM_UiLayoutParagraph(benchmark::State& state) {
    std::string para;
    for (int i = 0; i < 8; ++i)
        para += "完成 3 次后空翻，收集 <color=#FFD54F><b>500</b></color> 金币 · Collect 500 coins. ";
    TextStyle base{40, Color::white(), false};
    auto runs = ParseRichText(para, base);
    TextLayoutSettings st;
    st.rect = {0, 0, 900, 2000};
    LayoutText(runs, st, FontLibrary::Get());
    for (auto _ : state) {
        auto r = LayoutText(ParseRichText(para, base), st, FontLibrary::Get());
        benchmark::DoNotOptimize(r.glyphs.data());
    }
}
BENCHMARK(BM_UiLayoutParagraph)->Unit(benchmark::kMicrosecond);

// One reload of the "Game" scene as between two races: the old scene goes, the new one is built,
// wakes and runs its first frame (its scene-start hooks). The first load of the launch (sounds,
// sprites, meshes, templates made once) is left out.
void BM_UiGameSceneReload(benchmark::State& state) {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("wakeflip-reload-bench-" + std::to_string(::getpid()));
    DataFolder::SetOverride(dir.string());
    Engine::Get().Reset();
    RenderSystem::Install(std::make_unique<NullRenderBackend>(540, 960, /*recordDraws=*/false));
    content::RegisterScenes();
    Var::tutorialCompleted = true;
    // As the game runs: its saves (one at each scene start) are written off the frame.
    SaveFiles::WriteInBackground(true);
    SceneManager::LoadSceneNow(content::kGameScene);
    for (int i = 0; i < 3; ++i)
        Engine::Get().Frame(1.0f / 60.0f);
    for (auto _ : state) {
        SceneManager::LoadSceneNow(content::kGameScene);
        Engine::Get().Frame(1.0f / 60.0f);
    }
    state.counters["objects"] = static_cast<double>(Engine::Get().objects().size());
    state.counters["components"] = static_cast<double>(Engine::Get().componentCount());
    SaveFiles::WriteInBackground(false);
    RenderSystem::Uninstall();
    Engine::Get().Reset();
    KeyValueStore::CloseShared();
    DataFolder::ResetForTests();
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_UiGameSceneReload)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// One frame of the main menu before a race, with nothing touched: the boats rocking at the start,
// the menu's animations and counters. The headless races spend a few hundred such frames each
// between loading the scene and the start.
void BM_UiMainMenuFrame(benchmark::State& state) {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("wakeflip-menu-bench-" + std::to_string(::getpid()));
    DataFolder::SetOverride(dir.string());
    Engine::Get().Reset();
    RenderSystem::Install(std::make_unique<NullRenderBackend>(540, 960, /*recordDraws=*/false));
    content::RegisterScenes();
    Var::tutorialCompleted = true;
    SceneManager::LoadSceneNow(content::kGameScene);
    // Past the loading screen and the menu's opening animations.
    for (int i = 0; i < 240; ++i)
        Engine::Get().Frame(1.0f / 60.0f);
    int frames = 0;
    for (auto _ : state) {
        Engine::Get().Frame(1.0f / 60.0f);
        // A long run would leave the menu's steady state far behind a real visit; start it again.
        if (++frames % 600 == 0) {
            state.PauseTiming();
            SceneManager::LoadSceneNow(content::kGameScene);
            for (int i = 0; i < 240; ++i)
                Engine::Get().Frame(1.0f / 60.0f);
            state.ResumeTiming();
        }
    }
    RenderSystem::Uninstall();
    Engine::Get().Reset();
    KeyValueStore::CloseShared();
    DataFolder::ResetForTests();
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_UiMainMenuFrame)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

}  // namespace
