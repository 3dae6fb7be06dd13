/*
 * Turns an edge-length size and an object scale into a Bullet box. The setter refuses bad sizes
 * and keeps the old one, while shape and volume both use absolute scale, so mirroring changes
 * neither.
 */
#include "engine/physics/BoxCollider.h"

#include <btBulletDynamicsCommon.h>

#include "engine/core/Log.h"
#include "engine/physics/detail/BulletMath.h"

namespace engine {

void BoxCollider::setSize(const Vector3& s) {
    if (!detail::IsFinite(s) || s.x < 0.0f || s.y < 0.0f || s.z < 0.0f) {
        Log::Error("BoxCollider: refused size ", s, "; sizes are finite and >= 0");
        return;
    }
    size_ = s;
    ShapeChanged();
}

std::unique_ptr<btCollisionShape> BoxCollider::CreateShape(const Vector3& scale) const {
    // btBoxShape takes half extents: size (2, 1, 4) at scale (-1, 1, 0.5) gives (1, 0.5, 1).
    Vector3 half = Vector3::Scale(size_, detail::Abs(scale)) * 0.5f;
    auto shape = std::make_unique<btBoxShape>(detail::ToBt(half));
    // Bullet's box keeps its margin inside the extents; a thin box must not end up inverted.
    float thinnest = std::min(half.x, std::min(half.y, half.z));
    // A half extent of 0.01 gets margin 0.01 instead of 0.04.
    shape->setMargin(std::min(0.04f, std::max(thinnest, 0.0f)));
    return shape;
}

float BoxCollider::Volume(const Vector3& scale) const {
    Vector3 s = Vector3::Scale(size_, detail::Abs(scale));
    return s.x * s.y * s.z;
}

}  // namespace engine
