// Cost of one engine frame with many idle components and with many running tweens.
//
//   build/bench/wakeflip-bench --benchmark_filter=Frame

#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/Engine.h"
#include "engine/tween/Tween.h"

using namespace engine;

namespace {

// Overrides the per-frame hooks but does no work: the loop's own overhead.
struct Idle : Component {
    void Update() override { benchmark::DoNotOptimize(this); }
    void FixedUpdate() override { benchmark::DoNotOptimize(this); }
};

// No overrides at all: the engine should skip these after their first call.
struct Passive : Component {};

void BM_FrameIdleComponents(benchmark::State& state) {
    Engine::Get().Reset();
    const int n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i) {
        auto* go = GameObject::Create("idle");
        if (state.range(1))
            go->AddComponent<Idle>();
        else
            go->AddComponent<Passive>();
    }
    Engine::Get().Frame(0.02f);
    for (auto _ : state)
        Engine::Get().Frame(0.02f);  // one fixed step per frame
    state.counters["components"] = n;
    Engine::Get().Reset();
}
BENCHMARK(BM_FrameIdleComponents)->Args({10000, 1})->Args({10000, 0})->Unit(benchmark::kMicrosecond);

// A race's shape: most components that update sit on switched-off objects (closed screens, hidden
// effects) and only one in range(1) is live; every 30th frame a live object hands over to a
// sleeping one or takes back, as screens and effects do.
void BM_FrameMostlyInactive(benchmark::State& state) {
    Engine::Get().Reset();
    const int n = static_cast<int>(state.range(0)), every = static_cast<int>(state.range(1));
    std::vector<GameObject*> objects;
    for (int i = 0; i < n; ++i) {
        auto* go = GameObject::Create("screen part");
        go->AddComponent<Idle>();
        objects.push_back(go);
    }
    Engine::Get().Frame(0.02f);
    for (int i = 0; i < n; ++i)
        if (i % every) objects[static_cast<size_t>(i)]->SetActive(false);
    Engine::Get().Frame(0.02f);
    size_t frame = 0;
    const size_t live = static_cast<size_t>(n / every);
    for (auto _ : state) {
        if (++frame % 30 == 0) {
            const size_t handover = frame / 30;
            const size_t j = (handover / 2 * 7 % live) * static_cast<size_t>(every);
            const bool back = handover % 2 == 0;
            objects[j]->SetActive(back);
            objects[j + 1]->SetActive(!back);
        }
        Engine::Get().Frame(0.02f);
    }
    state.counters["components"] = n;
    Engine::Get().Reset();
}
BENCHMARK(BM_FrameMostlyInactive)->Args({5000, 10})->Unit(benchmark::kMicrosecond);

void BM_FrameRunningTweens(benchmark::State& state) {
    Engine::Get().Reset();
    Tween::Init(1500);
    const int n = static_cast<int>(state.range(0));
    std::vector<GameObject*> owners;
    for (int i = 0; i < 100; ++i)
        owners.push_back(GameObject::Create("owner"));
    float sink = 0;
    auto fill = [&] {
        while (Tween::RunningCount() < n) {
            GameObject* o = owners[Tween::RunningCount() % owners.size()];
            if (Tween::RunningCount() % 2)
                Tween::Value(o, 0.0f, 1.0f, 1e6f, [&sink](float v) { sink += v; }).SetEase(Ease::OutQuad);
            else
                Tween::Scale(o, Vector3::one(), 1e6f).SetEase(Ease::OutBack);
        }
    };
    fill();
    for (auto _ : state) {
        Engine::Get().Frame(1.0f / 60.0f);
        benchmark::DoNotOptimize(sink);
    }
    state.counters["tweens"] = Tween::RunningCount();
    Tween::CancelAll();
    Engine::Get().Reset();
}
BENCHMARK(BM_FrameRunningTweens)->Arg(1500)->Unit(benchmark::kMicrosecond);

}  // namespace
