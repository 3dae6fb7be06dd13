#include "engine/physics/SphereCollider.h"

#include <btBulletDynamicsCommon.h>

#include <cmath>

#include "engine/core/Log.h"

namespace engine {

void SphereCollider::setRadius(float r) {
    if (!std::isfinite(r) || r < 0.0f) {
        Log::Error("SphereCollider: refused radius ", r, "; radii are finite and >= 0");
        return;
    }
    radius_ = r;
    ShapeChanged();
}

std::unique_ptr<btCollisionShape> SphereCollider::CreateShape(const Vector3& scale) const {
    float s = std::max(scale.x, std::max(scale.y, scale.z));
    return std::make_unique<btSphereShape>(radius_ * s);
}

float SphereCollider::Volume(const Vector3& scale) const {
    float r = radius_ * std::max(scale.x, std::max(scale.y, scale.z));
    return 4.18879f * r * r * r;
}

}  // namespace engine
