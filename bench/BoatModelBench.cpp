// Cost of boat models: building one from its template (what every Pawn::SetSkin and every spawned
// bot pays) and a frame with seven worn models (fans and animators) against the same frame without.
//
//   build/bench/wakeflip-bench --benchmark_filter=BoatModel

#include <benchmark/benchmark.h>

#include "boats/ShipSkin.h"
#include "content/boats/BoatCatalogue.h"
#include "engine/core/Engine.h"

using namespace engine;

namespace {

void BM_BoatModelInstantiate(benchmark::State& state) {
    Engine::Get().Reset();
    auto catalogue = content::BoatCatalogue();
    GameObject* holder = GameObject::Create("holder");
    size_t i = 0;
    for (auto _ : state) {
        ShipSkin* s = catalogue[i++ % catalogue.size()].skin->Instantiate(holder);
        benchmark::DoNotOptimize(s);
        Object::Destroy(s->gameObject());
        Engine::Get().Frame(0.0f);
    }
    Engine::Get().Reset();
}
BENCHMARK(BM_BoatModelInstantiate);

void BM_BoatModelFrame(benchmark::State& state) {
    Engine::Get().Reset();
    const bool withModels = state.range(0) != 0;
    auto catalogue = content::BoatCatalogue();
    for (int b = 0; b < 7; ++b) {
        GameObject* boat = GameObject::Create("boat");
        if (withModels) catalogue[static_cast<size_t>(b) * 2 % catalogue.size()].skin->Instantiate(boat);
    }
    Engine::Get().Frame(0.02f);
    for (auto _ : state)
        Engine::Get().Frame(0.02f);
    Engine::Get().Reset();
}
BENCHMARK(BM_BoatModelFrame)->Arg(0)->Arg(1);

}  // namespace
