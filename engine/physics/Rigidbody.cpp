/*
 * Wraps one Bullet body that exists from construction on, while enabling and disabling only move
 * it in and out of the physics world. Setters check their input, keep the engine-side value and
 * push it into the body; mass, gravity, kinematic state and axis locks come together in
 * ApplyMassProperties. In the world the pose is read from the body, outside it from the Transform.
 * A kinematic body ignores velocities and forces, because its Transform drives it.
 */
#include "engine/physics/Rigidbody.h"

#include <btBulletDynamicsCommon.h>

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/detail/BulletMath.h"
#include "engine/physics/detail/PhysicsWorld.h"

namespace engine {

using detail::FromBt;
using detail::IsFinite;
using detail::ToBt;

namespace {
// Bodies with no collider still need some inertia to turn: that of a solid ball of radius 0.5.
constexpr float kBareInertiaPerKg = 0.1f;
// Below these speeds for two seconds a body falls asleep (units/s, rad/s). Bullet's own defaults
// (0.8, 1.0) would put a slowly drifting boat to sleep.
constexpr float kSleepLinear = 0.05f;
constexpr float kSleepAngular = 0.05f;
}  // namespace

Rigidbody::Rigidbody() {
    detail::PhysicsWorld& world = detail::PhysicsWorld::Get();
    // No motion state is passed, so poses are not synchronised through Bullet's callback. The
    // shared empty shape stands in until there are colliders. The starting inertia is that of a
    // solid ball, 2/5 * r * r = 0.4 * 0.25 = 0.1 per unit of mass.
    btRigidBody::btRigidBodyConstructionInfo info(mass_, nullptr, world.emptyShape_.get(),
                                                  btVector3(1, 1, 1) * (kBareInertiaPerKg * mass_));
    info.m_linearDamping = 0.0f;  // damping is ours, see the header
    info.m_angularDamping = 0.0f;
    info.m_linearSleepingThreshold = kSleepLinear;
    info.m_angularSleepingThreshold = kSleepAngular;
    body_ = std::make_unique<btRigidBody>(info);
    // Leads from a Bullet body back to this component.
    body_->setUserPointer(this);
    body_->setUserIndex(1);
}

// The world takes the body out in OnDisable or when the engine reports the component destroyed.
Rigidbody::~Rigidbody() = default;

// Returns true when the value was refused, so callers write "if (Refuse(...)) return". A single
// NaN let into the body would spread to its pose and to whatever it touches. The name falls back
// to "?" while there is no owning object.
bool Rigidbody::Refuse(const char* what, const Vector3& v) const {
    if (IsFinite(v)) return false;
    Log::Error("Rigidbody on ", gameObject() ? name() : std::string("?"), ": refused non-finite ", what, " ",
               v);
    return true;
}

void Rigidbody::OnEnable() {
    detail::PhysicsWorld::Get().AddBody(this);
}
void Rigidbody::OnDisable() {
    detail::PhysicsWorld::Get().RemoveBody(this);
}

// ---- settings

void Rigidbody::setMass(float m) {
    // Zero is refused because Bullet takes mass 0 to mean an immovable body.
    if (!std::isfinite(m) || m <= 0.0f) {
        Log::Error("Rigidbody on ", gameObject() ? name() : std::string("?"), ": refused mass ", m,
                   "; masses are finite and > 0");
        return;
    }
    mass_ = m;
    ApplyMassProperties();
}

void Rigidbody::setDrag(float d) {
    if (!std::isfinite(d) || d < 0.0f) {
        Log::Error("Rigidbody: refused drag ", d, "; drag is finite and >= 0");
        return;
    }
    // Only stored: Bullet's own damping stays at the zero set in the constructor, so the body
    // needs no update.
    drag_ = d;
}

void Rigidbody::setAngularDrag(float d) {
    if (!std::isfinite(d) || d < 0.0f) {
        Log::Error("Rigidbody: refused angular drag ", d, "; drag is finite and >= 0");
        return;
    }
    angularDrag_ = d;
}

void Rigidbody::setUseGravity(bool g) {
    useGravity_ = g;
    // Swaps the body's gravity and its flag together; the mass values are simply worked out again.
    ApplyMassProperties();
    if (inWorld_ && !isKinematic_) body_->activate(true);  // a sleeping body would not feel it
}

void Rigidbody::setIsKinematic(bool k) {
    if (isKinematic_ == k) return;
    isKinematic_ = k;
    // Bullet only sorts a body into static or dynamic when it is added, so it goes out and back in.
    detail::PhysicsWorld::Get().RebuildBody(this);
    // Either way the body starts its new mode at rest, without speed left over from the old one.
    body_->setLinearVelocity(btVector3(0, 0, 0));
    body_->setAngularVelocity(btVector3(0, 0, 0));
}

void Rigidbody::setConstraints(RigidbodyConstraints c) {
    constraints_ = c;
    ApplyFactors();
}

void Rigidbody::setMaxAngularVelocity(float w) {
    if (!std::isfinite(w) || w < 0.0f) {
        Log::Error("Rigidbody: refused max angular velocity ", w, "; it is finite and >= 0");
        return;
    }
    maxAngularVelocity_ = w;
}

void Rigidbody::setExcludeLayers(int mask) {
    if (mask == excludeLayers_) return;
    excludeLayers_ = mask;
    // Bullet keeps a touching pair's manifold otherwise, and the pair would go on pushing.
    if (inWorld_) detail::PhysicsWorld::Get().DropPairs(body_.get());
}

void Rigidbody::ApplyFactors() {
    using C = RigidbodyConstraints;
    // Each factor is 0 for a locked axis and 1 for a free one, and Bullet multiplies by it.
    // FreezePositionY gives (1, 0, 1), so a velocity of (3, -2, 1) becomes (3, 0, 1) below.
    btVector3 lin(HasFlag(constraints_, C::FreezePositionX) ? 0 : 1,
                  HasFlag(constraints_, C::FreezePositionY) ? 0 : 1,
                  HasFlag(constraints_, C::FreezePositionZ) ? 0 : 1);
    btVector3 ang(HasFlag(constraints_, C::FreezeRotationX) ? 0 : 1,
                  HasFlag(constraints_, C::FreezeRotationY) ? 0 : 1,
                  HasFlag(constraints_, C::FreezeRotationZ) ? 0 : 1);
    body_->setLinearFactor(lin);
    body_->setAngularFactor(ang);
    // A newly locked axis stops now, not when the solver next touches it.
    body_->setLinearVelocity(body_->getLinearVelocity() * lin);
    body_->setAngularVelocity(body_->getAngularVelocity() * ang);
}

// Brings the body in line with the stored settings and can be called again at any time. The order
// matters: mass comes before gravity, because Bullet turns the gravity acceleration into a force
// using the current mass.
void Rigidbody::ApplyMassProperties() {
    btRigidBody* b = body_.get();
    if (isKinematic_) {
        b->setCollisionFlags(b->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
        // Mass 0 gives infinite resistance: contacts cannot push a kinematic body, but it can push
        // others.
        b->setMassProps(0.0f, btVector3(0, 0, 0));
        // A kinematic body must not fall asleep, or its moves would stop reaching the bodies that
        // rest on it.
        b->forceActivationState(DISABLE_DEACTIVATION);
    } else {
        b->setCollisionFlags(b->getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
        btVector3 inertia = btVector3(1, 1, 1) * (kBareInertiaPerKg * mass_);
        // Replaces the ball estimate once there are shapes to measure. Without any, mass 2 keeps
        // (0.2, 0.2, 0.2).
        if (compound_ && compound_->getNumChildShapes() > 0) compound_->calculateLocalInertia(mass_, inertia);
        b->setMassProps(mass_, inertia);
        // Has to be forced, since Bullet's plain setActivationState does nothing while
        // deactivation is disabled. Without it a body that was once kinematic could never sleep.
        if (b->getActivationState() == DISABLE_DEACTIVATION) b->forceActivationState(ACTIVE_TAG);
    }
    // setMassProps changes only the local inertia; this refreshes the world-space one that torques
    // use.
    b->updateInertiaTensor();
    if (useGravity_) {
        b->setFlags(b->getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        b->setGravity(detail::PhysicsWorld::Get().world().getGravity());
    } else {
        // Bullet gives a body the world's gravity when it is added, unless this flag is set, so
        // the zero below would not last without it.
        b->setFlags(b->getFlags() | BT_DISABLE_WORLD_GRAVITY);
        b->setGravity(btVector3(0, 0, 0));
    }
    ApplyFactors();
}

// ---- velocities

Vector3 Rigidbody::velocity() const {
    return FromBt(body_->getLinearVelocity());
}

void Rigidbody::setVelocity(const Vector3& v) {
    // Refuse comes first, so a bad vector is logged even on a kinematic body, where a good one is
    // silently ignored.
    if (Refuse("velocity", v) || isKinematic_) return;
    body_->setLinearVelocity(ToBt(v) * body_->getLinearFactor());
    if (inWorld_) body_->activate(true);
}

Vector3 Rigidbody::angularVelocity() const {
    return FromBt(body_->getAngularVelocity());
}

void Rigidbody::setAngularVelocity(const Vector3& w) {
    if (Refuse("angular velocity", w) || isKinematic_) return;
    btVector3 v = ToBt(w) * body_->getAngularFactor();
    float len = v.length();
    // Locked axes are already zero here, so they do not count towards the limit. Scaling keeps the
    // direction: with a limit of 5, (6, 8, 0) has length 10 and becomes (3, 4, 0).
    if (len > maxAngularVelocity_ && len > 0.0f) v *= maxAngularVelocity_ / len;
    body_->setAngularVelocity(v);
    if (inWorld_) body_->activate(true);
}

Vector3 Rigidbody::GetPointVelocity(const Vector3& worldPoint) const {
    // With no usable point, the answer is the velocity of the centre of mass.
    if (!IsFinite(worldPoint)) return velocity();
    // Bullet wants the offset from the centre of mass and adds the spin's share: at 2 rad/s, a
    // point 3 units from the axis gains 6 units/s.
    btVector3 rel = ToBt(worldPoint) - body_->getCenterOfMassPosition();
    return FromBt(body_->getVelocityInLocalPoint(rel));
}

// ---- pose

Vector3 Rigidbody::position() const {
    if (!inWorld_) return transform().position();
    // Bullet's body origin is the centre of mass, so the object's origin lies one local offset
    // back. With centre (0, -0.5, 0), no rotation and the body at (0, 2, 0), the object is at (0,
    // 2.5, 0).
    btTransform obj =
        body_->getWorldTransform() * btTransform(btQuaternion::getIdentity(), -ToBt(centerOfMass_));
    return FromBt(obj.getOrigin());
}

Quaternion Rigidbody::rotation() const {
    if (!inWorld_) return transform().rotation();
    return FromBt(body_->getWorldTransform().getRotation());
}

void Rigidbody::setPosition(const Vector3& p) {
    if (Refuse("position", p)) return;
    // PlaceBody is handed no pose, so the Transform must hold the new one before that call.
    transform().setPosition(p);
    if (!inWorld_) return;
    detail::PhysicsWorld::Get().PlaceBody(this, true);
    transform().hasChanged = false;  // already in the body: not a kinematic move
    if (!isKinematic_) body_->activate(true);
}

void Rigidbody::setRotation(const Quaternion& q) {
    // Refuse takes vectors only, so rotations have their own check and log line.
    if (!detail::IsFinite(q)) {
        Log::Error("Rigidbody on ", gameObject() ? name() : std::string("?"), ": refused rotation ", q);
        return;
    }
    transform().setRotation(q);
    if (!inWorld_) return;
    detail::PhysicsWorld::Get().PlaceBody(this, true);
    transform().hasChanged = false;
    if (!isKinematic_) body_->activate(true);
}

void Rigidbody::MovePosition(const Vector3& p) {
    // A dynamic body is simply placed at the target, with no velocity derived from the move.
    if (!isKinematic_) return setPosition(p);
    if (Refuse("position", p)) return;
    // hasChanged is left set, unlike in setPosition, because that is what marks this as a move.
    transform().setPosition(p);  // the next step turns the move into the body's velocity
}

void Rigidbody::MoveRotation(const Quaternion& q) {
    if (!isKinematic_) return setRotation(q);
    if (!detail::IsFinite(q)) {
        Log::Error("Rigidbody on ", gameObject() ? name() : std::string("?"), ": refused rotation ", q);
        return;
    }
    transform().setRotation(q);
}

// ---- forces

void Rigidbody::AddForce(const Vector3& force, ForceMode mode) {
    // Example with mass 2, a step of 0.02 s and a vector of length 10: Force adds 0.1 units/s over
    // the step, Acceleration 0.2, Impulse 5 at once and VelocityChange 10 at once.
    if (Refuse("force", force) || isKinematic_) return;
    btVector3 f = ToBt(force);
    switch (mode) {
        case ForceMode::Force:
            body_->applyCentralForce(f);
            break;
        case ForceMode::Acceleration:
            // Bullet divides by the mass later, so multiplying here cancels it out.
            body_->applyCentralForce(f * mass_);
            break;
        case ForceMode::Impulse:
            body_->applyCentralImpulse(f);
            break;
        case ForceMode::VelocityChange:
            // Bullet's force and impulse calls respect locked axes by themselves; a velocity
            // written directly needs the factor applied by hand.
            body_->setLinearVelocity(body_->getLinearVelocity() + f * body_->getLinearFactor());
            break;
    }
    // Bullet does not wake a body when a force is applied, and a sleeping one would not move.
    if (inWorld_) body_->activate(true);
}

void Rigidbody::AddRelativeForce(const Vector3& localForce, ForceMode mode) {
    // Checked before rotating, so the log shows the vector the caller passed.
    if (Refuse("force", localForce)) return;
    AddForce(rotation() * localForce, mode);
}

void Rigidbody::AddForceAtPosition(const Vector3& force, const Vector3& worldPoint, ForceMode mode) {
    if (Refuse("force", force) || Refuse("force position", worldPoint) || isKinematic_) return;
    btVector3 f = ToBt(force);
    // The lever arm. A force of 10 acting 2 units off to the side also adds a torque of 20; at the
    // centre of mass it adds none.
    btVector3 rel = ToBt(worldPoint) - body_->getCenterOfMassPosition();
    switch (mode) {
        case ForceMode::Force:
            body_->applyForce(f, rel);
            break;
        case ForceMode::Acceleration:
            body_->applyForce(f * mass_, rel);
            break;
        case ForceMode::Impulse:
            body_->applyImpulse(f, rel);
            break;
        case ForceMode::VelocityChange:
            // The impulse f * mass changes the linear velocity by exactly f, while the change in
            // spin still depends on the inertia.
            body_->applyImpulse(f * mass_, rel);
            break;
    }
    if (inWorld_) body_->activate(true);
}

void Rigidbody::AddTorque(const Vector3& torque, ForceMode mode) {
    if (Refuse("torque", torque) || isKinematic_) return;
    btVector3 t = ToBt(torque);
    switch (mode) {
        case ForceMode::Force:
            body_->applyTorque(t);
            break;
        case ForceMode::Acceleration:
            // Summed up here instead of going to Bullet, whose torque calls all depend on the
            // inertia. Several calls add up.
            angularAcceleration_ += torque;
            break;
        case ForceMode::Impulse:
            body_->applyTorqueImpulse(t);
            break;
        case ForceMode::VelocityChange:
            // Skips the inertia, so the spin changes by the given amount on each free axis.
            body_->setAngularVelocity(body_->getAngularVelocity() + t * body_->getAngularFactor());
            break;
    }
    if (inWorld_) body_->activate(true);
}

void Rigidbody::AddRelativeTorque(const Vector3& localTorque, ForceMode mode) {
    if (Refuse("torque", localTorque)) return;
    AddTorque(rotation() * localTorque, mode);
}

// ---- mass distribution

void Rigidbody::setCenterOfMass(const Vector3& c) {
    if (Refuse("centre of mass", c)) return;
    centerOfMass_ = c;
    // Marks the centre as chosen by the caller. As the body's origin is the centre of mass, moving
    // it shifts the shapes relative to the body, hence the rebuild.
    centerOfMassSet_ = true;
    detail::PhysicsWorld::Get().RebuildBody(this);
}

Vector3 Rigidbody::worldCenterOfMass() const {
    if (!inWorld_) return transform().TransformPoint(centerOfMass_);
    return FromBt(body_->getCenterOfMassPosition());
}

void Rigidbody::ResetCenterOfMass() {
    // Cleared before the rebuild, so that the rebuild no longer finds a chosen centre.
    centerOfMassSet_ = false;
    detail::PhysicsWorld::Get().RebuildBody(this);
}

void Rigidbody::ResetInertiaTensor() {
    // Works the inertia out again from the current mass and shapes.
    ApplyMassProperties();
}

// ---- sleep

void Rigidbody::Sleep() {
    if (!inWorld_) {
        // Bullet's sleep state means little outside the world, so the wish is remembered, and
        // IsSleeping reports it until then.
        sleepOnAdd_ = true;
        return;
    }
    if (isKinematic_) return;
    // Stopped first, so that a later wake-up does not resume the old motion.
    body_->setLinearVelocity(btVector3(0, 0, 0));
    body_->setAngularVelocity(btVector3(0, 0, 0));
    body_->setActivationState(ISLAND_SLEEPING);
}

void Rigidbody::WakeUp() {
    // Also cancels an earlier Sleep made while the body was out of the world.
    sleepOnAdd_ = false;
    if (inWorld_) body_->activate(true);
}

bool Rigidbody::IsSleeping() const {
    if (!inWorld_) return sleepOnAdd_;
    return body_->getActivationState() == ISLAND_SLEEPING;
}

}  // namespace engine
