// Rewards and interface: bright, short and pitched, so they read over the motor and the water.

#include <cmath>
#include <numbers>

#include "content/sounds/detail/Designs.h"

namespace content::sounds::detail {

namespace {
constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;
using K = Biquad::Kind;

// Wraps a fixed value as a Curve, for voices whose pitch or cutoff does not move.
Curve Const(float v) {
    return [v](float) { return v; };
}
// Equal temperament, where 12 semitones double the frequency: Note(12) is 1046.5 Hz and Note(-12)
// about 261.6 Hz.
float Note(float semitonesFromC5) {
    return 523.25f * std::pow(2.0f, semitonesFromC5 / 12.0f);
}

// A plucked, slightly hollow note: triangle body with a square edge, filtered.
void AddPluck(Buffer& b, float at, float hz, float length, float gain) {
    // The note is made in a buffer of its own, starting at time 0, so the low-pass below colours
    // this pluck alone and not what b already holds.
    Buffer v;
    AddTone(v, 0, length, Wave::Triangle, Const(hz),
            [=](float t) { return gain * AttackDecay(t, 0.003f, length * 0.3f); });
    AddTone(v, 0, length, Wave::Square, Const(hz),
            [=](float t) { return 0.25f * gain * AttackDecay(t, 0.002f, length * 0.15f); });
    Lowpass(v, 5000.0f);
    // Moves the note to its start time by putting Frames(at) zeros before it; MixInto then
    // lengthens b when the note runs past its end.
    Buffer pad(Frames(at), 0.0f);
    pad.insert(pad.end(), v.begin(), v.end());
    MixInto(b, pad, 1.0f);
}

// Bells start between from and to, and each rings for 0.25 s, so the buffer can grow to 0.25 s
// past to.
void AddSparkle(Buffer& b, float from, float to, int count, uint32_t seed, float gain) {
    Noise n(seed);
    for (int i = 0; i < count; ++i)
        AddBell(b, n.Uniform(from, to), n.Uniform(2500.0f, 5200.0f), 0.25f, gain * n.Uniform(0.3f, 1.0f));
}

// Fades come before the level is set, so the peak is measured on what remains after them; the
// other way round, a loudest sample inside a fade would leave the clip below its peak. The
// fade-out takes the last 50 ms, which is the whole of a clip as short as Click.
Buffer Finish(Buffer b, float peak) {
    FadeEnds(b, 0.0005f, 0.05f);
    Normalize(b, peak);
    return b;
}
}  // namespace

Buffer Flip(int index) {
    static constexpr float steps[] = {0, 2, 4, 7, 9, 12, 14, 16};
    // An index above 7 repeats the top step, while a negative one would read before the table, so
    // callers count from 0. Index 3 gives Note(7), about 784 Hz.
    const float hz = Note(steps[std::min(index, 7)]);
    Buffer b;
    // A whoosh under the note: its envelope lasts 0.05 + 0.03 + 0.1 = 0.18 s, just as long as the
    // sweep of the filter. The seed follows the index, so each flip has its own noise.
    AddNoise(
        b, 0, 0.2f, 900u + static_cast<uint32_t>(index),
        [](float t) { return 0.35f * AttackRelease(t, 0.05f, 0.03f, 0.1f); }, K::BandPass,
        [](float t) { return Exp(800.0f, 3200.0f, t, 0.18f); }, 1.5f);
    AddBell(b, 0.03f, hz, 0.5f, 0.5f);
    AddTone(b, 0.03f, 0.35f, Wave::Sine, Const(hz * 2.0f),
            [](float t) { return 0.12f * AttackDecay(t, 0.004f, 0.08f); });
    return Finish(b, 0.7f);
}

Buffer Perfect() {
    Buffer b;
    // A major chord climbing in 70 ms steps; the last bell starts at 0.21 s and rings 0.9 s, which
    // makes the clip 1.11 s long.
    const float notes[] = {12, 16, 19, 24};
    for (int i = 0; i < 4; ++i)
        AddBell(b, 0.07f * static_cast<float>(i), Note(notes[i]), 0.9f, 0.45f);
    // The same chord held lower down, with a 6 Hz vibrato of 0.4 percent. Its envelope reaches
    // zero at 1.09 s, just inside the 1.1 s voice.
    for (float n : {0.0f, 4.0f, 7.0f})
        AddTone(
            b, 0.0f, 1.1f, Wave::Triangle,
            [=](float t) { return Note(n) * (1.0f + 0.004f * std::sin(kTwoPi * 6.0f * t)); },
            [](float t) { return 0.12f * AttackRelease(t, 0.04f, 0.35f, 0.7f); });
    AddSparkle(b, 0.15f, 0.7f, 10, 1000, 0.15f);
    return Finish(b, 0.75f);
}

Buffer Upgrade(int variant) {
    // Each variant lifts the whole figure by two semitones, so variant 2 starts from Note(4),
    // about 659 Hz.
    const float root = static_cast<float>(variant) * 2.0f;
    Buffer b;
    const float steps[] = {0, 4, 7, 12};
    for (int i = 0; i < 4; ++i)
        AddPluck(b, 0.06f * static_cast<float>(i), Note(root + steps[i]), 0.35f, 0.4f);
    // A quiet glide up one octave that lands on the root at 0.25 s, about when the bell enters.
    AddTone(
        b, 0, 0.3f, Wave::Square, [=](float t) { return Exp(Note(root - 12), Note(root), t, 0.25f); },
        [](float t) { return 0.1f * AttackRelease(t, 0.02f, 0.15f, 0.12f); });
    AddBell(b, 0.24f, Note(root + 24), 0.6f, 0.35f);
    // Filters the sum of all layers, so a layer added after this line would keep its full
    // brightness.
    Lowpass(b, 9000.0f);
    return Finish(b, 0.75f);
}

Buffer GetCrown() {
    Buffer b;
    // Three rising steps 0.1 s apart; the held note at 0.3 s falls on the next beat and carries
    // the climb on to step 7.
    const float steps[] = {-5, 0, 4};
    for (int i = 0; i < 3; ++i)
        AddPluck(b, 0.1f * static_cast<float>(i), Note(steps[i]), 0.3f, 0.45f);
    // The held top note, with a little vibrato like a brass call.
    AddTone(
        b, 0.3f, 0.65f, Wave::Saw,
        [](float t) { return Note(7) * (1.0f + 0.006f * std::sin(kTwoPi * 5.5f * t)); },
        [](float t) { return 0.3f * AttackRelease(t, 0.02f, 0.3f, 0.3f); });
    AddBell(b, 0.3f, Note(19), 0.6f, 0.25f);
    Lowpass(b, 4500.0f, 0.9f);
    return Finish(b, 0.75f);
}

Buffer LoseCrown() {
    Buffer b;
    // Two falling steps 0.14 s apart, with the held note below them on the third beat, at 0.28 s.
    const float steps[] = {4, 0};
    for (int i = 0; i < 2; ++i)
        AddPluck(b, 0.14f * static_cast<float>(i), Note(steps[i]), 0.35f, 0.45f);
    // The exponent comes to -0.2 octave per second, so the note sags by about 1.7 semitones over
    // its 0.7 s.
    AddTone(
        b, 0.28f, 0.7f, Wave::Triangle,
        [](float t) { return Note(-3) * std::pow(2.0f, -0.4f * t / 12.0f * 6.0f); },
        [](float t) { return 0.45f * AttackRelease(t, 0.02f, 0.25f, 0.4f); });
    Lowpass(b, 2500.0f);
    return Finish(b, 0.7f);
}

Buffer CoinCollect() {
    Buffer b;
    AddTone(b, 0, 0.08f, Wave::Square, Const(987.77f),
            [](float t) { return 0.3f * AttackRelease(t, 0.002f, 0.05f, 0.02f); });
    // Starts 10 ms before the first tone's voice ends, so the two run together without a gap.
    AddTone(b, 0.07f, 0.3f, Wave::Square, Const(1318.5f),
            [](float t) { return 0.3f * AttackDecay(t, 0.002f, 0.09f); });
    AddBell(b, 0.07f, 2637.0f, 0.25f, 0.15f);
    Lowpass(b, 7000.0f);
    return Finish(b, 0.6f);
}

Buffer CoinCount() {
    Buffer b;
    AddTone(b, 0, 0.09f, Wave::Sine, Const(2637.0f),
            [](float t) { return 0.5f * AttackDecay(t, 0.001f, 0.02f); });
    // About a fifth above the first sine and quicker to die away, so the ping starts bright and
    // ends plain.
    AddTone(b, 0, 0.09f, Wave::Sine, Const(3951.0f),
            [](float t) { return 0.25f * AttackDecay(t, 0.001f, 0.012f); });
    AddNoise(
        b, 0, 0.01f, 1100, [](float t) { return 0.2f * AttackDecay(t, 0.0003f, 0.002f); }, K::HighPass,
        Const(5000.0f));
    return Finish(b, 0.5f);
}

Buffer CoinExplosion() {
    Buffer b;
    AddNoise(
        b, 0, 0.12f, 1200, [](float t) { return 0.6f * AttackDecay(t, 0.001f, 0.025f); }, K::LowPass,
        Const(3000.0f));
    AddTone(
        b, 0, 0.12f, Wave::Sine, [](float t) { return Exp(220.0f, 80.0f, t, 0.1f); },
        [](float t) { return 0.6f * AttackDecay(t, 0.001f, 0.04f); });
    // Its own generator, separate from the burst's seed, places and tunes the coins.
    Noise n(1201);
    const float pentatonic[] = {0, 2, 4, 7, 9};
    for (int i = 0; i < 16; ++i) {
        // Slots are 31.25 ms apart and the jitter is at most 30 ms, so the coins keep their order
        // while sounding uneven.
        float at = 0.03f + 0.5f * static_cast<float>(i) / 16.0f + n.Uniform(0.0f, 0.03f);
        // Uniform can return its upper bound, so 4.99 rather than 5 keeps the truncated index
        // within 0 to 4. The rounded draw adds either nothing or an octave.
        float hz = Note(12.0f + pentatonic[static_cast<int>(n.Uniform(0, 4.99f))] +
                        12.0f * std::round(n.Uniform(0, 1)));
        // Later coins are softer: the last one, i = 15, has gain 0.3 * 0.4 = 0.12.
        AddBell(b, at, hz, 0.3f, 0.3f * (1.0f - 0.04f * static_cast<float>(i)));
    }
    return Finish(b, 0.7f);
}

Buffer FuelCollect() {
    Buffer b;
    // The 25 Hz term swings the loudness between 0.2 and 1 of the envelope, a gurgle on top of the
    // rising pitch.
    AddTone(
        b, 0, 0.35f, Wave::Sine, [](float t) { return Exp(260.0f, 780.0f, t, 0.3f); },
        [](float t) {
            return 0.6f * AttackRelease(t, 0.01f, 0.2f, 0.12f) * (0.6f + 0.4f * std::sin(kTwoPi * 25.0f * t));
        });
    // Falls where the glide reaches its top pitch.
    AddDroplet(b, 0.3f, 1500.0f, 0.3f);
    return Finish(b, 0.65f);
}

Buffer LuckyFind() {
    Buffer b;
    const float pentatonic[] = {0, 2, 4, 7, 9};
    // Integer division picks the octave and the remainder picks the step: i = 7 gives 12 + 12 + 4
    // = 28 semitones.
    for (int i = 0; i < 12; ++i)
        AddBell(b, 0.05f * static_cast<float>(i),
                Note(12.0f + 12.0f * static_cast<float>(i / 5) + pentatonic[i % 5]), 0.5f, 0.3f);
    // The pad swells, holds and fades for 0.25 + 0.5 + 0.55 = 1.3 s, exactly its length, and
    // outlasts the bells, which end at 1.05 s.
    for (float n : {-3.0f, 1.0f, 4.0f})
        AddTone(
            b, 0, 1.3f, Wave::Sine,
            [=](float t) { return Note(n) * (1.0f + 0.003f * std::sin(kTwoPi * 5.0f * t)); },
            [](float t) { return 0.15f * AttackRelease(t, 0.25f, 0.5f, 0.55f); });
    AddNoise(
        b, 0.1f, 1.0f, 1300, [](float t) { return 0.06f * AttackDecay(t, 0.2f, 0.3f); }, K::HighPass,
        Const(6000.0f));
    return Finish(b, 0.75f);
}

Buffer ChallengePopup() {
    Buffer brass;
    for (float n : {0.0f, 4.0f, 7.0f})
        AddTone(brass, 0, 1.2f, Wave::Saw, Const(Note(n)),
                [](float t) { return 0.2f * AttackRelease(t, 0.03f, 0.5f, 0.6f); });
    // The octave joins 0.15 s late and is shorter by as much, so all four voices end together at
    // 1.2 s.
    AddTone(brass, 0.15f, 1.05f, Wave::Saw, Const(Note(12)),
            [](float t) { return 0.2f * AttackRelease(t, 0.03f, 0.4f, 0.6f); });
    // The brass opens up as it swells, then closes.
    Biquad f(K::LowPass, 600.0f, 1.2f);
    for (size_t i = 0; i < brass.size(); ++i) {
        // The cutoff peaks at 3600 Hz after 0.08 s and sinks back towards 600 Hz. Set computes a
        // sine and a cosine, so it runs on every 16th sample only.
        if (i % 16 == 0) f.Set(600.0f + 3000.0f * AttackDecay(Seconds(i), 0.08f, 0.4f), 1.2f);
        brass[i] = f.Process(brass[i]);
    }
    // Bell and sparkle are added after the filter has run, so they keep the high partials it would
    // remove.
    AddBell(brass, 0.15f, Note(24), 0.8f, 0.3f);
    AddSparkle(brass, 0.2f, 0.8f, 8, 1400, 0.12f);
    return Finish(brass, 0.8f);
}

Buffer Confetti() {
    Buffer b;
    AddNoise(
        b, 0, 0.05f, 1500, [](float t) { return 0.8f * AttackDecay(t, 0.0005f, 0.01f); }, K::HighPass,
        Const(900.0f));
    AddTone(
        b, 0, 0.06f, Wave::Sine, [](float t) { return Exp(320.0f, 110.0f, t, 0.05f); },
        [](float t) { return 0.6f * AttackDecay(t, 0.001f, 0.02f); });
    Noise n(1501);
    for (int i = 0; i < 60; ++i) {
        // Squaring u crowds the crackles towards the start, and later ones are softer: u = 0.5
        // lands at 0.22 s with its gain cut to 65 percent.
        float u = n.Uniform(0, 1);
        float at = 0.02f + u * u * 0.8f, hz = n.Uniform(2000.0f, 7000.0f),
              g = n.Uniform(0.25f, 0.6f) * (1.0f - u * 0.7f);
        // A seed per crackle gives each its own grain of noise; one seed for all would repeat the
        // same grain at different pitches.
        AddNoise(
            b, at, 0.02f, 1502u + static_cast<uint32_t>(i),
            [=](float t) { return g * AttackDecay(t, 0.0003f, 0.003f); }, K::BandPass, Const(hz), 2.0f);
    }
    return Finish(b, 0.7f);
}

Buffer Click() {
    Buffer b;
    AddTone(
        b, 0, 0.05f, Wave::Sine, [](float t) { return Exp(1900.0f, 1200.0f, t, 0.03f); },
        [](float t) { return 0.6f * AttackDecay(t, 0.0005f, 0.008f); });
    AddNoise(
        b, 0, 0.02f, 1600, [](float t) { return 0.4f * AttackDecay(t, 0.0002f, 0.003f); }, K::BandPass,
        Const(4200.0f), 1.0f);
    return Finish(b, 0.55f);
}

Buffer Popup() {
    Buffer b;
    AddTone(
        b, 0, 0.2f, Wave::Sine, [](float t) { return Exp(420.0f, 880.0f, t, 0.08f); },
        [](float t) { return 0.6f * AttackDecay(t, 0.005f, 0.05f); });
    // The same glide an octave higher, 10 ms later and much quieter, which adds an edge to the
    // sine.
    AddTone(
        b, 0.01f, 0.18f, Wave::Triangle, [](float t) { return Exp(840.0f, 1760.0f, t, 0.08f); },
        [](float t) { return 0.12f * AttackDecay(t, 0.005f, 0.04f); });
    return Finish(b, 0.6f);
}

Buffer SocialUnlock() {
    Buffer b;
    AddBell(b, 0, Note(16), 0.7f, 0.5f);
    AddBell(b, 0.16f, Note(21), 0.9f, 0.5f);
    // Lowered by 12 below, these sound an octave under the bells' register, and the top one is the
    // second bell's note an octave down.
    const float steps[] = {9, 13, 16, 21};
    for (int i = 0; i < 4; ++i)
        AddPluck(b, 0.3f + 0.05f * static_cast<float>(i), Note(steps[i] - 12), 0.3f, 0.25f);
    AddSparkle(b, 0.3f, 0.8f, 8, 1700, 0.12f);
    return Finish(b, 0.75f);
}

}  // namespace content::sounds::detail
