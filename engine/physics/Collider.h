#pragma once
// Base of every collider. A collider belongs to the nearest enabled Rigidbody on its own object or
// above it (a boat's crash colliders on child objects move with the boat's body); with none it is
// static and follows its Transform when that moves. Enabling and disabling the component adds it to
// and removes it from the world. Size fields are in the object's local units: the object's scale
// applies on top. A collider that leaves the world (disabled, destroyed, its object deactivated)
// ends its touches without exit reports.

#include <memory>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Vector3.h"

class btCollisionObject;
class btCollisionShape;

namespace engine {

class Rigidbody;
namespace detail {
class PhysicsWorld;
}

class Collider : public Component {
  public:
    Collider();
    ~Collider() override;

    // Offset of the shape's centre from the object's origin, in the object's local frame.
    const Vector3& center() const { return center_; }
    void setCenter(const Vector3& c);

    // A trigger reports OnTriggerEnter / OnTriggerExit and never pushes anything.
    bool isTrigger() const { return isTrigger_; }
    void setTrigger(bool trigger);

    // The body this collider moves with, or none while it is static or not in the world.
    Rigidbody* attachedRigidbody() const { return attached_; }

    const std::string& tag() const;
    bool CompareTag(std::string_view t) const;

    void OnEnable() override;
    void OnDisable() override;

  protected:
    // Builds the Bullet shape for the object's world scale (signed: mirrored objects have negative
    // components); null when the collider has
    // nothing to collide with (an empty mesh). Subclasses call ShapeChanged() when a size changes.
    virtual std::unique_ptr<btCollisionShape> CreateShape(const Vector3& scale) const = 0;
    // Rough volume for the centre-of-mass average, in world units cubed.
    virtual float Volume(const Vector3& scale) const = 0;
    void ShapeChanged();

  private:
    friend class detail::PhysicsWorld;
    friend class Rigidbody;

    Vector3 center_{};
    bool isTrigger_ = false;

    // World state, owned here so the shape lives exactly as long as the collider uses it.
    bool inWorld_ = false;
    Rigidbody* attached_ = nullptr;  // body whose compound holds shape_, or whose pose a trigger follows
    std::unique_ptr<btCollisionShape> shape_;
    std::unique_ptr<btCollisionObject> object_;  // own object: static colliders and every trigger
    Vector3 shapeScale_{1, 1, 1};                // scale shape_ was built for
};

}  // namespace engine
