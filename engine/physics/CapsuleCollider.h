#pragma once

#include "engine/physics/Collider.h"

namespace engine {

class CapsuleCollider : public Collider {
  public:
    enum class Direction { X = 0, Y = 1, Z = 2 };  // the local axis the capsule runs along

    // Local units, >= 0. The radius is scaled by the larger of the two cross-axis scales.
    float radius() const { return radius_; }
    void setRadius(float r);
    // End to end, caps included, in local units; a height below 2 * radius gives a sphere.
    float height() const { return height_; }
    void setHeight(float h);
    Direction direction() const { return direction_; }
    void setDirection(Direction d);

  protected:
    std::unique_ptr<btCollisionShape> CreateShape(const Vector3& scale) const override;
    float Volume(const Vector3& scale) const override;

  private:
    // World radius and end-to-end height for a given object scale.
    void ScaledSize(const Vector3& scale, float& r, float& h) const;

    float radius_ = 0.5f;
    float height_ = 2.0f;
    Direction direction_ = Direction::Y;
};

}  // namespace engine
