#pragma once
// What a contact hook receives. Pointers are valid for the duration of the hook only; keep a
// Ref<Collider> to hold on to the other side.

#include <vector>

#include "engine/core/Vector3.h"

namespace engine {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

struct ContactPoint {
    Vector3 point;            // world position, on the other collider's surface
    Vector3 normal;           // unit, pointing from the other collider towards this one
    float separation = 0.0f;  // negative while the shapes overlap
    Collider* thisCollider = nullptr;
    Collider* otherCollider = nullptr;
};

struct Collision {
    Collider* collider = nullptr;    // the other collider
    Rigidbody* rigidbody = nullptr;  // the other collider's body, or none for a static collider
    GameObject* gameObject = nullptr;
    Transform* transform = nullptr;
    // The other body's velocity minus this one's (centre-of-mass velocities, a static side counts
    // as at rest), taken before the step in which the touch began: falling onto the floor reads
    // upwards. Units per second.
    Vector3 relativeVelocity;
    std::vector<ContactPoint> contacts;  // empty in an exit report

    int contactCount() const { return static_cast<int>(contacts.size()); }
    const ContactPoint& GetContact(int i) const { return contacts.at(static_cast<size_t>(i)); }
};

}  // namespace engine
