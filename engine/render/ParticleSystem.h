#pragma once
// Particles simulated on the CPU and drawn as camera-facing quads with a "Wakeflip/Particle"
// material (a soft round spot unless the material has a texture).
//
// Emission runs in cycles of `duration` seconds: `rateOverTime` particles per second (or the
// curve over the cycle's normalised time when it has keys) plus the bursts due in the cycle.
// Particles leave the emitter through a cone around its local +z.

#include <cstdint>
#include <vector>

#include "engine/core/AnimationCurve.h"
#include "engine/render/Renderer.h"

namespace engine {

struct MinMax {
    float min = 1.0f, max = 1.0f;
    MinMax() = default;
    MinMax(float v) : min(v), max(v) {}  // NOLINT: a constant reads naturally as a range
    MinMax(float lo, float hi) : min(lo), max(hi) {}
};

class ParticleSystem : public Renderer {
  public:
    enum class SimulationSpace { Local, World };
    struct Burst {
        float time = 0.0f;  // seconds into the cycle
        int count = 10;
    };
    struct Particle {
        Vector3 position;  // in the simulation space
        Vector3 velocity;
        Color color;
        float size = 1.0f;
        float age = 0.0f;
        float lifetime = 1.0f;
    };

    ParticleSystem();

    // Main.
    float duration = 5.0f;  // seconds per cycle, > 0
    bool loop = true;
    bool playOnAwake = true;
    MinMax startLifetime{1.0f};  // seconds
    MinMax startSpeed{5.0f};     // world units per second
    MinMax startSize{1.0f};      // world units across
    Color startColor = Color::white();
    // When set, each particle's start colour is drawn between startColor and this one.
    bool randomStartColor = false;
    Color startColor2 = Color::white();
    float gravityModifier = 0.0f;  // multiples of 9.81 units/s² pulling down world -y
    SimulationSpace simulationSpace = SimulationSpace::Local;
    int maxParticles = 1000;

    // Emission.
    float rateOverTime = 10.0f;        // particles per second
    AnimationCurve rateOverTimeCurve;  // when it has keys: rate at the cycle's normalised time
    std::vector<Burst> bursts;

    // Shape: a cone around local +z.
    float shapeAngle = 25.0f;  // degrees from the axis, 0..90
    float shapeRadius = 0.0f;  // world units; particles start on a disc of this radius

    // Over lifetime: colour and size are multiplied from 1 towards these at the end of life.
    Color endColor = Color::white();
    float endSize = 1.0f;

    void Play();
    // Stops emitting; particles already out live on unless `clear`.
    void Stop(bool clear = false);
    void Clear() { particles_.clear(); }
    // Emits `count` particles at once, whether playing or not.
    void Emit(int count);
    // Advances by `dt` seconds (Update does this with the frame's game time, unless the render
    // system wants no draws: then only the emission clock runs and no particle is made).
    void Simulate(float dt);

    bool isPlaying() const { return playing_; }
    // Playing, or particles still alive after stopping.
    bool isAlive() const { return playing_ || !particles_.empty(); }
    int particleCount() const { return static_cast<int>(particles_.size()); }
    const std::vector<Particle>& particles() const { return particles_; }
    float time() const { return time_; }

    void Awake() override;
    void Update() override;
    Bounds bounds() const override;
    bool Prepare(const Camera& camera, RenderDraw& out) override;

  private:
    float Rand01();
    float Range(const MinMax& r) { return r.min + (r.max - r.min) * Rand01(); }
    void EmitOne(const Matrix4x4& toSim);
    // Ages and moves the particles that are out, and drops those past their lifetime.
    void Age(float dt);
    // Runs the emission cycle's clock by `dt` seconds, emitting what falls due when `emit`.
    void AdvanceCycle(float dt, bool emit);

    std::vector<Particle> particles_;
    bool playing_ = false;
    float time_ = 0.0f;       // seconds into the current cycle
    float emitCarry_ = 0.0f;  // fraction of a particle owed by the rate
    uint64_t rng_;
    Mesh mesh_;
};

}  // namespace engine
