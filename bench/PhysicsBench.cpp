// Cost of one fixed physics step in race-sized scenes, and of ray casts.
//
//   build/bench/wakeflip-bench --benchmark_filter=Physics

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

using namespace engine;

namespace {

constexpr float kStep = 0.02f;
constexpr float kPieceLength = 20.0f;
constexpr int kWaterLayer = 4;
constexpr int kSolidLayer = 8;

// A track piece's surface: a 12 x 20 grid with a gentle swell, 480 triangles.
std::shared_ptr<const TriangleMesh> PieceMesh() {
    const int nx = 12, nz = 20;
    std::vector<Vector3> v;
    std::vector<int> idx;
    for (int z = 0; z <= nz; ++z)
        for (int x = 0; x <= nx; ++x)
            v.push_back({x - nx * 0.5f, 0.1f * std::sin(z * 0.7f + x * 0.3f), static_cast<float>(z)});
    for (int z = 0; z < nz; ++z)
        for (int x = 0; x < nx; ++x) {
            int a = z * (nx + 1) + x, b = a + 1, c = a + nx + 1, d = c + 1;
            idx.insert(idx.end(), {a, c, b, b, c, d});
        }
    return TriangleMesh::Create(std::move(v), std::move(idx));
}

// What a boat asks of the world every step: the ground probe, stern and bow probes and five
// ceiling rays, and its drive force.
struct ProbingBoat : Component {
    Ref<Rigidbody> rb;
    float trackEnd = 0.0f;
    int hits = 0;
    void FixedUpdate() override {
        Vector3 p = rb->position();
        int solid = 1 << kSolidLayer | 1 << kWaterLayer;
        RaycastHit hit;
        hits += Physics::Raycast(p + Vector3{0, 1000, 0}, Vector3::down(), hit, 2000.0f, solid);
        hits += Physics::Raycast(p + Vector3{0, 0, -1.2f}, Vector3::down(), 0.45f, 1 << kWaterLayer);
        hits += Physics::Raycast(p + Vector3{0, 0, 1.2f}, Vector3::down(), 0.45f, 1 << kWaterLayer);
        for (int i = 0; i < 5; ++i)
            hits += Physics::Raycast(p + Vector3{0, 0, -1.0f + 0.5f * i}, Vector3::up(), 0.6f, solid);
        rb->AddForce({0, 0, 12});  // about 24 units per second against the drag
        if (p.z > trackEnd - 40.0f || p.y < -20.0f) {
            // Round again from the start, as the next lap of the benchmark.
            rb->setPosition({p.x, 1.0f, 5.0f});
            rb->setVelocity({0, 0, 10});
        }
    }
};

GameObject* MakeBoat(float x, float z, float trackEnd, bool crashColliders) {
    auto* go = GameObject::Create("Boat");
    go->layer = 9;
    go->transform().setPosition({x, 1, z});
    auto* capsule = go->AddComponent<CapsuleCollider>();
    capsule->setDirection(CapsuleCollider::Direction::Z);
    capsule->setRadius(0.5f);
    capsule->setHeight(3.0f);
    auto* rb = go->AddComponent<Rigidbody>();
    rb->setDrag(0.5f);
    rb->setConstraints(RigidbodyConstraints::FreezeRotationY | RigidbodyConstraints::FreezeRotationZ);
    if (crashColliders) {
        capsule->setEnabled(false);
        auto* holder = GameObject::Create("Crash", go);
        for (int i = 0; i < 4; ++i) {
            auto* part = GameObject::Create("Part", holder);
            part->transform().setLocalPosition({(i % 2) ? 0.3f : -0.3f, 0, i < 2 ? -0.8f : 0.8f});
            part->AddComponent<BoxCollider>()->setSize({0.6f, 0.6f, 1.4f});
        }
        rb->ResetCenterOfMass();
    }
    auto* boat = go->AddComponent<ProbingBoat>();
    boat->rb = rb;
    boat->trackEnd = trackEnd;
    rb->setVelocity({0, 0, 10});
    return go;
}

void LayTrack(int pieces) {
    auto mesh = PieceMesh();
    for (int i = 0; i < pieces; ++i) {
        auto* piece = GameObject::Create("Piece");
        piece->layer = kWaterLayer;
        piece->transform().setPosition({0, 0, i * kPieceLength});
        piece->AddComponent<MeshCollider>()->setSharedMesh(mesh);
        for (float side : {-6.5f, 6.5f}) {
            auto* wall = GameObject::Create("Side", piece);
            wall->layer = kSolidLayer;
            wall->tag = "trackSide";
            wall->transform().setLocalPosition({side, 0.5f, kPieceLength * 0.5f});
            wall->AddComponent<BoxCollider>()->setSize({1, 2, kPieceLength});
        }
    }
}

void Obstacles(int count, float trackLength) {
    for (int i = 0; i < count; ++i) {
        auto* go = GameObject::Create("Obstacle");
        go->layer = kSolidLayer;
        go->tag = "Obstacle";
        go->transform().setPosition(
            {Random::Range(-4.0f, 4.0f), 0.5f, Random::Range(30.0f, trackLength - 30.0f)});
        go->AddComponent<BoxCollider>()->setSize({1, 1, 1});
    }
}

void Run(benchmark::State& state) {
    Engine::Get().Frame(kStep);
    for (int i = 0; i < 100; ++i)
        Engine::Get().Frame(kStep);  // settle onto the water
    auto boats = Engine::Get().FindObjectsOfType<ProbingBoat>();
    for (ProbingBoat* b : boats)
        b->hits = 0;
    for (auto _ : state)
        Engine::Get().Frame(kStep);  // one fixed step per frame
    state.counters["objects"] = static_cast<double>(Physics::collisionObjectCount());
    // Shows the boats stayed on the track: the ground probe and the stern/bow probes hit.
    double hits = 0, y = 0;
    for (ProbingBoat* b : boats) {
        hits += b->hits;
        y += b->rb->position().y;
    }
    state.counters["probeHitsPerBoatStep"] = hits / boats.size() / static_cast<double>(state.iterations());
    state.counters["meanBoatY"] = y / boats.size();
    Engine::Get().Reset();
}

// 8 capsule boats on 40 mesh pieces with 100 box obstacles, 8 rays per boat per step.
void BM_PhysicsStepRace(benchmark::State& state) {
    Engine::Get().Reset();
    Random::InitState(1);
    const int pieces = 40;
    LayTrack(pieces);
    Obstacles(100, pieces * kPieceLength);
    for (int i = 0; i < 8; ++i)
        MakeBoat(-3.5f + i, 5.0f + 2.0f * i, pieces * kPieceLength, false);
    Run(state);
}
BENCHMARK(BM_PhysicsStepRace)->Unit(benchmark::kMicrosecond);

// 6 wrecks on compound crash colliders, 60 pieces and 200 trigger coins along the track.
void BM_PhysicsStepWrecksAndCoins(benchmark::State& state) {
    Engine::Get().Reset();
    Random::InitState(2);
    const int pieces = 60;
    LayTrack(pieces);
    for (int i = 0; i < 200; ++i) {
        auto* coin = GameObject::Create("Coin");
        coin->transform().setPosition({Random::Range(-4.0f, 4.0f), 0.8f, 10.0f + i * 5.5f});
        auto* s = coin->AddComponent<SphereCollider>();
        s->setRadius(0.5f);
        s->setTrigger(true);
    }
    for (int i = 0; i < 6; ++i)
        MakeBoat(-3.0f + i * 1.2f, 5.0f + 3.0f * i, pieces * kPieceLength, true);
    Run(state);
}
BENCHMARK(BM_PhysicsStepWrecksAndCoins)->Unit(benchmark::kMicrosecond);

// Long ground probes into the race track, the most common query; with and without the automatic
// Transform sync before each ray.
void BM_PhysicsRaycastGroundProbe(benchmark::State& state) {
    Engine::Get().Reset();
    Physics::setAutoSyncTransforms(state.range(0) != 0);
    Random::InitState(3);
    LayTrack(40);
    Obstacles(100, 800.0f);
    Engine::Get().Frame(kStep);
    int hits = 0;
    float z = 0.0f;
    for (auto _ : state) {
        z = z > 790.0f ? 0.0f : z + 0.37f;
        hits += Physics::Raycast({Random::Range(-5.0f, 5.0f), 1000, z}, Vector3::down(), 2000.0f);
    }
    benchmark::DoNotOptimize(hits);
    state.SetItemsProcessed(state.iterations());
    Physics::setAutoSyncTransforms(true);
    Engine::Get().Reset();
}
BENCHMARK(BM_PhysicsRaycastGroundProbe)->ArgName("autoSync")->Arg(1)->Arg(0);

}  // namespace
