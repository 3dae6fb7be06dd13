#pragma once
// Capsule against one triangle of a mesh, worked out directly: the capsule's core segment and the
// triangle's closest points. Bullet's general convex pair runs an iterative GJK for every triangle a
// hull touches, and a boat on the water is such a pair every step. Where the closest points are not
// one pair (the segment reaches the triangle, a hull sunk through the surface; or lies level with
// it, a hull afloat on calm water) the general algorithm takes over. Private to engine/physics.

#include <btBulletDynamicsCommon.h>

namespace engine::detail {

// The closest points of segment [p0, p1] and triangle (a, b, c). False when there is no one pair of
// them: the segment touches or passes through the triangle, lies level with it, or the triangle has
// no area.
bool SegmentTriangleClosest(const btVector3& p0, const btVector3& p1, const btVector3& a, const btVector3& b,
                            const btVector3& c, btVector3& onSegment, btVector3& onTriangle);

class CapsuleTriangleAlgorithm final : public btCollisionAlgorithm {
  public:
    CapsuleTriangleAlgorithm(const btCollisionAlgorithmConstructionInfo& ci,
                             btCollisionAlgorithmCreateFunc* general);

    void processCollision(const btCollisionObjectWrapper* body0, const btCollisionObjectWrapper* body1,
                          const btDispatcherInfo& info, btManifoldResult* result) override;
    btScalar calculateTimeOfImpact(btCollisionObject*, btCollisionObject*, const btDispatcherInfo&,
                                   btManifoldResult*) override {
        return 1;
    }
    // The manifold is the mesh pair's, owned by the algorithm that asked for this one.
    void getAllContactManifolds(btManifoldArray&) override {}

    struct CreateFunc final : btCollisionAlgorithmCreateFunc {
        // The algorithm that answers where this one cannot; it must outlive this.
        explicit CreateFunc(btCollisionAlgorithmCreateFunc* general) : general(general) {}
        btCollisionAlgorithm* CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& ci,
                                                       const btCollisionObjectWrapper*,
                                                       const btCollisionObjectWrapper*) override {
            void* mem = ci.m_dispatcher1->allocateCollisionAlgorithm(sizeof(CapsuleTriangleAlgorithm));
            return new (mem) CapsuleTriangleAlgorithm(ci, general);
        }
        btCollisionAlgorithmCreateFunc* general;
    };

  private:
    void General(const btCollisionObjectWrapper* body0, const btCollisionObjectWrapper* body1,
                 const btDispatcherInfo& info, btManifoldResult* result);

    btPersistentManifold* manifold_;
    btCollisionAlgorithmCreateFunc* general_;
};

}  // namespace engine::detail
