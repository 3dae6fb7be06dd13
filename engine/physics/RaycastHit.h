#pragma once

#include "engine/core/Vector3.h"

namespace engine {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

struct RaycastHit {
    Vector3 point;
    Vector3 normal;         // unit, facing the ray's origin side of the surface
    float distance = 0.0f;  // from the ray's origin along its direction
    Collider* collider = nullptr;

    Rigidbody* rigidbody() const;  // the body the collider belongs to, if any
    GameObject* gameObject() const;
    Transform* transform() const;
};

}  // namespace engine
