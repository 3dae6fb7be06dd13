#pragma once
// A small synthesiser for the game's sounds: noise, oscillators, filters and envelopes on mono float
// buffers at one sample rate. Its noise has its own seeds, so building sounds never disturbs the
// game's random source (seeded runs must replay the same).

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

namespace content::sounds::detail {

inline constexpr int kRate = 44100;  // Hz
using Buffer = std::vector<float>;

size_t Frames(float seconds);
float Seconds(size_t frames);

// White noise in [-1, 1], reproducible per seed.
class Noise {
  public:
    explicit Noise(uint32_t seed) : state_(seed * 2654435761u + 1u) {}
    float Next();
    float Uniform(float lo, float hi);  // [lo, hi]

  private:
    uint32_t state_;
};

// RBJ biquad. Coefficients can be changed while it runs (sweeps) without resetting its state.
class Biquad {
  public:
    enum class Kind { LowPass, HighPass, BandPass };
    Biquad(Kind kind, float hz, float q) : kind_(kind) { Set(hz, q); }
    void Set(float hz, float q);
    float Process(float x);

  private:
    Kind kind_;
    float b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
    float x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

enum class Wave { Sine, Triangle, Saw, Square };

// Function of time since the voice started (seconds).
using Curve = std::function<float(float)>;

// Adds a voice starting at `start` seconds for `length` seconds: frequency and amplitude follow their
// curves. Saw and square are band-limited (polyBLEP) so high notes do not alias into hiss.
void AddTone(Buffer& out, float start, float length, Wave wave, const Curve& hz, const Curve& amp,
             float phase = 0.0f);
// Adds filtered noise: `filter` (may be empty) gets the cutoff and Q curves, updated every 16 samples.
void AddNoise(Buffer& out, float start, float length, uint32_t seed, const Curve& amp,
              Biquad::Kind kind = Biquad::Kind::LowPass, const Curve& hz = {}, float q = 0.707f);
// A bell-like partial set (1, 2.76, 5.40, 8.93 × f) with a bright, quickly dying top.
void AddBell(Buffer& out, float start, float hz, float length, float gain);
// A water droplet: a sine that rises in pitch as it dies, about 30 ms.
void AddDroplet(Buffer& out, float start, float hz, float gain);

// Envelopes.
float AttackDecay(float t, float attack, float decayTime);  // linear attack, exponential decay (1/e time)
float AttackRelease(float t, float attack, float hold, float release);  // linear up, flat, linear down
float Exp(float from, float to, float t, float duration);  // exponential glide, clamped to duration

void Lowpass(Buffer& b, float hz, float q = 0.707f);
void Highpass(Buffer& b, float hz, float q = 0.707f);
// Gentle saturation: glues layers and keeps peaks round.
void SoftClip(Buffer& b, float drive);
// Scales so the loudest sample is `peak` (0..1).
void Normalize(Buffer& b, float peak);
// Short fades at both ends, so one-shots never start or end on a step.
void FadeEnds(Buffer& b, float fadeIn, float fadeOut);
// Takes a buffer of loopFrames + overlap frames and folds the overlap back over the start, so the
// last sample runs straight into the first. Equal-power for uncorrelated material (noise), linear
// for periodic material that repeats exactly over the loop.
Buffer FoldLoop(const Buffer& b, size_t loopFrames, bool equalPower);
void MixInto(Buffer& dst, const Buffer& src, float gain);

}  // namespace content::sounds::detail
