/*
 * Makes and shapes sample buffers. The Add functions work out pitch, cutoff and loudness from
 * curves read at the voice's own time, counted from its start, and add the result to a buffer,
 * lengthening it when needed, so voices can overlap in any order. The functions after the
 * envelopes work on a whole buffer: filtering, clipping, level, fades, loop folding and mixing.
 * Oscillator phase, noise state and filter memory belong to the call or object using them, so no
 * voice disturbs another.
 */
#include "content/sounds/detail/Synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace content::sounds::detail {

namespace {
constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;

// Rounds off a waveform's jump over one sample either side of the wrap, which reduces aliasing.
// With dt = 0.01 and t = 0.005 it gives -0.25, and a saw at -0.99 becomes -0.74.
float PolyBlep(float t, float dt) {
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0f;
    }
    if (t > 1.0f - dt) {
        t = (t - 1.0f) / dt;
        return t * t + t + t + 1.0f;
    }
    return 0.0f;
}
// sin(2 pi phase) for a phase in [0, 1): an odd polynomial on the quarter wave, within about 1e-7
// of the library's sine (far below a 16-bit sample's step) and several times cheaper, which is
// most of what the first scene load spends on sounds.
float SinTurns(float phase) {
    float x = phase - 0.5f;  // [-0.5, 0.5): sin(2 pi phase) = -sin(2 pi x)
    // Folds x into the quarter wave the polynomial is fitted to: phase 0.9 gives x = 0.4, folded
    // to 0.1, and the result is -0.588.
    if (x > 0.25f) x = 0.5f - x;
    else if (x < -0.25f) x = -0.5f - x;
    const float a = kTwoPi * x, a2 = a * a;  // |a| <= pi / 2
    const float p = 1.0f + a2 * (-1.6666667e-1f + a2 * (8.3333310e-3f + a2 * (-1.9840874e-4f +
                                                     a2 * (2.7525562e-6f - a2 * 2.3889859e-8f))));
    return -a * p;
}
// Gain for sample i of a voice of `count` samples: every voice tapers off over its last few
// milliseconds, so one cut short by its length never ends on a step (an audible click).
float Tail(size_t i, size_t count) {
    // The added 1 keeps the divisor below above zero. For 100 samples the taper is 26, and the
    // gain falls from 1 at sample 74 to 1/26 at sample 99.
    const size_t taper = std::min<size_t>(count / 4 + 1, 882);  // up to 20 ms
    return i + taper < count ? 1.0f : static_cast<float>(count - i) / static_cast<float>(taper);
}
}  // namespace

// Zero and negative times give 0, since a negative number cast to size_t would become a huge
// count.
size_t Frames(float seconds) {
    return seconds > 0.0f ? static_cast<size_t>(std::lround(seconds * kRate)) : 0;
}
float Seconds(size_t frames) {
    return static_cast<float>(frames) / kRate;
}

// A state of 0 would stay 0 through these shifts, so the state has to start from something else.
float Noise::Next() {
    // xorshift32: fast, and plenty random for the ear.
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    // The top 24 bits fit a float exactly; the range is -1 to 1 with both ends included.
    return static_cast<float>(state_ >> 8) / 8388607.5f - 1.0f;
}

float Noise::Uniform(float lo, float hi) {
    return lo + (hi - lo) * (Next() * 0.5f + 0.5f);
}

// Replaces the coefficients but not the stored samples, so a cutoff can move in mid-sound without
// restarting the filter.
void Biquad::Set(float hz, float q) {
    // Keeps the cutoff below half the sample rate, and the next line keeps q from dividing by
    // zero.
    hz = std::clamp(hz, 10.0f, kRate * 0.45f);
    q = std::max(q, 0.05f);
    const float w = kTwoPi * hz / kRate;
    const float cw = std::cos(w), alpha = std::sin(w) / (2.0f * q);
    const float a0 = 1.0f + alpha;
    float b0, b1, b2;
    switch (kind_) {
        case Kind::LowPass:
            b0 = (1.0f - cw) * 0.5f, b1 = 1.0f - cw, b2 = b0;
            break;
        case Kind::HighPass:
            b0 = (1.0f + cw) * 0.5f, b1 = -(1.0f + cw), b2 = b0;
            break;
        default:  // band-pass, 0 dB peak
            b0 = alpha, b1 = 0.0f, b2 = -alpha;
            break;
    }
    b0_ = b0 / a0, b1_ = b1 / a0, b2_ = b2 / a0;
    a1_ = -2.0f * cw / a0, a2_ = (1.0f - alpha) / a0;
}

