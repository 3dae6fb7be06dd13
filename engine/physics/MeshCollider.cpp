#include "engine/physics/MeshCollider.h"

#include <BulletCollision/CollisionShapes/btScaledBvhTriangleMeshShape.h>
#include <btBulletDynamicsCommon.h>

#include <cmath>

#include "engine/physics/detail/BulletMath.h"

namespace engine {

namespace {
// A zero scale would make Bullet divide by zero when it unscales rays and boxes; this keeps a flat
// mesh flat without that.
constexpr float kMinScale = 1e-4f;
}  // namespace

void MeshCollider::setSharedMesh(std::shared_ptr<const TriangleMesh> mesh) {
    // The old mesh's tree stays alive until the world has let go of the shape built on it.
    auto old = std::move(mesh_);
    mesh_ = std::move(mesh);
    ShapeChanged();
}

std::unique_ptr<btCollisionShape> MeshCollider::CreateShape(const Vector3& scale) const {
    if (!mesh_ || !mesh_->bulletShape()) return nullptr;
    // Signed: a mirrored piece keeps its mirrored shape (Bullet collides both faces of a triangle).
    auto clamp = [](float v) { return v < 0.0f ? std::min(v, -kMinScale) : std::max(v, kMinScale); };
    btVector3 s(clamp(scale.x), clamp(scale.y), clamp(scale.z));
    return std::make_unique<btScaledBvhTriangleMeshShape>(mesh_->bulletShape(), s);
}

float MeshCollider::Volume(const Vector3& scale) const {
    if (!mesh_) return 0.0f;
    return std::fabs(mesh_->SignedVolume() * scale.x * scale.y * scale.z);
}

}  // namespace engine
