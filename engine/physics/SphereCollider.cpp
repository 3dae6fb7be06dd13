/*
 * Gives Bullet a sphere, and reports its volume, from one local radius times the largest absolute
 * scale component.
 */
#include "engine/physics/SphereCollider.h"

#include <btBulletDynamicsCommon.h>

#include <cmath>

#include "engine/core/Log.h"
#include "engine/physics/detail/BulletMath.h"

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
    Vector3 a = detail::Abs(scale);
    // Scale (1, -3, 2) gives s = 3, so radius 0.5 becomes 1.5; without Abs a mirrored object could
    // yield a negative radius.
    float s = std::max(a.x, std::max(a.y, a.z));
    return std::make_unique<btSphereShape>(radius_ * s);
}

float SphereCollider::Volume(const Vector3& scale) const {
    Vector3 a = detail::Abs(scale);
    float r = radius_ * std::max(a.x, std::max(a.y, a.z));
    return 4.18879f * r * r * r;
}

}  // namespace engine
