// Cost of the collectibles in one frame of one fixed step: 0, 150 or 600 real coins laid ahead of a
// still player's boat (each measures its distance to the boat, picks its detail mesh, checks the
// camera and spins). The cost of one coin is the difference from the run with none, over the count.
//
//   ./build/bench/wakeflip-bench --benchmark_filter=CoinsOnTrack

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include "boats/PlayerControl.h"
#include "content/BoatAssembly.h"
#include "content/TestCourse.h"
#include "content/boats/BoatCatalogue.h"
#include "content/collectibles/Collectibles.h"
#include "core/GameLogic.h"
#include "engine/core/Engine.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/DataFolder.h"
#include "engine/render/Camera.h"

namespace {

constexpr float kStep = 0.02f;

void CoinsOnTrack(benchmark::State& state) {
    const int coins = static_cast<int>(state.range(0));
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("wakeflip-collect-bench-" + std::to_string(::getpid()));
    engine::DataFolder::SetOverride(dir.string());
    engine::Engine::Get().Reset();
    engine::Random::InitState(1);
    engine::Time::setFixedDeltaTime(kStep);

    engine::GameObject::Create("GameLogic")->AddComponent<GameLogic>()->shipSkins = content::BoatCatalogue();
    engine::GameObject* cam = engine::GameObject::Create("Main Camera");
    cam->tag = "MainCamera";
    cam->AddComponent<engine::Camera>();
    cam->transform().setPosition({0, 6, -14});
    PlayerControl* player = content::BoatAssembly::MakeBoat<PlayerControl>({0, 0.5f, 0}, "Player");
    player->rb->setIsKinematic(true);
    // Rows of ten in three lanes, spread over the 600 units the track reaches ahead.
    for (int i = 0; i < coins; ++i) {
        const float x = -4.0f + 4.0f * static_cast<float>(i % 3);
        const float z = 20.0f + 600.0f * static_cast<float>(i) / static_cast<float>(coins > 0 ? coins : 1);
        content::collectibles::Coin()->Instantiate(engine::Vector3(x, 1.6f, z),
                                                   engine::Quaternion::identity());
    }
    engine::Engine::Get().Frame(kStep);

    for (auto _ : state)
        engine::Engine::Get().Frame(kStep);
    state.counters["coins"] = static_cast<double>(coins);

    engine::Engine::Get().Reset();
    engine::DataFolder::ResetForTests();
    std::filesystem::remove_all(dir);
}
BENCHMARK(CoinsOnTrack)->Arg(0)->Arg(150)->Arg(600)->Unit(benchmark::kMicrosecond);

}  // namespace
