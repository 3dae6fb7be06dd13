// The frame cost of the boat collection at 1080 x 1920: the carousel of the thirteen catalogue
// boats, each card with a live boat preview, drawn into the frame. Arg 0: the screen's objects
// without the collection open (the baseline); 1: open and resting; 2: open and coasting (cards
// entering and leaving the screen). Only cards on screen draw their boat: texturePasses tells how
// many previews a frame drew.

#include <benchmark/benchmark.h>

#include "bench/BenchGl.h"

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

#include "content/boats/BoatCatalogue.h"
#include "content/economy/ShopLayout.h"
#include "core/GameLogic.h"
#include "core/Var.h"
#include "economy/InfiniScrollRect.h"
#include "economy/ShopMenu.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/render/Camera.h"
#include "engine/render/GlRenderBackend.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "engine/render/Window.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "ui/UiStyle.h"

using namespace engine;

namespace {

void BM_CollectionFrameGpu(benchmark::State& state) {
    Engine::Get().Reset();
    const auto folder = std::filesystem::temp_directory_path() / ("wakeflip-bench-collection-" + std::to_string(::getpid()));
    DataFolder::SetOverride(folder.string());
    bench::BenchGl context = bench::InstallBenchGl(state);
    if (!context) return;
    GlRenderBackend* gl = context.gl;
    Screen::SetSize(1080, 1920);

    auto* logic = GameObject::Create("Game Logic")->AddComponent<GameLogic>();
    logic->shipSkins = content::BoatCatalogue();
    Var::boughtShips = {"Jetski4"};
    Var::secondCurrency = 0;
    GameObject::Create("Sky")->AddComponent<Camera>();
    Canvas* canvas = Canvas::Create("Interface", 10);
    RectTransform& rt = CreateUiObject("Shop", canvas->gameObject());
    rt.SetAnchors({0, 0}, {1, 1});
    rt.sizeDelta = {};
    rt.gameObject()->AddComponent<CanvasGroup>();
    ShopMenu* shop = rt.gameObject()->AddComponent<ShopMenu>();
    content::BuildShopLayout(*shop, ::ui::Theme());
    if (state.range(0) > 0) {
        shop->Open(false, true);
        shop->canvasGroup()->alpha = 1;
    } else {
        shop->gameObject()->SetActive(false);
    }
    for (int i = 0; i < 5; ++i) Engine::Get().Frame(1.0f / 60.0f);
    gl->Finish();
    for (auto _ : state) {
        if (state.range(0) == 2 && shop->scrollRect->resting) shop->scrollRect->SpinList(-2500);
        Engine::Get().Frame(1.0f / 60.0f);
        gl->Finish();
    }
    state.counters["texturePasses"] = RenderSystem::instance()->lastStats().texturePasses;
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    Engine::Get().Reset();
    RenderSystem::Uninstall();
    KeyValueStore::CloseShared();
    DataFolder::ResetForTests();
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}
BENCHMARK(BM_CollectionFrameGpu)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
