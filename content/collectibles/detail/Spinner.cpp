#include "content/collectibles/detail/Spinner.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/render/RenderSystem.h"

namespace content::collectibles::detail {

namespace {
constexpr float kDegToHalfRad = 3.14159265f / 360.0f;
constexpr float kTwoPi = 6.2831853f;

// A turn about y, built directly: hundreds of coins turn every frame.
engine::Quaternion TurnY(float degrees) {
    const float h = degrees * kDegToHalfRad;
    return {0.0f, std::sin(h), 0.0f, std::cos(h)};
}
}  // namespace

void Spinner::Start() {
    engine::Transform& t = transform();
    baseY_ = t.localPosition().y;
    baseRotation_ = t.localRotation();
    time_ = phase;
    angle_ = twistPerUnit * t.position().z;
}

void Spinner::Update() {
    // Hundreds of coins turn every frame for the eye alone; a headless run has none.
    if (!engine::RenderSystem::drawsWanted()) return;
    const float dt = engine::Time::deltaTime();
    time_ += dt;
    angle_ = std::fmod(angle_ + degreesPerSecond * dt, 360.0f);
    engine::Transform& t = transform();
    t.setLocalRotation(TurnY(angle_) * baseRotation_);
    if (bobHeight != 0.0f) {
        engine::Vector3 p = t.localPosition();
        p.y = baseY_ + bobHeight * 0.5f * (1.0f + std::sin(time_ * bobRate * kTwoPi));
        t.setLocalPosition(p);
    }
}

}  // namespace content::collectibles::detail
