// Boats and water: loops for the motor, the hull on water and the wind in the air, and the
// one-shots of splashing, sinking, hitting and launching.

#include <algorithm>
#include <cmath>
#include <numbers>

#include "content/sounds/detail/Designs.h"

namespace content::sounds::detail {

namespace {
constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;
using K = Biquad::Kind;

// The curve keeps its own copy of v and ignores the time passed in, so it stays valid after this
// call returns.
Curve Const(float v) {
    return [v](float) { return v; };
}
// Modulators of a loop must repeat a whole number of times per loop.
float Wobble(float t, float hz, float depth) {
    // The peak is 1 for any depth and the trough is 1 - 2 × depth: a depth of 0.35 swings between
    // 0.3 and 1. A depth above 0.5 takes the trough below zero, as in Drown with 0.6.
    return 1.0f - depth + depth * std::sin(kTwoPi * hz * t);
}

// Takes `loop` seconds plus an overlap out of a longer render and folds it, after the filters settled.
Buffer LoopOf(const Buffer& rendered, float warm, float loop, bool equalPower) {
    // The render must be longer than warm. What remains after the cut is the loop plus its
    // overlap, as FoldLoop needs: the engine renders 2.8 s, drops 0.5 s and passes on 2.3 s for a
    // 2 s loop, so 0.3 s folds over the start.
    Buffer part(rendered.begin() + static_cast<std::ptrdiff_t>(Frames(warm)), rendered.end());
    return FoldLoop(part, Frames(loop), equalPower);
}
}  // namespace

// Tone and noise stay in separate buffers until both are folded, because they need different
// folds. A new loop length means checking each frequency again: 11.5 Hz gives 23 whole pulses in 2
// s, but 34.5 in 3 s.
Buffer EngineLoop() {
    // 2 s loop; every frequency is a multiple of 0.5 Hz, so the tonal layer repeats exactly.
    const float loop = 2.0f, warm = 0.5f, overlap = 0.3f, total = warm + loop + overlap;
    // The swing goes round once in 2 s and averages out, so the saw completes 46 × 2 = 92 whole
    // cycles per loop. The two voices below use the same curve an octave up and an octave down,
    // which keeps them in step with it.
    const auto pitch = [](float t) { return 46.0f + 0.8f * std::sin(kTwoPi * 0.5f * t); };
    Buffer tone;
    AddTone(tone, 0, total, Wave::Saw, pitch, Const(0.5f));
    AddTone(
        tone, 0, total, Wave::Square, [&](float t) { return 2.0f * pitch(t); }, Const(0.16f));
    AddTone(
        tone, 0, total, Wave::Sine, [&](float t) { return 0.5f * pitch(t); }, Const(0.45f));
    // Cylinder firing: the putter of an outboard.
    for (size_t i = 0; i < tone.size(); ++i) {
        // Squaring deepens and sharpens the pulse: the trough of 0.3 becomes 0.09 while the peak
        // stays at 1.
        const float pulse = Wobble(Seconds(i), 11.5f, 0.35f);
        tone[i] *= pulse * pulse;
    }
    Lowpass(tone, 900.0f, 1.3f);
    Buffer rumble;
    AddNoise(
        rumble, 0, total, 11, [](float t) { return 0.35f * Wobble(t, 11.5f, 0.4f); }, K::LowPass,
        Const(320.0f), 0.9f);
    AddNoise(rumble, 0, total, 12, Const(0.05f), K::BandPass, Const(2400.0f), 1.5f);  // prop wash hiss
    // Linear, since the overlap repeats the start and weights that add up to 1 give the same wave
    // back. Equal-power weights would bulge in the middle of the fold, where 0.707 + 0.707 = 1.41.
    Buffer out = LoopOf(tone, warm, loop, false);
    // Noise in the overlap is unrelated to the start, so here the powers must add up: 0.707² +
    // 0.707² = 1 keeps the loudness level across the seam.
    MixInto(out, LoopOf(rumble, warm, loop, true), 1.0f);
    SoftClip(out, 1.6f);
    Normalize(out, 0.7f);
    return out;
}

// The noise layers have different seeds, so they do not move as one. Their modulators fit the 3 s
// loop: 2/3 Hz goes round twice, while 1/3 Hz and the sweep from 650 to 1150 Hz go round once.
Buffer WaterLoop() {
    const float loop = 3.0f, warm = 0.3f, overlap = 0.4f, total = warm + loop + overlap;
    Buffer b;
    AddNoise(
        b, 0, total, 21, [](float t) { return 0.5f * Wobble(t, 2.0f / 3.0f, 0.3f); }, K::BandPass,
        [](float t) { return 900.0f + 250.0f * std::sin(kTwoPi * t / 3.0f); }, 0.6f);
    AddNoise(
        b, 0, total, 22, [](float t) { return 0.7f * Wobble(t, 1.0f / 3.0f, 0.4f); }, K::LowPass,
        Const(260.0f));
    AddNoise(b, 0, total, 23, Const(0.02f), K::HighPass, Const(4500.0f));
    Noise n(24);
    // Droplets start after the warm-up and at the latest at 3.65 s of 3.7 s, which leaves one of
    // about 30 ms room to finish.
    for (int i = 0; i < 28; ++i)
        AddDroplet(b, n.Uniform(warm, warm + loop + overlap - 0.05f), n.Uniform(700, 2200), 0.12f);
    b.resize(Frames(total));
    Buffer out = LoopOf(b, warm, loop, true);
    Normalize(out, 0.6f);
    return out;
}

// Built like WaterLoop, without droplets. The Q of 4 narrows the first band into a whistle between
// 370 and 930 Hz. All layers are noise, so one equal-power fold serves the whole mix.
Buffer WindLoop() {
    const float loop = 3.0f, warm = 0.3f, overlap = 0.5f, total = warm + loop + overlap;
    Buffer b;
    // A whistle that swings up and down once per loop, over a soft roar.
    AddNoise(
        b, 0, total, 31, [](float t) { return 0.5f * Wobble(t, 2.0f / 3.0f, 0.35f); }, K::BandPass,
        [](float t) { return 650.0f + 280.0f * std::sin(kTwoPi * t / 3.0f); }, 4.0f);
    AddNoise(
        b, 0, total, 32, [](float t) { return 0.6f * Wobble(t, 1.0f / 3.0f, 0.3f); }, K::LowPass,
        Const(420.0f));
    AddNoise(b, 0, total, 33, Const(0.02f), K::HighPass, Const(3000.0f));
    Buffer out = LoopOf(b, warm, loop, true);
    Normalize(out, 0.55f);
    return out;
}

// A higher variant is a bigger splash: variant 2 has size 1.5, so the burst lasts 0.3 s, the spray
// 0.825 s, and the thump starts at 87 Hz instead of 130. Each variant uses three seeds in a row,
// and the step of 7 keeps variants apart.
Buffer Splash(int variant) {
    const float size = 1.0f + 0.25f * static_cast<float>(variant);
    const uint32_t seed = 100u + static_cast<uint32_t>(variant) * 7u;
    Buffer b;
    AddNoise(
        b, 0, 0.2f * size, seed, [](float t) { return AttackDecay(t, 0.003f, 0.05f); }, K::BandPass,
        [](float t) { return Exp(2200.0f, 700.0f, t, 0.15f); }, 0.8f);
    AddNoise(
        b, 0.01f, 0.55f * size, seed + 1, [=](float t) { return 0.6f * AttackDecay(t, 0.02f, 0.12f * size); },
        K::LowPass, [](float t) { return Exp(3500.0f, 900.0f, t, 0.4f); });
    AddTone(
        b, 0, 0.12f, Wave::Sine, [=](float t) { return Exp(130.0f / size, 55.0f, t, 0.1f); },
        [](float t) { return 0.5f * AttackDecay(t, 0.002f, 0.04f); });
    Noise n(seed + 2);
    for (int i = 0; i < 14; ++i)
        AddDroplet(b, n.Uniform(0.05f, 0.45f * size), n.Uniform(900, 2600), n.Uniform(0.1f, 0.3f));
    FadeEnds(b, 0.001f, 0.05f);
    // The peak is set after the fades, so it counts what they leave; a later fade could lower the
    // loudest sample again.
    Normalize(b, 0.8f);
    return b;
}

Buffer Drown(int variant) {
    const uint32_t seed = 200u + static_cast<uint32_t>(variant) * 13u;
    const float length = 1.6f + 0.3f * static_cast<float>(variant);
    Buffer b;
    // Gurgle: low noise that chokes off as the boat goes under.
    AddNoise(
        b, 0, length, seed,
        [=](float t) {
            // The envelope ends at 0.05 s plus 0.9 of the length, which is 1.49 s of 1.6 s for
            // variant 0. The wobble crosses zero twice in each cycle, which cuts the noise into
            // gurgles.
            return 0.5f * AttackRelease(t, 0.05f, length * 0.4f, length * 0.5f) * Wobble(t, 7.0f, 0.6f);
        },
        K::LowPass, [=](float t) { return Exp(1400.0f, 250.0f, t, length); }, 2.0f);
    Noise n(seed + 1);
    for (int i = 0; i < 40; ++i) {
        // Bubbles thin out over time.
        float u = n.Uniform(0, 1);
        // Squaring a uniform draw crowds the starts towards zero: on average half the bubbles fall
        // in the first quarter of the span. The last 0.1 s is kept free so that a late bubble can
        // end.
        AddDroplet(b, u * u * (length - 0.1f), n.Uniform(260, 900), n.Uniform(0.2f, 0.45f));
    }
    AddTone(
        b, length - 0.25f, 0.2f, Wave::Sine, [](float t) { return Exp(180.0f, 520.0f, t, 0.12f); },
        [](float t) { return 0.4f * AttackDecay(t, 0.005f, 0.05f); });
    FadeEnds(b, 0.005f, 0.1f);
    Normalize(b, 0.8f);
    return b;
}

// k makes a stronger hit longer and darker: at strength 2 it is 2.4, so the thud lasts 0.72 s and
// starts at 77 Hz, and the noise cutoff starts at 1042 Hz instead of 2500.
Buffer Impact(int strength) {
    const float k = 1.0f + 0.7f * static_cast<float>(strength);
    const uint32_t seed = 300u + static_cast<uint32_t>(strength);
    Buffer b;
    AddTone(
        b, 0, 0.3f * k, Wave::Sine, [=](float t) { return Exp(120.0f / std::sqrt(k), 42.0f, t, 0.2f * k); },
        [=](float t) { return AttackDecay(t, 0.002f, 0.05f * k); });
    AddNoise(
        b, 0, 0.25f * k, seed, [=](float t) { return 0.6f * AttackDecay(t, 0.001f, 0.035f * k); }, K::LowPass,
        [=](float t) { return Exp(2500.0f / k, 400.0f, t, 0.15f); }, 1.0f);
    AddNoise(
        b, 0, 0.03f, seed + 10, [](float t) { return 0.4f * AttackDecay(t, 0.0005f, 0.006f); }, K::BandPass,
        Const(2600.0f), 1.5f);
    if (strength >= 1) {  // water thrown up by a harder hit
        Buffer s = Splash(strength);
        MixInto(b, s, 0.25f * static_cast<float>(strength));
    }
    SoftClip(b, 1.0f + 0.5f * static_cast<float>(strength));
    FadeEnds(b, 0.0005f, 0.04f);
    // Strengths 0 to 2 peak at 0.6, 0.75 and 0.9. Strength 3 would ask for 1.05, outside the range
    // Normalize takes.
    Normalize(b, 0.6f + 0.15f * static_cast<float>(strength));
    return b;
}

Buffer ImpactOther(int variant) {
    const float tune = 1.0f + 0.12f * static_cast<float>(variant);
    const uint32_t seed = 400u + static_cast<uint32_t>(variant);
    Buffer exciter;
    // The knock decays in hundredths of a second, but its buffer lasts 0.5 s: b gets the same
    // length, and the silence after the knock is where the resonances ring.
    AddNoise(exciter, 0, 0.5f, seed, [](float t) { return AttackDecay(t, 0.0005f, 0.01f); });
    // Two hollow hull resonances rung by the knock.
    Buffer b(exciter.size(), 0.0f);
    Biquad r1(K::BandPass, 310.0f * tune, 9.0f), r2(K::BandPass, 770.0f * tune, 7.0f);
    for (size_t i = 0; i < exciter.size(); ++i)
        b[i] = 2.5f * r1.Process(exciter[i]) + 1.5f * r2.Process(exciter[i]);
    AddTone(
        b, 0, 0.2f, Wave::Sine, [=](float t) { return Exp(190.0f * tune, 90.0f, t, 0.15f); },
        [](float t) { return 0.5f * AttackDecay(t, 0.001f, 0.04f); });
    MixInto(b, exciter, 0.3f);
    FadeEnds(b, 0.0005f, 0.08f);
    Normalize(b, 0.75f);
    return b;
}

Buffer Crash(int variant) {
    const uint32_t seed = 500u + static_cast<uint32_t>(variant) * 5u;
    const float length = 1.4f + 0.2f * static_cast<float>(variant);
    Buffer b;
    AddTone(
        b, 0, 1.3f, Wave::Sine, [](float t) { return Exp(75.0f, 28.0f, t, 0.6f); },
        [](float t) { return AttackDecay(t, 0.002f, 0.25f); });
    // Crunch: a rattle of debris grains that thins out.
    Noise n(seed);
    for (int i = 0; i < 70; ++i) {
        float u = n.Uniform(0, 1);
        // Grains start in the first 70% of the length, crowded early by the square: in variant 0,
        // u = 0.5 gives 0.245 s and u = 1 gives 0.98 s.
        float at = u * u * (length * 0.7f);
        float g = 0.5f * std::exp(-at * 2.5f) * n.Uniform(0.4f, 1.0f);
        float hz = n.Uniform(900, 3200);
        // Each grain has its own noise, from seed + 1 to seed + 70. The blast below uses seed +
        // 99, clear of that range.
        AddNoise(
            b, at, 0.06f, seed + 1u + static_cast<uint32_t>(i),
            [=](float t) { return g * AttackDecay(t, 0.0005f, 0.012f); }, K::BandPass, Const(hz), 1.2f);
    }
    AddNoise(
        b, 0, length, seed + 99, [](float t) { return 0.7f * AttackDecay(t, 0.002f, 0.18f); }, K::LowPass,
        [](float t) { return Exp(5000.0f, 500.0f, t, 0.8f); });
    MixInto(b, Splash(2), 0.5f);
    SoftClip(b, 2.2f);
    FadeEnds(b, 0.0005f, 0.15f);
    Normalize(b, 0.9f);
    return b;
}

// The envelopes fit their voices, so neither is cut off while loud: the rush needs 0.12 + 0.08 +
// 0.4 = 0.6 s of 0.65 s, and the triangle 0.05 + 0.1 + 0.3 = 0.45 s, exactly its length.
Buffer TakeOff() {
    Buffer b;
    AddNoise(
        b, 0, 0.65f, 600, [](float t) { return 0.8f * AttackRelease(t, 0.12f, 0.08f, 0.4f); }, K::BandPass,
        [](float t) { return Exp(350.0f, 2300.0f, t, 0.5f); }, 1.4f);
    AddTone(
        b, 0.02f, 0.45f, Wave::Triangle, [](float t) { return Exp(170.0f, 430.0f, t, 0.4f); },
        [](float t) { return 0.18f * AttackRelease(t, 0.05f, 0.1f, 0.3f); });
    AddNoise(
        b, 0, 0.3f, 601, [](float t) { return 0.35f * AttackDecay(t, 0.004f, 0.08f); }, K::LowPass,
        Const(2500.0f));
    FadeEnds(b, 0.002f, 0.05f);
    Normalize(b, 0.75f);
    return b;
}

Buffer JumpRamp() {
    Buffer b;
    AddTone(
        b, 0, 0.2f, Wave::Sine, [](float t) { return Exp(170.0f, 65.0f, t, 0.12f); },
        [](float t) { return AttackDecay(t, 0.001f, 0.05f); });
    AddNoise(
        b, 0, 0.08f, 700, [](float t) { return 0.5f * AttackDecay(t, 0.0005f, 0.015f); }, K::BandPass,
        Const(950.0f), 1.2f);
    // The spring of the ramp throwing the boat up.
    AddTone(
        b, 0.03f, 0.5f, Wave::Triangle,
        [](float t) { return Exp(220.0f, 640.0f, t, 0.3f) * (1.0f + 0.03f * std::sin(kTwoPi * 14.0f * t)); },
        [](float t) { return 0.3f * AttackDecay(t, 0.01f, 0.15f); });
    AddNoise(
        b, 0.05f, 0.45f, 701, [](float t) { return 0.4f * AttackRelease(t, 0.1f, 0.05f, 0.3f); }, K::BandPass,
        [](float t) { return Exp(500.0f, 2800.0f, t, 0.4f); }, 1.2f);
    FadeEnds(b, 0.0005f, 0.05f);
    Normalize(b, 0.8f);
    return b;
}

Buffer BoostStart(int strength) {
    const float s = static_cast<float>(strength);
    const float length = 0.75f + 0.25f * s;
    const uint32_t seed = 800u + static_cast<uint32_t>(strength);
    Buffer b;
    AddNoise(
        b, 0, 0.05f, seed, [](float t) { return 0.6f * AttackDecay(t, 0.0005f, 0.01f); }, K::BandPass,
        Const(3200.0f), 1.0f);
    // The release takes what attack and hold leave, so the envelope ends at length - 0.01 for any
    // strength. Changing the attack or the hold needs the opposite change in the release.
    AddNoise(
        b, 0, length, seed + 1,
        [=](float t) { return 0.7f * AttackRelease(t, 0.04f, 0.25f + 0.1f * s, length - 0.3f - 0.1f * s); },
        K::LowPass, [=](float t) { return Exp(400.0f, 2500.0f + 1500.0f * s, t, length * 0.6f); }, 1.2f);
    // The saw gets its own buffer so that the low-pass below dulls it without touching the noise
    // already in b.
    Buffer jet;
    AddTone(
        jet, 0, length, Wave::Saw, [=](float t) { return Exp(90.0f, 220.0f + 80.0f * s, t, length * 0.5f); },
        [=](float t) { return 0.35f * AttackRelease(t, 0.05f, 0.2f + 0.1f * s, length - 0.25f - 0.1f * s); });
    Lowpass(jet, 1200.0f + 600.0f * s);
    MixInto(b, jet, 1.0f);
    SoftClip(b, 1.5f + 0.5f * s);
    FadeEnds(b, 0.001f,
             0.35f + 0.1f * s);  // the saturation above holds the level up, so let it die away here
    // The cap takes effect from strength 3, where 0.65 + 0.3 = 0.95 is held at 0.9.
    Normalize(b, std::min(0.9f, 0.65f + 0.1f * s));  // the top level stays clear of clipping
    return b;
}

}  // namespace content::sounds::detail
