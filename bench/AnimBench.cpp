// Cost of animators in a frame: many interface-style animators each driving a small tree, against
// the same trees with no animator, so the ratio shows what animation adds.
//
//   build/bench/wakeflip-bench --benchmark_filter=Anim

#include <benchmark/benchmark.h>

#include <memory>
#include <optional>
#include <string_view>

#include "engine/anim/Animatable.h"
#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"

using namespace engine;

namespace {

struct BenchFader : Component, Animatable {
    float alpha = 1.0f;
    bool SetAnimatedFloat(std::string_view property, float value) override {
        if (property != "alpha") return false;
        alpha = value;
        return true;
    }
    std::optional<float> GetAnimatedFloat(std::string_view property) const override {
        return property == "alpha" ? std::optional<float>(alpha) : std::nullopt;
    }
};

std::shared_ptr<AnimatorController> PulseController() {
    auto pulse = std::make_shared<AnimationClip>("pulse", 0.8f, true);
    pulse->AddCurve("Panel", {Prop::ScaleX, Prop::ScaleY}, AnimationCurve::EaseInOut(0, 1, 0.8f, 1.1f))
        .AddCurve("Panel/Icon", Prop::RotationZ, AnimationCurve::Linear(0, 0, 0.8f, 30))
        .AddCurve<BenchFader>("Panel", "alpha", AnimationCurve::Linear(0, 1, 0.8f, 0.5f))
        .AddCurve("Panel/Icon", Prop::Active, AnimationCurve::Constant(0, 0.8f, 1))
        .AddEvent(0.4f, "Beat");
    auto idle = std::make_shared<AnimationClip>("idle", 1.0f, true);
    idle->AddCurve("Panel", Prop::ScaleX, AnimationCurve::Constant(0, 1, 1));
    auto c = std::make_shared<AnimatorController>("bench");
    c->AddTrigger("Flash").AddFloat("Speed");
    c->AddState("Idle", idle);
    c->AddState("Pulse", pulse);
    c->AddTransition("Idle", "Pulse").When("Flash").Duration(0.1f);
    c->AddTransition("Pulse", "Idle").ExitTime(1.0f).Duration(0.1f);
    return c;
}

// range(0): trees; range(1): 1 with an animator each, 0 without.
void BM_AnimFrame(benchmark::State& state) {
    Engine::Get().Reset();
    const int n = static_cast<int>(state.range(0));
    auto controller = PulseController();
    std::vector<Animator*> animators;
    for (int i = 0; i < n; ++i) {
        auto* root = GameObject::Create("Root");
        auto* panel = GameObject::Create("Panel", root);
        GameObject::Create("Icon", panel);
        panel->AddComponent<BenchFader>();
        if (state.range(1)) {
            auto* a = root->AddComponent<Animator>(controller);
            a->AddEventListener("Beat", [](const AnimationEvent& e) { benchmark::DoNotOptimize(e.time); });
            animators.push_back(a);
        }
    }
    Engine::Get().Frame(1.0f / 60.0f);
    int frame = 0;
    for (auto _ : state) {
        // A few animators flash every frame, as counters do when coins arrive.
        for (size_t i = static_cast<size_t>(frame % 16); i < animators.size(); i += 16)
            animators[i]->SetTrigger("Flash");
        Engine::Get().Frame(1.0f / 60.0f);
        ++frame;
    }
    state.counters["trees"] = n;
    Engine::Get().Reset();
}
BENCHMARK(BM_AnimFrame)->Args({500, 0})->Args({500, 1})->Unit(benchmark::kMicrosecond);

// A race's mix: most animators wait in a state without a clip for a trigger (counters, fades), or
// hold the last frame of a clip that has ended (screens that opened, bars that slid away), or loop
// a clip that keeps everything where it is (the boats' idle); a few really move (bobbing
// obstacles). range(0): animators of each kind.
void BM_AnimSettledMix(benchmark::State& state) {
    Engine::Get().Reset();
    const int n = static_cast<int>(state.range(0));
    auto waiting = std::make_shared<AnimatorController>("waiting");
    {
        auto flash = std::make_shared<AnimationClip>("Flash", 0.2f);
        flash->AddCurve("", {Prop::ScaleX, Prop::ScaleY}, AnimationCurve::Linear(0, 1, 0.2f, 1.15f));
        waiting->AddTrigger("Flash");
        waiting->AddState("Idle");
        waiting->AddState("Flash", flash);
        waiting->AddAnyStateTransition("Flash").When("Flash");
        waiting->AddTransition("Flash", "Idle").ExitTime(1.0f);
    }
    auto opened = std::make_shared<AnimatorController>("opened");
    {
        auto open = std::make_shared<AnimationClip>("Open", 0.3f);
        open->AddCurve<BenchFader>("", "alpha", AnimationCurve::Linear(0, 0, 0.2f, 1))
            .AddCurve("", {Prop::ScaleX, Prop::ScaleY}, AnimationCurve::EaseInOut(0, 0.85f, 0.3f, 1));
        opened->AddTrigger("Open").AddTrigger("Close");
        opened->AddState("Open", open);
        opened->AddAnyStateTransition("Open").When("Open");
    }
    auto idle = std::make_shared<AnimatorController>("idle");
    {
        auto clip = std::make_shared<AnimationClip>("Idle", 0.1f, true);
        clip->AddCurve("Graphics", {Prop::ScaleX, Prop::ScaleY, Prop::ScaleZ}, AnimationCurve::Constant(0, 0.1f, 1));
        idle->AddBool("Grounded", true).AddTrigger("Appear");
        idle->AddState("Idle", clip);
    }
    auto bob = std::make_shared<AnimatorController>("bob");
    {
        auto clip = std::make_shared<AnimationClip>("Bob", 2.4f, true);
        clip->AddCurve("", Prop::PositionY, AnimationCurve({{0, -0.12f, 0, 0}, {1.2f, 0.12f, 0, 0}, {2.4f, -0.12f, 0, 0}}))
            .AddCurve("", Prop::RotationZ, AnimationCurve({{0, -4, 0, 0}, {0.6f, 0, 8, 8}, {1.8f, 0, -8, -8}, {2.4f, -4, 0, 0}}));
        bob->AddState("Bob", clip);
    }
    for (int i = 0; i < n; ++i) {
        for (const auto& c : {waiting, opened, idle, bob}) {
            auto* root = GameObject::Create("Root");
            GameObject::Create("Graphics", root);
            root->AddComponent<BenchFader>();
            root->AddComponent<Animator>(c);
        }
    }
    // Long enough for every clip that ends to have ended.
    for (int f = 0; f < 30; ++f)
        Engine::Get().Frame(1.0f / 60.0f);
    for (auto _ : state)
        Engine::Get().Frame(1.0f / 60.0f);
    state.counters["animators"] = 4 * n;
    Engine::Get().Reset();
}
BENCHMARK(BM_AnimSettledMix)->Arg(100)->Unit(benchmark::kMicrosecond);

}  // namespace
