#pragma once
// A triangle mesh, meant for static scenery (track pieces, water surfaces). Its object's scale may
// change at run time: a rising wave scales its collider by (1, h, 1) every frame, and a scale of 0
// on an axis flattens the mesh instead of breaking it. Under a moving (non-kinematic) body it only
// collides with static and kinematic colliders, as Bullet cannot collide two concave shapes.

#include <memory>

#include "engine/physics/Collider.h"
#include "engine/physics/TriangleMesh.h"

namespace engine {

class MeshCollider : public Collider {
  public:
    const std::shared_ptr<const TriangleMesh>& sharedMesh() const { return mesh_; }
    void setSharedMesh(std::shared_ptr<const TriangleMesh> mesh);

  protected:
    std::unique_ptr<btCollisionShape> CreateShape(const Vector3& scale) const override;
    float Volume(const Vector3& scale) const override;

  private:
    std::shared_ptr<const TriangleMesh> mesh_;
};

}  // namespace engine
