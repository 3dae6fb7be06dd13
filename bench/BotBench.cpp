// Cost of one frame of one fixed step of a race on the test course with real bots: the player's boat
// and 0 or 6 BotBoats placed by the racer spawner, steering, weaving, ranking and labelling
// themselves. The cost of one bot is the difference between the runs with 6 and with 0, over 6.
//
//   ./build/bench/wakeflip-bench --benchmark_filter=BotRace
//
// And the computer player's lane planning alone, over a fixed set of made-up situations like a
// race's (crates, rows with gaps, other boats, ramps, coins, on the water and in the air): arg 0
// the plans of the situations a single lane passes, arg 1 those that need a pair of lanes
// through rows or find no way. The "digest" label sums up every plan and contact time found, so
// two builds that plan alike show the same one.
//
//   ./build/bench/wakeflip-bench --benchmark_filter=AutopilotPlan

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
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
#include "content/autoplay/Autopilot.h"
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

// A fixed stream of made-up situations: the same on every run and every build.
std::vector<content::Autopilot::Situation> MadeUpSituations() {
    uint64_t state = 0x9e3779b97f4a7c15ull;
    auto next = [&] {
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        return static_cast<float>(state >> 40) / static_cast<float>(1u << 24);  // 0 .. 1
    };
    auto range = [&](float lo, float hi) { return lo + (hi - lo) * next(); };
    std::vector<content::Autopilot::Situation> out;
    for (int n = 0; n < 400; ++n) {
        content::Autopilot::Situation s;
        s.present = true;
        s.position = {range(-5, 5), 0.45f, range(0, 1000)};
        s.velocity = {range(-3, 3), 0, range(15, 40)};
        s.heading = range(-20, 20);
        s.lane = range(-5, 5);
        s.halfTrackWidth = 7.0f;
        s.cruise = range(25, 40);
        s.idleCruise = s.cruise * 0.6f;
        if (next() < 0.25f) {
            s.inAir = true;
            s.canFlip = next() < 0.7f;
            s.landingReleased = next() < 0.3f;
            s.secondsToLanding = range(0.2f, 1.5f);
            s.position.y = range(1, 8);
        }
        const float z0 = s.position.z;
        const int crates = static_cast<int>(range(0, 4));
        for (int i = 0; i < crates; ++i)
            s.obstacles.push_back({range(-6, 6), z0 + range(10, 150), range(0.5f, 1.5f), range(0.3f, 1.0f)});
        // A row with one gap, often followed by another with its gap elsewhere.
        if (next() < 0.5f) {
            const int rows = next() < 0.6f ? 2 : 1;
            float rowZ = z0 + range(12, 60);
            for (int r = 0; r < rows; ++r, rowZ += range(6, 14)) {
                const float gap = range(-5, 5);
                for (float x = -6.5f; x <= 6.5f; x += 1.6f)
                    if (std::fabs(x - gap) > 1.8f) s.obstacles.push_back({x, rowZ, 0.8f, 0.4f});
            }
        }
        const int boats = static_cast<int>(range(0, 4));
        for (int i = 0; i < boats; ++i)
            s.obstacles.push_back({range(-6, 6), z0 + range(-2, 40), 0.6f, 1.3f, range(-2, 2), range(15, 35)});
        std::sort(s.obstacles.begin(), s.obstacles.end(), [](const auto& a, const auto& b) { return a.z < b.z; });
        if (next() < 0.5f) s.ramps.push_back({range(-4, 4), z0 + range(15, 120), range(1.5f, 3.0f), 1.0f});
        for (int i = static_cast<int>(range(0, 5)); i > 0; --i) s.coins.push_back({range(-5, 5), z0 + range(5, 80), 0.5f});
        std::sort(s.coins.begin(), s.coins.end(), [](const auto& a, const auto& b) { return a.z < b.z; });
        out.push_back(std::move(s));
    }
    return out;
}

void BM_AutopilotPlan(benchmark::State& state) {
    const content::Autopilot pilot;
    // Split by what a plan takes: one lane, or the search through pairs of lanes.
    std::vector<content::Autopilot::Situation> chosen;
    for (content::Autopilot::Situation& s : MadeUpSituations()) {
        content::Autopilot::LanePlan plan = pilot.PlanLanes(s);
        const bool single = plan.clear && plan.switchZ == std::numeric_limits<float>::infinity();
        if (single == (state.range(0) == 0)) chosen.push_back(std::move(s));
    }
    uint32_t digest = 0;
    auto mix = [&digest](float v) { digest = (digest ^ std::bit_cast<uint32_t>(v)) * 16777619u; };
    for (auto _ : state) {
        digest = 2166136261u;
        for (const content::Autopilot::Situation& s : chosen) {
            const content::Autopilot::LanePlan plan = pilot.PlanLanes(s);
            for (float v : {plan.lane, plan.laterLane, plan.switchZ, plan.maxHeading, plan.coastUntil,
                            pilot.SecondsToContact(s, plan)})
                mix(v);
        }
    }
    state.counters["situations"] = static_cast<double>(chosen.size());
    char label[32];
    std::snprintf(label, sizeof label, "digest %08x", digest);
    state.SetLabel(label);
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(chosen.size()));
}
BENCHMARK(BM_AutopilotPlan)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