float Biquad::Process(float x) {
    float y = b0_ * x + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
    // The older values must be moved first, or both slots would hold the newest sample.
    x2_ = x1_, x1_ = x, y2_ = y1_, y1_ = y;
    return y;
}

void AddTone(Buffer& out, float start, float length, Wave wave, const Curve& hz, const Curve& amp,
             float phase) {
    const size_t first = Frames(start), count = Frames(length);
    if (out.size() < first + count) out.resize(first + count, 0.0f);
    for (size_t i = 0; i < count; ++i) {
        const float t = Seconds(i);
        const float f = hz(t), dt = f / kRate;
        float s;
        switch (wave) {
            case Wave::Sine:
                s = SinTurns(phase);
                break;
            case Wave::Triangle:
                // Runs from -1 at phase 0 to 1 at 0.5 and back; with no jump it needs no
                // correction.
                s = 1.0f - 4.0f * std::fabs(phase - 0.5f);
                break;
            case Wave::Saw:
                s = 2.0f * phase - 1.0f - PolyBlep(phase, dt);
                break;
            default: {
                // A square jumps twice per turn, up at 0 and down at 0.5; the half-turn shift
                // brings the second jump to the wrap PolyBlep handles.
                s = (phase < 0.5f ? 1.0f : -1.0f) + PolyBlep(phase, dt) -
                    PolyBlep(std::fmod(phase + 0.5f, 1.0f), dt);
                break;
            }
        }
        out[first + i] += s * amp(t) * Tail(i, count);
        // Adding up steps, rather than multiplying time by pitch, keeps the wave continuous while
        // the pitch glides.
        phase += dt;
        phase -= std::floor(phase);
    }
}

void AddNoise(Buffer& out, float start, float length, uint32_t seed, const Curve& amp, Biquad::Kind kind,
              const Curve& hz, float q) {
    const size_t first = Frames(start), count = Frames(length);
    if (out.size() < first + count) out.resize(first + count, 0.0f);
    Noise noise(seed);
    // An empty hz curve means plain noise: the filter is still built, at 1000 Hz, but never
    // applied.
    Biquad filter(kind, hz ? hz(0.0f) : 1000.0f, q);
    for (size_t i = 0; i < count; ++i) {
        const float t = Seconds(i);
        if (hz && i % 16 == 0) filter.Set(hz(t), q);
        float s = noise.Next();
        if (hz) s = filter.Process(s);
        out[first + i] += s * amp(t) * Tail(i, count);
    }
}

void AddBell(Buffer& out, float start, float hz, float length, float gain) {
    static constexpr float ratios[] = {1.0f, 2.76f, 5.40f, 8.93f};
    static constexpr float gains[] = {1.0f, 0.45f, 0.22f, 0.12f};
    for (int p = 0; p < 4; ++p) {
        // Higher partials die sooner: for a 0.5 s bell the decay time is 175 ms for the first and
        // about 30 ms for the fourth.
        const float decay = length / (1.0f + 1.6f * static_cast<float>(p));
        AddTone(
            out, start, length, Wave::Sine, [=](float) { return hz * ratios[p]; },
            [=](float t) { return gain * gains[p] * AttackDecay(t, 0.002f, decay * 0.35f); });
    }
}

void AddDroplet(Buffer& out, float start, float hz, float gain) {
    // The pitch climbs to 1.54 times hz by the end of the 45 ms.
    AddTone(
        out, start, 0.045f, Wave::Sine, [=](float t) { return hz * (1.0f + 12.0f * t); },
        [=](float t) { return gain * AttackDecay(t, 0.001f, 0.012f); });
}

