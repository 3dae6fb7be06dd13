#pragma once

#include "engine/physics/Collider.h"

namespace engine {

class BoxCollider : public Collider {
  public:
    // Full edge lengths in local units; each component >= 0.
    const Vector3& size() const { return size_; }
    void setSize(const Vector3& s);

  protected:
    std::unique_ptr<btCollisionShape> CreateShape(const Vector3& scale) const override;
    float Volume(const Vector3& scale) const override;

  private:
    Vector3 size_{1, 1, 1};
};

}  // namespace engine
