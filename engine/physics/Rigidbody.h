#pragma once
// A Bullet rigid body on this object. Its shape is every enabled collider on this object and on
// child objects that have no nearer Rigidbody. The Transform and the body are kept in step: setting
// the Transform (or position/rotation here) teleports the body before the next fixed step, and
// after each step the body's pose is written back to the Transform.
//
// Damping, applied once per fixed step of length dt before forces are integrated:
//     velocity        <- velocity        / (1 + drag * dt)
//     angularVelocity <- angularVelocity / (1 + angularDrag * dt)
// so drag 10 at dt 0.02 removes a sixth of the speed per step, and drag 0 keeps it.
//
// Values that are NaN or infinite are refused with a log line and leave the body as it was.

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Vector3.h"
#include "engine/physics/ForceMode.h"

class btCompoundShape;
class btRigidBody;

namespace engine {

class Collider;
namespace detail {
class PhysicsWorld;
class ContactTracker;
}  // namespace detail

class Rigidbody : public Component {
  public:
    Rigidbody();
    ~Rigidbody() override;

    // Kilograms, > 0 (smaller values are refused).
    float mass() const { return mass_; }
    void setMass(float m);
    // Per second, >= 0; see the damping formula above.
    float drag() const { return drag_; }
    void setDrag(float d);
    float angularDrag() const { return angularDrag_; }
    void setAngularDrag(float d);
    bool useGravity() const { return useGravity_; }
    void setUseGravity(bool g);

    // A kinematic body is moved only through its Transform or MovePosition/MoveRotation: forces and
    // velocities do not move it, but it still pushes dynamic bodies. Can change at any time.
    bool isKinematic() const { return isKinematic_; }
    void setIsKinematic(bool k);

    // Locks on world axes. Locked axes keep their velocity at 0 whatever forces or contacts do.
    RigidbodyConstraints constraints() const { return constraints_; }
    void setConstraints(RigidbodyConstraints c);

    // Layers (a mask) this body's colliders do not collide with, on top of the layer matrix; none by
    // default. Touching pairs it now excludes part at once; the narrowphase never sees them.
    int excludeLayers() const { return excludeLayers_; }
    void setExcludeLayers(int mask);

    // Radians per second, >= 0; the spin is clamped to this every step. 7 by default.
    float maxAngularVelocity() const { return maxAngularVelocity_; }
    void setMaxAngularVelocity(float w);

    // World units per second; radians per second about each world axis.
    Vector3 velocity() const;
    void setVelocity(const Vector3& v);
    Vector3 angularVelocity() const;
    void setAngularVelocity(const Vector3& w);
    // Velocity of the body at a world point, spin included.
    Vector3 GetPointVelocity(const Vector3& worldPoint) const;

    // World pose of the object's origin. Setting it teleports the body and its Transform at once.
    Vector3 position() const;
    void setPosition(const Vector3& p);
    Quaternion rotation() const;
    void setRotation(const Quaternion& q);
    // Moves a kinematic body over the next step (it pushes what it meets); teleports a dynamic one.
    void MovePosition(const Vector3& p);
    void MoveRotation(const Quaternion& q);

    // Forces and torques in world axes; see ForceMode for the units.
    void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);
    void AddRelativeForce(const Vector3& localForce, ForceMode mode = ForceMode::Force);
    void AddForceAtPosition(const Vector3& force, const Vector3& worldPoint,
                            ForceMode mode = ForceMode::Force);
    void AddTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);
    void AddRelativeTorque(const Vector3& localTorque, ForceMode mode = ForceMode::Force);

    // Centre of mass in the object's local frame. Computed from the colliders (volume-weighted
    // centres) whenever they change, unless set here; ResetCenterOfMass goes back to computing.
    Vector3 centerOfMass() const { return centerOfMass_; }
    void setCenterOfMass(const Vector3& c);
    Vector3 worldCenterOfMass() const;
    void ResetCenterOfMass();
    // Recomputes the inertia from the current colliders and mass (done on every collider change).
    void ResetInertiaTensor();

    // A sleeping body is not simulated until something touches it, a force or velocity is given
    // to it, or WakeUp is called.
    void Sleep();
    void WakeUp();
    bool IsSleeping() const;

    void OnEnable() override;
    void OnDisable() override;

  private:
    friend class detail::PhysicsWorld;
    friend class Collider;
    friend class detail::ContactTracker;

    bool Refuse(const char* what, const Vector3& v) const;
    // Mass properties, flags and factors from the fields; the body is out of the world meanwhile.
    void ApplyMassProperties();
    void ApplyFactors();

    float mass_ = 1.0f;
    float drag_ = 0.0f;
    float angularDrag_ = 0.05f;
    bool useGravity_ = true;
    bool isKinematic_ = false;
    RigidbodyConstraints constraints_ = RigidbodyConstraints::None;
    float maxAngularVelocity_ = 7.0f;
    int excludeLayers_ = 0;
    Vector3 centerOfMass_{};
    bool centerOfMassSet_ = false;

    bool inWorld_ = false;
    std::unique_ptr<btCompoundShape> compound_;
    std::unique_ptr<btRigidBody> body_;
    std::vector<Collider*> colliders_;  // in compound child order
    Vector3 preStepVelocity_{};         // for contact reports: the solver has already run after the step
    Vector3 angularAcceleration_{};     // Acceleration-mode torques waiting for the next step
    bool sleepOnAdd_ = false;           // Sleep() before the body entered the world
    bool steppedAwake_ = false;         // awake when the last step began
};

}  // namespace engine
