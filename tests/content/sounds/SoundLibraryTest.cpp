// The synthesised sounds: complete, clean at the edges, seamless where they loop, and shaped the way
// the game uses them (flips rise, impacts and boosts grow with strength).

#include <gtest/gtest.h>

#include <utility>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>

#include "../../support/EngineFixture.h"
#include "audio/Sound.h"
#include "content/sounds/SoundLibrary.h"
#include "content/sounds/detail/Designs.h"
#include "core/The.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"

using content::sounds::GameClips;
using content::sounds::NamedClip;
namespace synth = content::sounds::detail;

namespace {

std::vector<float> Samples(const engine::AudioClip& c) {
    std::vector<float> s(c.pcm().size());
    for (size_t i = 0; i < s.size(); ++i)
        s[i] = static_cast<float>(c.pcm()[i]) / 32767.0f;
    return s;
}
float Rms(const std::vector<float>& s, size_t from, size_t to) {
    double sum = 0;
    for (size_t i = from; i < to; ++i)
        sum += static_cast<double>(s[i]) * s[i];
    return static_cast<float>(std::sqrt(sum / static_cast<double>(std::max<size_t>(1, to - from))));
}
float Energy(const std::vector<float>& s) {
    double sum = 0;
    for (float v : s)
        sum += static_cast<double>(v) * v;
    return static_cast<float>(sum);
}

// How far the step from the last sample back to the first stands out from the steps inside the
// clip: 1 is an ordinary step, a hard cut in filtered material is many times more.
float SeamJump(const std::vector<float>& s) {
    double sq = 0;
    for (size_t i = 1; i < s.size(); ++i)
        sq += static_cast<double>(s[i] - s[i - 1]) * (s[i] - s[i - 1]);
    const float typical = static_cast<float>(std::sqrt(sq / static_cast<double>(s.size() - 1)));
    return std::fabs(s.front() - s.back()) / typical;
}

const NamedClip* Find(const std::string& name) {
    for (const NamedClip& c : GameClips())
        if (c.name == name) return &c;
    return nullptr;
}

TEST(SoundLibraryTest, EveryClipIsThereAudibleAndUnclipped) {
    const auto& clips = GameClips();
    std::map<std::string, int> names;
    for (const NamedClip& c : clips) {
        SCOPED_TRACE(c.name);
        ASSERT_NE(c.clip, nullptr);
        EXPECT_EQ(c.clip->name(), c.name);
        EXPECT_EQ(++names[c.name], 1);
        EXPECT_EQ(c.clip->channels(), 1);
        EXPECT_GT(c.clip->length(), 0.04f);
        EXPECT_LT(c.clip->length(), 3.5f);
        const std::vector<float> s = Samples(*c.clip);
        float peak = 0;
        for (float v : s)
            peak = std::max(peak, std::fabs(v));
        EXPECT_LE(peak, 0.95f);
        EXPECT_GE(peak, 0.4f);
        EXPECT_GT(Rms(s, 0, s.size()), 0.03f);
        if (!c.loops) {
            // One-shots start and end at rest, so they never click in or out.
            EXPECT_LT(std::fabs(s.front()), 0.01f);
            EXPECT_LT(std::fabs(s.back()), 0.01f);
        }
    }
}

TEST(SoundLibraryTest, LoopsRunIntoThemselvesWithoutASeam) {
    int loops = 0;
    for (const NamedClip& c : GameClips()) {
        if (!c.loops) continue;
        ++loops;
        SCOPED_TRACE(c.name);
        const std::vector<float> s = Samples(*c.clip);
        EXPECT_LT(SeamJump(s), 3.0f);
        // No swell or dip across the seam either: the level just before and after it match.
        const size_t w = static_cast<size_t>(c.clip->frequency() / 20);
        const float before = Rms(s, s.size() - w, s.size()), after = Rms(s, 0, w);
        EXPECT_NEAR(after / before, 1.0f, 0.35f);
    }
    EXPECT_EQ(loops, 3);  // motor, water, wind
}

TEST(SoundLibraryTest, TheSeamCheckCatchesAPlainCut) {
    // Filtered noise cut out of a longer stretch without folding is exactly the click the loops must
    // not have; folded, the same material passes.
    const size_t loop = synth::Frames(1.0f), from = synth::Frames(0.5f);
    float cutJump = 0;
    for (uint32_t seed = 1; seed <= 8; ++seed) {  // averaged, so one lucky cut does not decide
        synth::Buffer n;
        synth::AddNoise(
            n, 0, 2.0f, seed, [](float) { return 0.5f; }, synth::Biquad::Kind::LowPass,
            [](float) { return 300.0f; });
        synth::Buffer cut(n.begin() + static_cast<std::ptrdiff_t>(from),
                          n.begin() + static_cast<std::ptrdiff_t>(from + loop));
        cutJump += SeamJump(cut) / 8.0f;
        synth::Buffer tail(n.begin() + static_cast<std::ptrdiff_t>(from),
                           n.begin() + static_cast<std::ptrdiff_t>(from + loop + loop / 5));
        synth::Buffer folded = synth::FoldLoop(tail, loop, true);
        ASSERT_EQ(folded.size(), loop);
        EXPECT_LT(SeamJump(folded), 3.0f);
    }
    EXPECT_GT(cutJump, 5.0f);
}

// Frequency of the strongest spectral peak between 200 and 2000 Hz, just after the attack.
float Pitch(const std::vector<float>& s, int rate) {
    const size_t from = static_cast<size_t>(0.06f * static_cast<float>(rate)),
                 len = static_cast<size_t>(0.1f * static_cast<float>(rate));
    float best = 0;
    double bestPower = -1;
    for (float hz = 200.0f; hz < 2000.0f; hz += 2.0f) {
        double re = 0, im = 0;
        const double w = 2.0 * 3.14159265358979 * hz / rate;
        for (size_t i = 0; i < len; ++i)
            re += s[from + i] * std::cos(w * i), im += s[from + i] * std::sin(w * i);
        if (re * re + im * im > bestPower) bestPower = re * re + im * im, best = hz;
    }
    return best;
}

TEST(SoundLibraryTest, FlipsRiseAndStrengthsGrow) {
    float previous = 0;
    for (int i = 0; i < 5; ++i) {
        const NamedClip* c = Find("flips_" + std::to_string(i));
        ASSERT_NE(c, nullptr);
        float p = Pitch(Samples(*c->clip), c->clip->frequency());
        EXPECT_GT(p, previous * 1.05f) << "flip " << i << " at " << p << " Hz";
        previous = p;
    }
    for (const auto& [kind, count] : {std::pair{"impactSounds", 3}, std::pair{"boostStartSounds", 4}}) {
        float energy = 0;
        for (int i = 0; i < count; ++i) {
            const NamedClip* c = Find(std::string(kind) + "_" + std::to_string(i));
            ASSERT_NE(c, nullptr);
            float e = Energy(Samples(*c->clip));
            EXPECT_GT(e, energy * 1.2f) << kind << " " << i;
            energy = e;
        }
    }
}

TEST(SoundLibraryTest, MakingThemLeavesTheGameRandomSourceAlone) {
    engine::Random::InitState(99);
    const float expected = engine::Random::value();
    engine::Random::InitState(99);
    synth::Buffer b = synth::Splash(1);
    ASSERT_FALSE(b.empty());
    EXPECT_EQ(engine::Random::value(), expected);
    EXPECT_EQ(synth::Splash(1), b);  // and they come out the same every time
}

class SoundTableTest : public testing_support::EngineTest {};

TEST_F(SoundTableTest, SceneObjectHoldsEveryClipAndRegisters) {
    Sound* sound = content::sounds::CreateSoundObject();
    ASSERT_NE(sound, nullptr);
    EXPECT_EQ(The::sound.get(), sound);
    EXPECT_EQ(sound->gameObject()->name, "Sound");
    for (const Sound::Clip* c :
         {&sound->perfectSound, &sound->waterSound, &sound->midAir, &sound->takeOff, &sound->jumpRamp,
          &sound->getCrown, &sound->loseCrown, &sound->coinCollect, &sound->fuelCollect,
          &sound->luckyFindCollect, &sound->challengeCompletedPopup, &sound->confettiBurst,
          &sound->coinExplosion, &sound->click, &sound->popup, &sound->coinCount, &sound->socialUnlock,
          &sound->engineSound})
        EXPECT_NE(*c, nullptr);
    const struct {
        const Sound::Clips* list;
        size_t size;
    } lists[] = {{&sound->drownSounds, 2},       {&sound->flips, 5},
                 {&sound->upgradeSounds, 3},     {&sound->boostStartSounds, 4},
                 {&sound->touchWaterSounds, 3},  {&sound->impactSounds, 3},
                 {&sound->impactOtherSounds, 2}, {&sound->crashSounds, 2}};
    for (const auto& l : lists) {
        EXPECT_EQ(l.list->size(), l.size);
        for (const auto& c : *l.list)
            EXPECT_NE(c, nullptr);
    }
    // A second scene load shares the same clips rather than synthesising again.
    Sound* again = content::sounds::CreateSoundObject();
    EXPECT_EQ(again->flips[3], sound->flips[3]);
}

}  // namespace
