// What the game's sounds cost: synthesising the whole table (once per process) and a frame of the
// mixer with many positional sources, on the loopback device so the real OpenAL path is measured.
//
//   build/bench/wakeflip-bench --benchmark_filter=Audio

#include <benchmark/benchmark.h>

#include <vector>

#include "audio/Audio.h"
#include "audio/GameSound.h"
#include "content/sounds/SoundLibrary.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

using namespace engine;

namespace {

// The work GameClips() does on its first call, repeated (GameClips itself caches): every design
// synthesised, side by side as the game does it, and made into clips.
void BM_AudioSynthesiseAllSounds(benchmark::State& state) {
    for (auto _ : state) {
        std::vector<content::sounds::NamedClip> clips = content::sounds::SynthesiseGameClips();
        benchmark::DoNotOptimize(clips.data());
    }
}
BENCHMARK(BM_AudioSynthesiseAllSounds)->Unit(benchmark::kMillisecond);

// One frame's update of N playing GameSounds (ambient, moving) plus the mixer rendering 1/60 s.
void BM_AudioFrameWithSources(benchmark::State& state) {
    Engine::Get().Reset();
    AudioSystem::Get().Open(AudioBackend::Loopback, 44100);
    GameObject::Create("Camera")->AddComponent<AudioListener>();
    std::vector<float> tone(44100);
    for (size_t i = 0; i < tone.size(); ++i)
        tone[i] = (i % 100 < 50) ? 0.2f : -0.2f;
    AudioClipPtr clip = AudioClip::Create("buzz", 1, 44100, tone);
    const int n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i) {
        Ref<GameSound> s =
            Audio::PlayClipAt(clip, {static_cast<float>(i % 10), 0, static_cast<float>(i)}, 1.0f, 1.0f);
        s->source->loop = true;
        s->isAmbient = true;
        s->source->maxDistance = 100.0f;
    }
    std::vector<float> out(2 * 735);
    for (auto _ : state) {
        Engine::Get().Frame(1.0f / 60.0f);
        AudioSystem::Get().RenderLoopback(out);
    }
    state.counters["voices"] = AudioSystem::Get().activeVoices();
    Engine::Get().Reset();
    AudioSystem::Get().Close();
}
BENCHMARK(BM_AudioFrameWithSources)->Arg(16)->Arg(64)->Unit(benchmark::kMicrosecond);

}  // namespace
