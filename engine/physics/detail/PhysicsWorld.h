#pragma once
// The one Bullet world, stepped by the engine after each round of FixedUpdate. Owns the Bullet
// world objects; bodies and shapes are owned by their components, which add and remove themselves
// from here as they are enabled and disabled. Private to engine/physics.

#include <btBulletDynamicsCommon.h>

#include <array>
#include <cstdint>
#include <memory>
#include <unordered_set>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Vector3.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/detail/ContactTracker.h"

namespace engine {
class Collider;
class Rigidbody;
class Transform;
}  // namespace engine

namespace engine::detail {

class PhysicsWorld final : public EngineSystem {
  public:
    static PhysicsWorld& Get();
    ~PhysicsWorld() override;

    int order() const override { return -100; }
    void PhysicsStep(float dt) override;
    void OnComponentDestroyed(Component* c) override;
    void OnSceneUnloaded() override;

    // Colliders and bodies, called from their enable/disable hooks and setters.
    void AddCollider(Collider* c);
    void RemoveCollider(Collider* c);
    void RebuildCollider(Collider* c);  // its shape or trigger flag changed
    void AddBody(Rigidbody* rb);
    void RemoveBody(Rigidbody* rb);
    // Shape, mass properties, flags and filter groups from the body's fields; re-adds it.
    void RebuildBody(Rigidbody* rb);
    // Body pose from the object's Transform (and centre of mass).
    void PlaceBody(Rigidbody* rb, bool teleport);

    bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance,
                 int layerMask);
    void SyncTransforms();
    bool AnyBoundsInBox(const Vector3& min, const Vector3& max, int layerMask);

    bool queriesHitTriggers = false;
    bool autoSyncTransforms = true;
    void SetIgnore(const Collider* a, const Collider* b, bool ignore);
    bool IsIgnored(const Collider* a, const Collider* b) const;
    void SetLayerCollision(int a, int b, bool collide);
    bool LayersCollide(int a, int b) const;
    // Both layers collide, the pair is not ignored, and neither collider has left the world.
    bool PairAllowed(const Collider* a, const Collider* b) const;
    Vector3 gravity() const;
    void setGravity(const Vector3& g);

    int collisionObjectCount() const { return world_->getNumCollisionObjects(); }
    btDiscreteDynamicsWorld& world() { return *world_; }
    // The collider behind a Bullet object and, for a body, its compound child index.
    static Collider* ColliderOf(const btCollisionObject* obj, int childIndex);
    // The colliders a body's compound is made of, in child order; null for anything but a body.
    static const std::vector<Collider*>* BodyColliders(const btCollisionObject* obj);

  private:
    PhysicsWorld();
    void CreateBulletWorld(const btVector3& gravity);
    void SyncBeforeStep(float dt);
    void SyncAfterStep();
    void SyncStatic(Collider* c);
    void SyncCompoundChildren(Rigidbody* rb);
    // False when SyncCompoundChildren could find nothing to do.
    static bool ChildrenMayHaveMoved(const Rigidbody* rb);
    void PlaceOwnObject(Collider* c);
    // The nearest enabled Rigidbody in the world on c's object or above.
    static Rigidbody* BodyFor(const Collider* c);
    // Collider pose relative to the body object's origin (centre-of-mass offset not applied).
    static btTransform LocalPose(const Collider* c, const Rigidbody* rb);
    static btTransform WorldPose(const Collider* c);
    void DropPairs(btCollisionObject* obj);
    void AddOwnObject(Collider* c);
    void RemoveOwnObject(Collider* c);
    void ClampSpin(Rigidbody* rb);

    std::unique_ptr<btDefaultCollisionConfiguration> config_;
    std::unique_ptr<btCollisionAlgorithmCreateFunc> capsuleTriangle_;
    std::unique_ptr<btCollisionDispatcher> dispatcher_;
    std::unique_ptr<btDbvtBroadphase> broadphase_;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
    std::unique_ptr<btDiscreteDynamicsWorld> world_;
    std::unique_ptr<btEmptyShape> emptyShape_;

    std::vector<Rigidbody*> bodies_;     // in the world, in the order they were added
    std::vector<Collider*> ownObjects_;  // colliders with their own Bullet object (static, triggers)
    // The static ones among them with their Transforms at hand: every ray cast scans these.
    struct Static {
        Transform* transform;
        Collider* collider;
    };
    std::vector<Static> statics_;
    std::vector<Collider*> riders_;  // the triggers among them that ride on a body
    void SyncStatics();
    std::unordered_set<uint64_t> ignored_;
    std::array<uint32_t, 32> layerMatrix_{};  // bit b of row a: layers a and b collide
    ContactTracker contacts_;
    // SyncAfterStep's poses to write, kept between steps for their room.
    struct PoseWrite {
        int depth;
        Rigidbody* rb;
        btTransform pose;
    };
    std::vector<PoseWrite> writes_;
    float lastDt_ = 0.02f;
    // Transform::changeCount() when SyncTransforms last finished: rays cast while no pose has
    // changed since then find nothing to sync.
    uint64_t syncedAtChange_ = UINT64_MAX;

    friend class ContactTracker;
    friend class engine::Rigidbody;
    friend class engine::Collider;
};

}  // namespace engine::detail