// After the attack the level drops to about 37 percent in each decayTime and never quite reaches
// zero; AddTone and AddNoise taper the end.
float AttackDecay(float t, float attack, float decayTime) {
    if (t < 0.0f) return 0.0f;
    if (t < attack) return t / attack;
    return std::exp(-(t - attack) / decayTime);
}

float AttackRelease(float t, float attack, float hold, float release) {
    if (t < 0.0f) return 0.0f;
    if (t < attack) return t / attack;
    if (t < attack + hold) return 1.0f;
    return std::max(0.0f, 1.0f - (t - attack - hold) / release);
}

// Equal times give equal ratios: from 800 to 3200 the halfway value is 1600. Both ends must be
// above zero, and the value stays at to after duration.
float Exp(float from, float to, float t, float duration) {
    const float k = std::clamp(t / duration, 0.0f, 1.0f);
    return from * std::pow(to / from, k);
}

void Lowpass(Buffer& b, float hz, float q) {
    Biquad f(Biquad::Kind::LowPass, hz, q);
    for (float& s : b)
        s = f.Process(s);
}

void Highpass(Buffer& b, float hz, float q) {
    Biquad f(Biquad::Kind::HighPass, hz, q);
    for (float& s : b)
        s = f.Process(s);
}

void SoftClip(Buffer& b, float drive) {
    // Dividing by this keeps a full-scale sample at full scale; drive must not be 0.
    const float norm = std::tanh(drive);
    for (float& s : b)
        s = std::tanh(s * drive) / norm;
}

void Normalize(Buffer& b, float peak) {
    float m = 0.0f;
    for (float s : b)
        m = std::max(m, std::fabs(s));
    // A silent or empty buffer stays as it is, instead of being divided by almost nothing.
    if (m < 1e-9f) return;
    const float g = peak / m;
    for (float& s : b)
        s *= g;
}

void FadeEnds(Buffer& b, float fadeIn, float fadeOut) {
    // Each fade is cut to the buffer's length, so in a short clip the two can overlap and
    // multiply.
    const size_t in = std::min(Frames(fadeIn), b.size()), out = std::min(Frames(fadeOut), b.size());
    for (size_t i = 0; i < in; ++i)
        b[i] *= static_cast<float>(i) / static_cast<float>(in);
    for (size_t i = 0; i < out; ++i)
        b[b.size() - 1 - i] *= static_cast<float>(i) / static_cast<float>(out);
}

// Blends what follows loopFrames into the start. The first sample out is b[loopFrames], the
// natural successor of the last one, so the repeat has no step. With 10 samples and a loop of 8,
// two are blended.
Buffer FoldLoop(const Buffer& b, size_t loopFrames, bool equalPower) {
    loopFrames = std::min(loopFrames, b.size());
    const size_t overlap = std::min(b.size() - loopFrames, loopFrames);
    Buffer out(b.begin(), b.begin() + static_cast<std::ptrdiff_t>(loopFrames));
    for (size_t i = 0; i < overlap; ++i) {
        const float w = static_cast<float>(i) / static_cast<float>(overlap);
        // Sine and cosine weights keep the power steady for unrelated signals such as noise;
        // linear weights add up to 1, which suits signals that match.
        const float in = equalPower ? std::sin(w * std::numbers::pi_v<float> * 0.5f) : w;
        const float tail = equalPower ? std::cos(w * std::numbers::pi_v<float> * 0.5f) : 1.0f - w;
        out[i] = b[i] * in + b[loopFrames + i] * tail;
    }
    return out;
}

void MixInto(Buffer& dst, const Buffer& src, float gain) {
    if (dst.size() < src.size()) dst.resize(src.size(), 0.0f);
    for (size_t i = 0; i < src.size(); ++i)
        dst[i] += src[i] * gain;
}

}  // namespace content::sounds::detail
