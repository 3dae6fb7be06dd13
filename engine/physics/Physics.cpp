/*
 * Static front door to the one shared PhysicsWorld. It keeps no state of its own: switches,
 * gravity and ignore lists are read from and written to the world, so a change affects all users
 * at once. What it adds is null checks on collider pairs and the flip between "ignore" and
 * "collide".
 */
#include "engine/physics/Physics.h"

#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/detail/PhysicsWorld.h"

namespace engine {

using detail::PhysicsWorld;

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance,
                      int layerMask) {
    return PhysicsWorld::Get().Raycast(origin, direction, hit, maxDistance, layerMask);
}

bool Physics::AnyBoundsInBox(const Vector3& min, const Vector3& max, int layerMask) {
    return PhysicsWorld::Get().AnyBoundsInBox(min, max, layerMask);
}

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, int layerMask) {
    // The world always fills in a hit; this overload drops it and keeps the yes or no.
    RaycastHit hit;
    return PhysicsWorld::Get().Raycast(origin, direction, hit, maxDistance, layerMask);
}

bool Physics::queriesHitTriggers() {
    // The flag lives in the world, so a caller that changes it for one query should put it back
    // afterwards.
    return PhysicsWorld::Get().queriesHitTriggers;
}
void Physics::setQueriesHitTriggers(bool hit) {
    PhysicsWorld::Get().queriesHitTriggers = hit;
}

void Physics::IgnoreCollision(Collider* a, Collider* b, bool ignore) {
    if (!a || !b) {
        Log::Error("Physics.IgnoreCollision: a collider is missing; nothing changed");
        return;
    }
    // A collider paired with itself has no contacts to stop, so this is no error and logs nothing.
    if (a == b) return;
    PhysicsWorld::Get().SetIgnore(a, b, ignore);
}

bool Physics::GetIgnoreCollision(const Collider* a, const Collider* b) {
    // A missing collider counts as not ignored, without the log line that IgnoreCollision writes.
    if (!a || !b) return false;
    return PhysicsWorld::Get().IsIgnored(a, b);
}

void Physics::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
    // The world stores whether two layers collide, the opposite of what is asked here. So ignore =
    // true is passed on as false, and GetIgnoreLayerCollision flips the answer back.
    PhysicsWorld::Get().SetLayerCollision(layerA, layerB, !ignore);
}

bool Physics::GetIgnoreLayerCollision(int layerA, int layerB) {
    return !PhysicsWorld::Get().LayersCollide(layerA, layerB);
}

Vector3 Physics::gravity() {
    return PhysicsWorld::Get().gravity();
}
void Physics::setGravity(const Vector3& g) {
    PhysicsWorld::Get().setGravity(g);
}

void Physics::SyncTransforms() {
    // Needed before a query when autoSyncTransforms is off and objects were moved through their
    // Transforms since the last step.
    PhysicsWorld::Get().SyncTransforms();
}
bool Physics::autoSyncTransforms() {
    return PhysicsWorld::Get().autoSyncTransforms;
}
void Physics::setAutoSyncTransforms(bool on) {
    PhysicsWorld::Get().autoSyncTransforms = on;
}

int Physics::collisionObjectCount() {
    return PhysicsWorld::Get().collisionObjectCount();
}

}  // namespace engine
