// Main-thread cost of the background services: what a frame pays to record an analytics event, to
// hand work across threads, and to check one host message.
//
//   build/bench/wakeflip-bench --benchmark_filter='Analytics|MainThread|HostMessage'

#include <benchmark/benchmark.h>

#include <unistd.h>
#include <filesystem>

#include "ads/AdsManagerInfo.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/Analytics.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/MainThreadQueue.h"

using namespace engine;

namespace {

void BM_AnalyticsRecordEvent(benchmark::State& state) {
    auto dir = std::filesystem::temp_directory_path() / ("wakeflip-bench-" + std::to_string(::getpid()));
    // The override is set before Start and lifted only after Stop, so the service runs wholly
    // against the throwaway folder, which is deleted last.
    DataFolder::SetOverride(dir.string());
    Analytics::Start();
    int level = 0;
    // The counter goes up before each event, so the events carry 1, 2, 3 and so on rather than one
    // repeated value.
    for (auto _ : state)
        Analytics::CustomEvent("mission_completed", {{"Set number", ++level}, {"Mission number", "1"}});
    // Flush and Stop stay outside the loop, so the time per event leaves them out.
    Analytics::Flush(30.0f);
    Analytics::Stop();
    DataFolder::ResetForTests();
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_AnalyticsRecordEvent)->Unit(benchmark::kMicrosecond);

// One iteration posts 100 tasks and drains them on this same thread, so the reported time is for a
// batch of 100, while the item rate counts single tasks. The tasks hold a reference to the local
// counter, so they must be drained before the function returns.
void BM_MainThreadPostAndDrain(benchmark::State& state) {
    MainThreadQueue& q = MainThreadQueue::Get();
    int ran = 0;
    for (auto _ : state) {
        for (int i = 0; i < 100; ++i)
            q.Post([&ran] { ++ran; });
        q.Drain();
    }
    benchmark::DoNotOptimize(ran);
    state.SetItemsProcessed(state.iterations() * 100);
}
BENCHMARK(BM_MainThreadPostAndDrain)->Unit(benchmark::kMicrosecond);

void BM_HostMessage(benchmark::State& state) {
    Engine::Get().Reset();
    auto* bridge = GameObject::Create("AdsManagerInfo")->AddComponent<AdsManagerInfo>();
    LogLevel old = Log::stderrLevel();
    // The level is global: it is raised so that printing lesser messages doesn't swamp the figure,
    // and put back afterwards for the benchmarks that follow.
    Log::SetStderrLevel(LogLevel::Error);
    int ran = 0;
    for (auto _ : state) {
        // The callback is set afresh in each iteration, so the figure includes that as well as
        // handling the message.
        bridge->onRewardedSuccessful.Set([&ran] { ++ran; });
        bridge->ReceiveJavaMessage(R"({"cmd":"9","flag":"1"})");
    }
    Log::SetStderrLevel(old);
    benchmark::DoNotOptimize(ran);
    Engine::Get().Reset();
}
BENCHMARK(BM_HostMessage)->Unit(benchmark::kMicrosecond);

}  // namespace
