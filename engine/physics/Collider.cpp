/*
 * Ties a collider component to the shared physics world. Enabling adds it and disabling removes
 * it; in between, setters store their value and call ShapeChanged, which asks the world for a
 * rebuild. The accessors of RaycastHit are here too and go through the collider that was hit.
 */
#include "engine/physics/Collider.h"

#include <btBulletDynamicsCommon.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/detail/BulletMath.h"
#include "engine/physics/detail/PhysicsWorld.h"

namespace engine {

Collider::Collider() = default;
// The world lets go of the shape in OnDisable or when the engine reports the component destroyed.
Collider::~Collider() = default;

void Collider::setCenter(const Vector3& c) {
    if (!detail::IsFinite(c)) {
        Log::Error("Collider on ", gameObject() ? name() : std::string("?"), ": refused non-finite center ",
                   c);
        return;
    }
    center_ = c;
    ShapeChanged();
}

void Collider::setTrigger(bool trigger) {
    // Setting the same value again must not cost a rebuild.
    if (isTrigger_ == trigger) return;
    isTrigger_ = trigger;
    ShapeChanged();
}

const std::string& Collider::tag() const {
    // Needs an owning object, as does CompareTag.
    return gameObject()->tag;
}
bool Collider::CompareTag(std::string_view t) const {
    return gameObject()->CompareTag(t);
}

void Collider::ShapeChanged() {
    // Outside the world the new value is only stored, and counts when a shape is next built.
    if (inWorld_) detail::PhysicsWorld::Get().RebuildCollider(this);
}

void Collider::OnEnable() {
    detail::PhysicsWorld::Get().AddCollider(this);
}
void Collider::OnDisable() {
    detail::PhysicsWorld::Get().RemoveCollider(this);
}

Rigidbody* RaycastHit::rigidbody() const {
    // A miss leaves the collider null. The result is also null for a static collider, so null
    // alone does not mean a miss.
    return collider ? collider->attachedRigidbody() : nullptr;
}
GameObject* RaycastHit::gameObject() const {
    return collider ? collider->gameObject() : nullptr;
}
Transform* RaycastHit::transform() const {
    return collider ? &collider->transform() : nullptr;
}

}  // namespace engine
