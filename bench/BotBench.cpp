// Cost of one frame of one fixed step of a race on the test course with real bots: the player's boat
// and 0 or 6 BotBoats placed by the racer spawner, steering, weaving, ranking and labelling
// themselves. The cost of one bot is the difference between the runs with 6 and with 0, over 6.
//
//   ./build/bench/wakeflip-bench --benchmark_filter=BotRace

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "boats/BotBoat.h"
#include "boats/BotCourse.h"
#include "boats/RacingControl.h"
#include "boats/ShipSkin.h"
#include "content/BoatAssembly.h"
#include "content/TestCourse.h"
#include "core/GameLogic.h"
#include "core/Var.h"
#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/DataFolder.h"
#include "engine/render/Camera.h"

namespace {

using content::BoatAssembly;
using content::TestCourse;
using engine::Vector3;

constexpr float kStep = 0.02f;
// When the leader nears the end, the whole field moves back together, keeping its order and gaps
// (bots drop out 250 behind the player, so the field is never longer than the shift leaves room for).
constexpr float kWrapZ = TestCourse::kEndZ - 80.0f;
constexpr float kWrapShift = kWrapZ - (TestCourse::kStartZ + 300.0f);

// The laid track and the level's models, which the track generator would give.
class BenchCourse : public TrackLook, public BotCourse {
  public:
    std::vector<ShipSkinEntry> regular;
    float TrackEndZ() const override { return std::numeric_limits<float>::infinity(); }
    const std::vector<ShipSkinEntry>& RegularRacers() const override { return regular; }
    const ShipSkinEntry* BossRacer() const override { return regular.empty() ? nullptr : &regular.front(); }
};

class BenchPlayer : public Pawn {
  public:
    BenchPlayer() { isPlayer_ = true; }
    void FixedUpdate() override {
        Pawn::FixedUpdate();
        accelerating = true;
    }
};

ShipSkinEntry MakeModel(const std::string& name) {
    auto tmpl = std::make_shared<engine::ObjectTemplate>(name, [name] {
        auto* root = engine::GameObject::Create(name);
        auto* skin = root->AddComponent<ShipSkin>();
        auto* high = engine::GameObject::Create("High", root);
        auto* low = engine::GameObject::Create("Low", root);
        low->SetActive(false);
        skin->highDetailGraphics = &high->transform();
        skin->lowDetailGraphics = &low->transform();
        return root;
    });
    auto record = std::make_shared<ShipSkin>();
    record->sourceTemplate = tmpl;
    return ShipSkinEntry{name, record};
}

struct Race {
    std::filesystem::path dir;
    std::vector<engine::Ref<Pawn>> boats;
    engine::Transform* camera = nullptr;
    RacingControl* spawner = nullptr;

    explicit Race(int bots) {
        dir = std::filesystem::temp_directory_path() / ("wakeflip-botbench-" + std::to_string(::getpid()));
        engine::Engine::Get().Reset();
        engine::DataFolder::SetOverride(dir.string());
        engine::Random::InitState(7);
        engine::Time::setFixedDeltaTime(kStep);
        auto* logic = engine::GameObject::Create("GameLogic")->AddComponent<GameLogic>();
        Var::tutorialCompleted = true;
        Var::startingLevel = 10;
        TestCourse track = TestCourse::Build(logic);
        auto* course = engine::GameObject::Create("Track")->AddComponent<BenchCourse>();
        course->waterPieces = track.look->waterPieces;
        for (const char* n : {"Speedboat", "Tug", "Hovercraft", "DuckBoat", "Catamaran", "Yacht", "Raft"})
            course->regular.push_back(MakeModel(n));

        auto* camGo = engine::GameObject::Create("Camera");
        camGo->tag = "MainCamera";
        camGo->AddComponent<engine::Camera>();
        camera = &camGo->transform();

        boats.push_back(BoatAssembly::MakeBoat<BenchPlayer>({0, BoatAssembly::kHullRadius, 0}, "Player"));
        spawner = engine::GameObject::Create("RacingControl")->AddComponent<RacingControl>();
        spawner->racerCount = bots;
        spawner->botPrefab = std::make_shared<engine::ObjectTemplate>("Bot", [] {
            return BoatAssembly::MakeBoat<BotBoat>({0, 0, 0}, "Bot")->gameObject();
        });
        engine::Engine::Get().Frame(kStep);
        for (int i = 0; i < bots; ++i) {
            const float x = -6.0f + 12.0f * (static_cast<float>(i) + 0.5f) / static_cast<float>(bots);
            if (BotBoat* bot = spawner->GenerateRacer({x, 3, 20.0f + 15.0f * static_cast<float>(i)}))
                boats.push_back(bot);
        }
        engine::Engine::Get().Frame(kStep);
        logic->gameState = GameState::Gameplay;
        // One top speed for the whole field, so it stays together over a long measurement instead of
        // spreading until the slowest bots drop out behind the player.
        for (auto& b : boats) {
            b->baseFastSpeed = 40.0f;
            b->StartMoving();
        }
        // Past the start-up transient: every boat at speed.
        for (int i = 0; i < 150; ++i)
            Frame();
    }
    ~Race() {
        engine::Engine::Get().Reset();
        engine::DataFolder::ResetForTests();
        std::filesystem::remove_all(dir);
    }
    void Frame() {
        // Over a long run some bots capsize and sink, and a sunk bot leaves the race; a new one
        // takes its place ahead of the player, as the track generator keeps placing bots.
        for (size_t i = 1; i < boats.size(); ++i)
            if (!boats[i] && boats.front()) {
                ++spawner->racerCount;
                const Vector3 at = boats.front()->rb->position() + Vector3(0, 3, 60);
                if (BotBoat* bot =
                        spawner->GenerateRacer({(static_cast<float>(i) - 3.5f) * 2.0f, at.y, at.z}))
                    boats[i] = bot;
            }
        float leader = -std::numeric_limits<float>::infinity();
        for (auto& b : boats)
            if (b) leader = std::max(leader, b->rb->position().z);
        if (leader > kWrapZ)
            for (auto& b : boats)
                if (b) b->rb->setPosition(b->rb->position() - Vector3(0, 0, kWrapShift));
        camera->setPosition(boats.front()->rb->position() + Vector3(0, 5, -10));
        engine::Engine::Get().Frame(kStep);
    }
};

void BM_BotRaceStep(benchmark::State& state) {
    Race race(static_cast<int>(state.range(0)));
    for (auto _ : state)
        race.Frame();
    int alive = 0;
    for (auto& b : race.boats)
        alive += b ? 1 : 0;
    state.counters["boats"] = static_cast<double>(alive);
    state.SetItemsProcessed(state.iterations());
}

BENCHMARK(BM_BotRaceStep)->Arg(0)->Arg(6)->Unit(benchmark::kMicrosecond);

}  // namespace
