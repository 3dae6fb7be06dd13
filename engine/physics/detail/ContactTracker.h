#pragma once
// Turns Bullet's contact manifolds into enter and exit reports: one enter when two colliders start
// touching, one exit when they part, nothing in between. A pair counts as parted once it has had no
// contact for two steps running: a hull sliding fast over a mesh loses all its cached contact points
// for a single step now and then without leaving the surface, and that must not read as a landing.

#include <cstdint>
#include <vector>

#include "engine/core/Object.h"
#include "engine/physics/Collision.h"

class btDiscreteDynamicsWorld;
class btPersistentManifold;

namespace engine {
class Collider;
}

namespace engine::detail {

class PhysicsWorld;

class ContactTracker {
  public:
    // Reads the manifolds after a step, then calls the hooks. Hooks may change the world freely:
    // every report is collected first and each is checked for dead colliders before it goes out.
    void Update(btDiscreteDynamicsWorld& world, const PhysicsWorld& filter);
    // Forgets every touch that involves c, without reports (it left the world).
    void Forget(const Collider* c);
    // Drops touches whose colliders are gone.
    void Prune();
    size_t touchingCount() const { return touching_.size(); }

  private:
    struct Touch {
        Ref<Collider> a, b;
        uint64_t key = 0;
        bool trigger = false;
        int apartSteps = 0;  // steps in a row without contact
    };
    static constexpr int kStepsToPart = 2;
    struct Report {
        Ref<Collider> self, other;
        bool enter = true;
        bool trigger = false;
        Collision collision;  // for the self side
    };

    static uint64_t KeyOf(const Collider* a, const Collider* b);
    static void Deliver(Report& r);
    static Vector3 BodyVelocity(const Collider* c);
    static Collision Describe(Collider* self, Collider* other);

    std::vector<Touch> touching_;  // in the order the touches began
    // Update's working lists, kept between steps for their room.
    struct Current {
        uint64_t key = 0;
        Collider* a = nullptr;
        Collider* b = nullptr;
        std::vector<const btPersistentManifold*> manifolds;
    };
    std::vector<Current> current_;
    std::vector<Touch> nextTouching_;
};

}  // namespace engine::detail
