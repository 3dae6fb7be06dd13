// Frame cost of the renderer on this machine's Mesa (llvmpipe), into an offscreen 1080x1920
// framebuffer, and the CPU cost of building one frame's passes without drawing.
//
//   SDL_VIDEODRIVER=offscreen build/bench/wakeflip-bench --benchmark_filter=Render
//
// llvmpipe uses one thread per CPU in the affinity mask, so compare figures from one run.

#include <benchmark/benchmark.h>

#include "bench/BenchGl.h"

#include <cstdlib>

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/GlRenderBackend.h"
#include "engine/render/Light.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Window.h"

using namespace engine;

namespace {

// 200 lit objects (about 10k triangles with the water) in fog, and `particles` spray particles.
void BuildScene(int particles) {
    RenderSettings::fog = true;
    RenderSettings::fogColor = Color::FromHex(0xbfe6f5);
    RenderSettings::fogStartDistance = 30;
    RenderSettings::fogEndDistance = 200;
    auto* cam = GameObject::Create("cam");
    cam->transform().SetPositionAndRotation({0, 8, -10}, Quaternion::Euler(20, 0, 0));
    cam->AddComponent<Camera>()->farClipPlane = 400;
    GameObject::Create("sun")->AddComponent<Light>()->transform().setRotation(Quaternion::Euler(50, -30, 0));
    auto* water = GameObject::Create("water");
    water->transform().setPosition({0, 0, 100});
    water->AddComponent<MeshFilter>()->sharedMesh = MeshBuilder::PlaneGrid(80, 240, 20, 60);
    water->AddComponent<MeshRenderer>()->setSharedMaterial(Material::Create("Wakeflip/Water"));
    auto lit = Material::Create("Wakeflip/Lit", Color::FromHex(0xff6f3c));
    std::shared_ptr<Mesh> shapes[] = {MeshBuilder::Sphere(1, 10, 6), MeshBuilder::Box({1.5f, 1.5f, 1.5f}),
                                      MeshBuilder::Cylinder(0.7f, 2, 12)};
    for (int i = 0; i < 200; ++i) {
        auto* go = GameObject::Create("obj");
        go->transform().setPosition(
            {static_cast<float>(i % 10) * 3.0f - 13.5f, 1, 5.0f + static_cast<float>(i / 10) * 8.0f});
        go->AddComponent<MeshFilter>()->sharedMesh = shapes[i % 3];
        go->AddComponent<MeshRenderer>()->setSharedMaterial(lit);
    }
    if (particles > 0) {
        auto* fx = GameObject::Create("spray");
        fx->transform().SetPositionAndRotation({0, 1, 10}, Quaternion::Euler(-60, 0, 0));
        auto* ps = fx->AddComponent<ParticleSystem>();
        ps->maxParticles = particles;
        ps->startLifetime = 1000;
        ps->startSpeed = 0;
        ps->shapeRadius = 6;
        ps->startSize = {0.3f, 0.8f};
        ps->Emit(particles);
    }
}

void BM_RenderFrameGpu(benchmark::State& state) {
    Engine::Get().Reset();
    bench::BenchGl context = bench::InstallBenchGl(state);
    if (!context) return;
    GlRenderBackend* gl = context.gl;
    BuildScene(static_cast<int>(state.range(0)));
    Engine::Get().Frame(1.0f / 60.0f);
    gl->Finish();
    for (auto _ : state) {
        Engine::Get().Frame(1.0f / 60.0f);
        gl->Finish();
    }
    state.counters["triangles"] = static_cast<double>(RenderSystem::instance()->lastStats().triangles);
    state.counters["draws"] = RenderSystem::instance()->lastStats().drawCalls;
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    Engine::Get().Reset();
    RenderSystem::Uninstall();
}
BENCHMARK(BM_RenderFrameGpu)->Arg(0)->Arg(2000)->Unit(benchmark::kMillisecond)->UseRealTime();

// What a 3D model inside a panel adds to a frame: a camera drawing a lit model of about 1.5k
// triangles on the preview layer into a render texture. Args: texture pixels across (0 = no texture
// camera, the baseline; 760 x 520 is the UI demo's boat card at 1080 x 1920 drawn at twice its
// pixels), and 1 to draw the scene above into the 1080 x 1920 frame as well, 0 for the texture
// pass alone (the frame is then only cleared).
void BM_RenderToTextureGpu(benchmark::State& state) {
    Engine::Get().Reset();
    bench::BenchGl context = bench::InstallBenchGl(state);
    if (!context) return;
    GlRenderBackend* gl = context.gl;
    if (state.range(1)) BuildScene(0);
    const int w = static_cast<int>(state.range(0));
    if (w > 0) {
        auto* camGo = GameObject::Create("previewCam");
        camGo->transform().setPosition({0, -5000, -4});
        Camera* cam = camGo->AddComponent<Camera>();
        cam->targetTexture = RenderTexture::Create(w, w * 520 / 760, Color::clear());
        cam->cullingMask = 1 << Camera::kPreviewLayer;
        cam->ownLighting = CameraLighting{};
        auto* model = GameObject::Create("model");
        model->layer = Camera::kPreviewLayer;
        model->transform().setPosition({0, -5000, 0});
        model->AddComponent<MeshFilter>()->sharedMesh = MeshBuilder::Sphere(1.2f, 32, 24);
        model->AddComponent<MeshRenderer>()->setSharedMaterial(
            Material::Create("Wakeflip/Lit", Color::white()));
    }
    Engine::Get().Frame(1.0f / 60.0f);
    gl->Finish();
    for (auto _ : state) {
        Engine::Get().Frame(1.0f / 60.0f);
        gl->Finish();
    }
    state.counters["texturePasses"] = RenderSystem::instance()->lastStats().texturePasses;
    state.counters["triangles"] = static_cast<double>(RenderSystem::instance()->lastStats().triangles);
    Engine::Get().Reset();
    RenderSystem::Uninstall();
}
BENCHMARK(BM_RenderToTextureGpu)
    ->Args({0, 0})
    ->Args({380, 0})
    ->Args({760, 0})
    ->Args({0, 1})
    ->Args({760, 1})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// What one frame costs the main thread before any GL: culling, sorting, particle quads.
void BM_RenderSubmitCpu(benchmark::State& state) {
    Engine::Get().Reset();
    RenderSystem::Install(std::make_unique<NullRenderBackend>(1080, 1920));
    BuildScene(static_cast<int>(state.range(0)));
    Engine::Get().Frame(1.0f / 60.0f);
    for (auto _ : state)
        RenderSystem::instance()->Render();
    state.counters["draws"] = RenderSystem::instance()->lastStats().drawCalls;
    Engine::Get().Reset();
    RenderSystem::Uninstall();
}
BENCHMARK(BM_RenderSubmitCpu)->Arg(0)->Arg(2000)->Unit(benchmark::kMicrosecond);

}  // namespace
