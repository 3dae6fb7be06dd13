/*
 * Keeps the live particles in one list, moves them on the CPU and turns them into a single quad
 * mesh whenever a camera prepares a draw. Update goes through Simulate, which ages the list and
 * then runs the emission cycle; the cycle and Emit both create particles through EmitOne.
 * Positions are stored in the simulation space, so EmitOne receives the matrix into that space,
 * and bounds and Prepare apply the one from there to the world.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"

namespace engine {

namespace {
constexpr float kGravity = 9.81f;
}

ParticleSystem::ParticleSystem() : rng_(0x9E3779B97F4A7C15ull ^ static_cast<uint64_t>(GetInstanceID())) {
    // Effects draw from their own stream so that adding one never changes the game's random draws.
    setSharedMaterial(Material::Create("Wakeflip/Particle"));
    mesh_.name = "particles";
}

// A xorshift step, whose state must never be 0 because it would stay 0. The top 24 bits divided by
// 2^24 fit a float exactly, so the result lies in [0, 1) and does not round up to 1.
float ParticleSystem::Rand01() {
    rng_ ^= rng_ << 13;
    rng_ ^= rng_ >> 7;
    rng_ ^= rng_ << 17;
    return static_cast<float>(rng_ >> 40) / static_cast<float>(1ull << 24);
}

void ParticleSystem::Awake() {
    if (playOnAwake) Play();
}

void ParticleSystem::Play() {
    // Calling this while playing does not restart the cycle or repeat its bursts.
    if (playing_) return;
    playing_ = true;
    time_ = 0.0f;
    emitCarry_ = 0.0f;
}

void ParticleSystem::Stop(bool clear) {
    playing_ = false;
    if (clear) particles_.clear();
}

void ParticleSystem::Emit(int count) {
    Matrix4x4 toSim =
        simulationSpace == SimulationSpace::World ? transform().localToWorldMatrix() : Matrix4x4::identity();
    for (int i = 0; i < count; ++i)
        EmitOne(toSim);
}

void ParticleSystem::EmitOne(const Matrix4x4& toSim) {
    // At the limit the new particle is dropped, not held back for later.
    if (static_cast<int>(particles_.size()) >= std::max(0, maxParticles)) return;
    Particle p;
    float angle = Mathf::Clamp(shapeAngle, 0.0f, 90.0f) * Mathf::Deg2Rad;
    // Uniform over the cone's cap and the start disc.
    float phi = Rand01() * 2.0f * Mathf::PI;
    // An even spread of the cosine covers the cap evenly by area; an even spread of the angle
    // would crowd the axis. At 60 degrees cosT runs from 1 down to 0.5.
    float cosT = 1.0f - Rand01() * (1.0f - std::cos(angle));
    float sinT = std::sqrt(std::max(0.0f, 1.0f - cosT * cosT));
    Vector3 dir{sinT * std::cos(phi), sinT * std::sin(phi), cosT};
    // The square root evens out the disc: a draw of 0.25 gives half the radius, which encloses a
    // quarter of the area.
    float r = shapeRadius * std::sqrt(Rand01());
    // Sharing phi with the direction makes particles lean outwards from where they start.
    Vector3 start{r * std::cos(phi), r * std::sin(phi), 0.0f};
    p.position = toSim.MultiplyPoint3x4(start);
    // Normalised after the transform so that the emitter's scale does not change the speed.
    p.velocity = toSim.MultiplyVector(dir).normalized() * Range(startSpeed);
    // The floor keeps the division by lifetime in Prepare away from zero.
    p.lifetime = std::max(0.001f, Range(startLifetime));
    p.size = Range(startSize);
    p.color = randomStartColor ? Color::LerpUnclamped(startColor, startColor2, Rand01()) : startColor;
    particles_.push_back(p);
}

void ParticleSystem::Simulate(float dt) {
    if (!(dt > 0.0f) || !std::isfinite(dt)) return;
    // Age and move what is out first, so particles born this step start where the emitter is.
    Age(dt);
    AdvanceCycle(dt, true);
}

void ParticleSystem::Age(float dt) {
    if (particles_.empty()) return;
    Vector3 g = Vector3::down() * (kGravity * gravityModifier);
    // Gravity pulls down in the world, so it is turned into the emitter's axes when particles are
    // stored there.
    if (simulationSpace == SimulationSpace::Local) g = transform().InverseTransformDirection(g);
    for (Particle& p : particles_) {
        p.age += dt;
        p.velocity += g * dt;
        p.position += p.velocity * dt;
    }
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
}

void ParticleSystem::AdvanceCycle(float dt, bool emit) {
    if (!playing_) return;
    // With a cycle of zero length the loop below would take empty steps and never use up
    // `remaining`.
    const float cycle = duration > 0.001f ? duration : 0.001f;
    const Matrix4x4 toSim = emit && simulationSpace == SimulationSpace::World
                                ? transform().localToWorldMatrix()
                                : Matrix4x4::identity();
    float remaining = dt;
    while (remaining > 0.0f && playing_) {
        // Steps stop at the end of a cycle. With duration 1, time_ 0.9 and dt 0.3, one step covers
        // 0.1 and the next covers 0.2 of a new cycle.
        float step = std::min(remaining, cycle - time_);
        float t0 = time_, t1 = time_ + step;
        if (emit) {
            for (const Burst& b : bursts) {
                float bt = std::max(0.0f, b.time);
                // The range excludes t1, so a burst that falls on the border of two steps fires in
                // the later one only.
                if (bt >= t0 && bt < t1)
                    for (int i = 0; i < b.count; ++i)
                        EmitOne(toSim);
            }
            float rate = rateOverTimeCurve.length() > 0 ? rateOverTimeCurve.Evaluate((t0 + t1) * 0.5f / cycle)
                                                        : rateOverTime;
            // At 10 per second and steps of 0.016 s the carry grows by 0.16; the seventh step
            // reaches 1.12, emits one and keeps 0.12.
            emitCarry_ += std::max(0.0f, rate) * step;
            // The tolerance keeps float sums of frame times (20 x 0.05 s) from losing a particle.
            int n = static_cast<int>(emitCarry_ + 1e-4f);
            // The tolerance can round n up past the carry, and the clamp stops that from becoming
            // a debt.
            emitCarry_ = std::max(0.0f, emitCarry_ - static_cast<float>(n));
            for (int i = 0; i < n; ++i)
                EmitOne(toSim);
        }
        time_ = t1;
        remaining -= step;
        if (time_ >= cycle - 1e-6f) {
            if (loop)
                time_ = 0.0f;  // the next step starts a cycle, and its bursts at 0 fire then
            else
                playing_ = false;
        }
    }
}

void ParticleSystem::Update() {
    if (RenderSystem::drawsWanted()) {
        Simulate(Time::deltaTime());
        return;
    }
    // No one sees the particles: those emitted by hand still age away, and the cycle's clock
    // runs so that isPlaying() ends a one-shot effect when it would have, but none is emitted.
    const float dt = Time::deltaTime();
    // Age and AdvanceCycle do not check dt themselves; Simulate does it on the other path.
    if (!(dt > 0.0f) || !std::isfinite(dt)) return;
    Age(dt);
    AdvanceCycle(dt, false);
}

Bounds ParticleSystem::bounds() const {
    if (particles_.empty()) return Renderer::bounds();
    const bool local = simulationSpace == SimulationSpace::Local;
    Matrix4x4 m = local ? transform().localToWorldMatrix() : Matrix4x4::identity();
    // Starts at a particle, not the origin, which would otherwise be pulled into the box.
    Bounds b{m.MultiplyPoint3x4(particles_[0].position), Vector3::zero()};
    float maxSize = 0.0f;
    for (const Particle& p : particles_) {
        b.Encapsulate(m.MultiplyPoint3x4(p.position));
        maxSize = std::max(maxSize, p.size * std::max(1.0f, endSize));
    }
    // A quad's corner is about 0.71 of its size from the centre however the camera turns, so a
    // full size of margin covers it.
    b.extents += Vector3::one() * maxSize;
    return b;
}

bool ParticleSystem::Prepare(const Camera& camera, RenderDraw& out) {
    if (particles_.empty()) return false;
    const bool local = simulationSpace == SimulationSpace::Local;
    Matrix4x4 m = local ? transform().localToWorldMatrix() : Matrix4x4::identity();
    Vector3 right = camera.transform().right(), up = camera.transform().up();
    // clear() keeps the vectors' memory, so later frames can refill them without allocating.
    mesh_.vertices.clear();
    mesh_.colors.clear();
    mesh_.uv.clear();
    mesh_.normals.clear();
    mesh_.indices.clear();
    Vector3 facing = -camera.transform().forward();
    for (const Particle& p : particles_) {
        float k = Mathf::Clamp01(p.age / p.lifetime);
        // Half the current width: size 2 with endSize 0 gives 0.5 halfway through life.
        float half = p.size * Mathf::LerpUnclamped(1.0f, endSize, k) * 0.5f;
        Color c = p.color * Color::LerpUnclamped(Color::white(), endColor, k);
        // The corners are built in world space, hence the identity model matrix below.
        Vector3 centre = m.MultiplyPoint3x4(p.position);
        Vector3 r = right * half, u = up * half;
        const uint32_t base = static_cast<uint32_t>(mesh_.vertices.size());
        mesh_.vertices.insert(mesh_.vertices.end(),
                              {centre - r - u, centre - r + u, centre + r + u, centre + r - u});
        mesh_.uv.insert(mesh_.uv.end(), {{0, 0}, {0, 1}, {1, 1}, {1, 0}});
        for (int i = 0; i < 4; ++i) {
            mesh_.colors.push_back(c);
            mesh_.normals.push_back(facing);
        }
        mesh_.indices.insert(mesh_.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
    // Must come before mesh_.bounds() is read, since it recomputes them. out.mesh points into this
    // system, and the next Prepare overwrites that mesh.
    mesh_.Apply();
    out.mesh = &mesh_;
    out.model = Matrix4x4::identity();
    out.worldBounds = mesh_.bounds();
    return true;
}

}  // namespace engine
