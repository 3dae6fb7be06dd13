#pragma once
// World-wide physics: ray casts, which layers and which collider pairs collide, gravity. The world
// itself is stepped by the engine once per fixed step, right after FixedUpdate.

#include "engine/core/Mathf.h"
#include "engine/core/Vector3.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/RaycastHit.h"

namespace engine {

class Collider;

class Physics {
  public:
    // Rays longer than this are cut to it: float precision is gone beyond it anyway. World units.
    static constexpr float kMaxRayLength = 100000.0f;

    // Closest hit along the ray within maxDistance (Mathf::Infinity for unlimited) on a collider
    // whose object's layer is in layerMask. The direction need not be unit length; a zero or
    // non-finite ray is refused with a log line and hits nothing. Triggers are skipped unless
    // queriesHitTriggers is set.
    static bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit,
                        float maxDistance = Mathf::Infinity, int layerMask = LayerMask::kEverything);
    static bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance = Mathf::Infinity,
                        int layerMask = LayerMask::kEverything);

    // Whether some collider on a layer in layerMask has bounds touching the world-aligned box from
    // `min` to `max` (triggers only while queriesHitTriggers is set). Bounds, not shapes: it may say
    // yes for a shape that misses the box, never no for one in it. So a ray, or a bundle of rays,
    // lying inside the box can only hit where this says yes: one such test spares the rays most of
    // the time. Pushes Transform changes first, as a ray does.
    static bool AnyBoundsInBox(const Vector3& min, const Vector3& max, int layerMask = LayerMask::kEverything);

    // Whether ray casts report trigger colliders; off by default, so pick-ups are not mistaken for
    // ground.
    static bool queriesHitTriggers();
    static void setQueriesHitTriggers(bool hit);

    // Stops (or restarts) contacts between two colliders; lasts until switched back or one of them
    // is destroyed. Touching pairs part at once.
    static void IgnoreCollision(Collider* a, Collider* b, bool ignore = true);
    static bool GetIgnoreCollision(const Collider* a, const Collider* b);
    // Which layers collide with which; every pair does by default.
    static void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layerA, int layerB);

    // World units per second squared; (0, -9.81, 0) by default.
    static Vector3 gravity();
    static void setGravity(const Vector3& g);

    // Pushes Transform changes into the world now. Ray casts do it first by themselves while
    // autoSyncTransforms is on (the default); that check costs about half a microsecond per ray with a
    // few hundred colliders. Off, queries see the world as of the last step, Rigidbody setters
    // and the last SyncTransforms call.
    static void SyncTransforms();
    static bool autoSyncTransforms();
    static void setAutoSyncTransforms(bool on);

    // Bullet collision objects in the world (bodies, static colliders, triggers), for diagnostics.
    static int collisionObjectCount();
};

}  // namespace engine
