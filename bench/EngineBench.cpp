// Cost of the pose math a race step leans on: boats and their models are placed every step and
// game code then reads world positions and rotations and places children in world space, which
// rebuilds world matrices down each model and inverts a parent's.
//
//   build/bench/wakeflip-bench --benchmark_filter=BM_Pose

#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

using namespace engine;

namespace {

// range(0): boats, each a root with a four-deep model chain and a few parts on each level.
void BM_PoseStep(benchmark::State& state) {
    Engine::Get().Reset();
    const int boats = static_cast<int>(state.range(0));
    struct Boat {
        Transform* root;
        Transform* tip;
        std::vector<Transform*> parts;
    };
    std::vector<Boat> fleet;
    for (int b = 0; b < boats; ++b) {
        Boat boat{&GameObject::Create("Boat")->transform(), nullptr, {}};
        Transform* level = boat.root;
        for (int depth = 0; depth < 4; ++depth) {
            level = &GameObject::Create("Level", level->gameObject())->transform();
            level->setLocalPosition({0.1f * depth, 0.3f, -0.2f});
            level->setLocalEulerAngles({2.0f * depth, 5, 0});
            for (int p = 0; p < 3; ++p) {
                Transform* part = &GameObject::Create("Part", level->gameObject())->transform();
                part->setLocalPosition({0.5f * p, 0, 0.25f});
                boat.parts.push_back(part);
            }
        }
        boat.tip = level;
        fleet.push_back(boat);
    }
    float t = 0.0f;
    for (auto _ : state) {
        t += 0.02f;
        for (Boat& boat : fleet) {
            boat.root->SetPositionAndRotation({t, 0.1f * t, 30.0f * t}, Quaternion::Euler(3 * t, 10 * t, -2 * t));
            for (Transform* part : boat.parts)
                benchmark::DoNotOptimize(part->position());
            benchmark::DoNotOptimize(boat.tip->rotation());
            // A wake marker placed in world space under the model.
            boat.parts.back()->setPosition(boat.root->position() + Vector3{0, 0, -2});
        }
    }
    state.counters["boats"] = boats;
    Engine::Get().Reset();
}
BENCHMARK(BM_PoseStep)->Arg(8)->Unit(benchmark::kMicrosecond);

}  // namespace
