/*
 * Builds a Bullet capsule from a radius, an end-to-end height and an axis. The setters refuse bad
 * values and keep the old ones. CreateShape and Volume both go through ScaledSize, so the
 * collision shape and its mass share agree on the world size.
 */
#include "engine/physics/CapsuleCollider.h"

#include <btBulletDynamicsCommon.h>

#include <cmath>

#include "engine/core/Log.h"
#include "engine/physics/detail/BulletMath.h"

namespace engine {

void CapsuleCollider::setRadius(float r) {
    if (!std::isfinite(r) || r < 0.0f) {
        Log::Error("CapsuleCollider: refused radius ", r, "; radii are finite and >= 0");
        return;
    }
    radius_ = r;
    ShapeChanged();
}

void CapsuleCollider::setHeight(float h) {
    if (!std::isfinite(h) || h < 0.0f) {
        Log::Error("CapsuleCollider: refused height ", h, "; heights are finite and >= 0");
        return;
    }
    height_ = h;
    ShapeChanged();
}

void CapsuleCollider::setDirection(Direction d) {
    int axis = static_cast<int>(d);
    // A cast from int can hold other values, and ScaledSize uses this one to index the scale.
    if (axis < 0 || axis > 2) {
        Log::Error("CapsuleCollider: refused direction ", axis, "; 0 (X), 1 (Y) or 2 (Z)");
        return;
    }
    direction_ = d;
    ShapeChanged();
}

void CapsuleCollider::ScaledSize(const Vector3& signedScale, float& r, float& h) const {
    Vector3 scale = detail::Abs(signedScale);
    int axis = static_cast<int>(direction_);
    float along = scale[axis];
    // The modulo picks the two other axes. Radius 0.5, height 2 along Y at scale (2, 3, 1) gives r
    // = 0.5 * 2 = 1 and h = 2 * 3 = 6.
    float across = std::max(scale[(axis + 1) % 3], scale[(axis + 2) % 3]);
    r = radius_ * across;
    // Keeps the straight part in CreateShape and Volume from going negative.
    h = std::max(height_ * along, 2.0f * r);
}

std::unique_ptr<btCollisionShape> CapsuleCollider::CreateShape(const Vector3& scale) const {
    float r, h;
    ScaledSize(scale, r, h);
    float cylinder = h - 2.0f * r;  // Bullet counts the straight part only
    switch (direction_) {
        case Direction::X:
            return std::make_unique<btCapsuleShapeX>(r, cylinder);
        case Direction::Z:
            return std::make_unique<btCapsuleShapeZ>(r, cylinder);
        case Direction::Y:
            break;
    }
    return std::make_unique<btCapsuleShape>(r, cylinder);
}

float CapsuleCollider::Volume(const Vector3& scale) const {
    float r, h;
    ScaledSize(scale, r, h);
    // Cylinder plus the two caps as one ball, 4/3 pi being 4.18879: r = 1, h = 6 gives about 12.57
    // + 4.19 = 16.76.
    return 3.14159265f * r * r * (h - 2.0f * r) + 4.18879f * r * r * r;
}

}  // namespace engine
