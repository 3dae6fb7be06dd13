// Simulated seconds per wall second of a whole headless race on the test course with the autopilot
// driving and six bots (goal: above 500x). Reported as the counter "sim_per_wall" (scene load
// included) and "sim_per_wall_frames" (the race's frames alone).

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include "content/GameScene.h"
#include "content/TestCourse.h"
#include "content/autoplay/Autopilot.h"
#include "content/autoplay/RaceRunner.h"
#include "content/autoplay/TestCourseRace.h"
#include "core/Var.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/input/InputSystem.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/RenderSystem.h"

static void RunRaces(benchmark::State& state, bool testCourse) {
    using namespace engine;
    Engine::Get().Reset();
    // As the headless app renders: no one looks at the frames, so no draws are built.
    RenderSystem::Install(std::make_unique<NullRenderBackend>(540, 960, /*recordDraws=*/false));
    InputSystem::Install(std::make_unique<content::Autopilot>());
    content::RegisterTestCourseRace();
    content::RegisterScenes();
    Var::tutorialCompleted = true;
    content::RaceRunner::Settings s;
    s.sceneName = testCourse ? content::TestCourse::kSceneName : content::kGameScene;
    content::RaceRunner runner(s);
    double sim = 0, wall = 0, frames = 0;
    uint64_t seed = 1;
    // The first load of a launch may still wait for the game's sounds (made on other threads from
    // RegisterScenes) and fills the caches; that is start-up, not racing.
    runner.BeginRace(0, seed++);
    for (int i = 0; i < 60 && !runner.AfterFrame(); ++i)
        Engine::Get().Frame(1.0f / 60.0f);
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        runner.BeginRace(0, seed++);
        const auto t1 = std::chrono::steady_clock::now();
        double simStart = Time::timeAsDouble();
        for (int i = 0; i < 60 * 300; ++i) {
            Engine::Get().Frame(1.0f / 60.0f);
            if (runner.AfterFrame()) break;
        }
        const auto t2 = std::chrono::steady_clock::now();
        wall += std::chrono::duration<double>(t2 - t0).count();
        frames += std::chrono::duration<double>(t2 - t1).count();
        sim += Time::timeAsDouble() - simStart;
    }
    // The whole race, scene load included, and the race's frames alone.
    state.counters["sim_per_wall"] = wall > 0 ? sim / wall : 0.0;
    state.counters["sim_per_wall_frames"] = frames > 0 ? sim / frames : 0.0;
    InputSystem::Uninstall();
    RenderSystem::Uninstall();
    Engine::Get().Reset();
}
static void BM_HeadlessRace(benchmark::State& state) {
    RunRaces(state, true);
}
// The generated level-0 track of the "Game" scene; a race ends at the finish line or a crash.
static void BM_HeadlessGameRace(benchmark::State& state) {
    RunRaces(state, false);
}
BENCHMARK(BM_HeadlessRace)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_HeadlessGameRace)->Unit(benchmark::kMillisecond)->Iterations(8);
