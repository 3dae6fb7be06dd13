#include "content/collectibles/detail/Spinner.h"

#include <cmath>

#include "engine/core/Quaternion.h"
#include "engine/core/Time.h"

namespace content::collectibles::detail {

void Spinner::Start() {
    baseY_ = transform().localPosition().y;
    time_ = phase;
    if (twistPerUnit != 0.0f)
        transform().setLocalRotation(
            engine::Quaternion::Euler(0, twistPerUnit * transform().position().z, 0) *
            transform().localRotation());
}

void Spinner::Update() {
    const float dt = engine::Time::deltaTime();
    time_ += dt;
    engine::Transform& t = transform();
    t.setLocalRotation(engine::Quaternion::Euler(0, degreesPerSecond * dt, 0) * t.localRotation());
    if (bobHeight != 0.0f) {
        engine::Vector3 p = t.localPosition();
        p.y = baseY_ + bobHeight * 0.5f * (1.0f + std::sin(time_ * bobRate * 6.2831853f));
        t.setLocalPosition(p);
    }
}

}  // namespace content::collectibles::detail
