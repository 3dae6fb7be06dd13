// Cost of one fixed step of a race on the test course: the player's boat and a number of bots,
// each with its probes, drive, contacts and graphics placement. The cost per bot is the difference
// between the runs with 6 and with 0 bots, divided by 6; cheap-mode bots show what far bots cost.
//
//   build/bench/wakeflip-bench --benchmark_filter=BoatRace

#include <benchmark/benchmark.h>

#include <unistd.h>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "boats/Pawn.h"
#include "content/BoatAssembly.h"
#include "content/TestCourse.h"
#include "core/GameLogic.h"
#include "core/Var.h"
#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/DataFolder.h"

namespace {

using content::BoatAssembly;
using content::TestCourse;
using engine::Vector3;

constexpr float kStep = 0.02f;

// Holds the throttle and weaves, as a driver would; the player's boat also runs the ceiling probe
// every step, as the player's control does during a run.
class BenchDriver : public Pawn {
  public:
    float phase = 0.0f;
    void FixedUpdate() override {
        Pawn::FixedUpdate();
        if (IsPlayer()) DetectCeiling();
        phase += kStep;
        direction = 20.0f * std::sin(phase * 1.3f);
        accelerating = true;
        // Back to the start before the course ends, keeping the race going.
        const Vector3 p = transform().position();
        if (p.z > TestCourse::kEndZ - 60.0f) transform().setPosition({p.x, p.y, TestCourse::kStartZ + 10.0f});
    }
};

class PlayerDriver : public BenchDriver {
  public:
    PlayerDriver() { isPlayer_ = true; }
};

struct Race {
    std::filesystem::path dir;
    std::vector<Pawn*> boats;

    Race(int bots, bool cheapBots) {
        dir = std::filesystem::temp_directory_path() / ("wakeflip-boatbench-" + std::to_string(::getpid()));
        engine::Engine::Get().Reset();
        engine::DataFolder::SetOverride(dir.string());
        engine::Random::InitState(7);
        engine::Time::setFixedDeltaTime(kStep);
        auto* logic = engine::GameObject::Create("GameLogic")->AddComponent<GameLogic>();
        TestCourse::Build(logic);
        boats.push_back(BoatAssembly::MakeBoat<PlayerDriver>({0, BoatAssembly::kHullRadius, 0}, "Player"));
        for (int i = 0; i < bots; ++i) {
            const float x = -8.0f + 16.0f * (i + 0.5f) / bots;
            auto* bot =
                BoatAssembly::MakeBoat<BenchDriver>({x, BoatAssembly::kHullRadius, 20.0f + 15.0f * i}, "Bot");
            bot->phase = static_cast<float>(i);
            boats.push_back(bot);
        }
        engine::Engine::Get().Frame(kStep);
        for (Pawn* b : boats) {
            b->StartMoving();
            if (cheapBots && !b->IsPlayer()) b->EnableCheapMode();
        }
        // Past the start-up transient: every boat at speed.
        for (int i = 0; i < 150; ++i)
            engine::Engine::Get().Frame(kStep);
    }
    ~Race() {
        engine::Engine::Get().Reset();
        engine::DataFolder::ResetForTests();
        std::filesystem::remove_all(dir);
    }
};

void BoatRaceStep(benchmark::State& state, bool cheapBots) {
    const int bots = static_cast<int>(state.range(0));
    Race race(bots, cheapBots);
    for (auto _ : state)
        engine::Engine::Get().Frame(kStep);
    state.counters["boats"] = static_cast<double>(race.boats.size());
    state.SetItemsProcessed(state.iterations());
}

void BM_BoatRaceStep(benchmark::State& state) {
    BoatRaceStep(state, false);
}
void BM_BoatRaceStepCheapBots(benchmark::State& state) {
    BoatRaceStep(state, true);
}

BENCHMARK(BM_BoatRaceStep)->Arg(0)->Arg(6)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BoatRaceStepCheapBots)->Arg(6)->Unit(benchmark::kMicrosecond);

}  // namespace
