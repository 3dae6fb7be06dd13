/*
 * Simulates a boat on its rigid body: finds the surface under the hull, tells floating from
 * flying, pushes the boat along its heading and adds sound, spray, bobbing and banking. In a fixed
 * step the surface work comes first, because the speed and drive steps read the contact and
 * airborne flags it stores. Derived classes steer by changing direction, which becomes both the
 * model's yaw and the heading of the push. A crash replaces steering with sinking or tumbling;
 * cheap mode skips the surface work and lets DriveStep hold the boat at the waterline.
 */
#include "boats/Pawn.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "audio/Audio.h"
#include "audio/GameSound.h"
#include "audio/Sound.h"
#include "boats/ShipSkin.h"
#include "boats/TrackContact.h"
#include "boats/detail/PawnSupport.h"
#include "camera/FrontWaveEffect.h"
#include "camera/GameEffect.h"
#include "core/GameLogic.h"
#include "core/The.h"
#include "core/Var.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Mathf.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Haptics.h"
#include "engine/render/BlobShadow.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tween/Tween.h"

using engine::Mathf;
using engine::Quaternion;
using engine::Vector3;

namespace {

// Bow and stern water probes, world units along the boat's own down direction.
constexpr float kHullProbeLength = 0.45f;

// What the water's friction takes from a hull resting on it, world units per second squared,
// measured on a far bot in full contact (38.9 against 40.1 units per second at its top speed). A far
// bot is held at the surface by hand and kept out of the water's contacts, whose narrowphase and
// solver were most of its cost; it loses this speed instead, so it keeps the pace it had.
constexpr float kCheapWaterFriction = 1.7f;

}  // namespace

void Pawn::Awake() {
    capsuleCollider = GetComponent<engine::CapsuleCollider>();
    rb = GetComponent<engine::Rigidbody>();
    distance = 0;
    if (!rb) engine::Log::Warning("Pawn '" + name() + "': no rigid body on the boat; it will not move");
    if (!capsuleCollider)
        engine::Log::Warning("Pawn '" + name() + "': no capsule collider; a default hull size is used");
}

void Pawn::Start() {
    if (GameLogic* logic = The::gameLogic.get()) logic->pawns.emplace_back(this);
    // The player's starting z is the zero point from which GetForceSpeed measures the distance
    // boost.
    if (IsPlayer()) boostCancelDistance = transform().position().z;
}

void Pawn::OnDestroy() {
    // Tweens started on this boat may call back into it, as BotBoat's steering tween does through
    // its captured this, so they must end before the object goes.
    engine::Tween::Cancel(gameObject());
    if (GameLogic* logic = The::gameLogic.get())
        std::erase_if(logic->pawns, [this](const engine::Ref<PawnBase>& p) { return p.get() == this || !p; });
}

void Pawn::LateUpdate() {}

void Pawn::ResetPlayer(float) {}

void Pawn::StartMoving() {
    normalSpeed = baseNormalSpeed;
    fastSpeed = baseFastSpeed * Var::GetSpeedMultiplier(Var::speedLevel);
    if (GameSound* water = waterSource.get()) {
        if (engine::AudioSource* src = pawn_detail::SourceOf(*water)) {
            // Silent only until the next full surface step: WaterSoundStep sets the enabled state
            // again from the airborne flag and the game state.
            src->setEnabled(false);
            if (Sound* table = The::sound.get()) src->clip = table->waterSound;
        }
    }
}

// The strength of the push, not a speed in units per second. The distance boost grows linearly
// from the start to the end of the level: with speed 40, a multiplier of 20, a maximum boost of 4
// and half the level done, it is 40 * (20 + 2) = 880, and perfectBoost comes on top.
float Pawn::GetForceSpeed() const {
    const float z = transform().position().z;
    float along = 0.0f;
    // A level of no length (not laid yet) gives no distance boost rather than a division by zero.
    if (Var::levelCompleteDistance > 0)
        along = Mathf::Clamp01(static_cast<float>((z - boostCancelDistance) / Var::levelCompleteDistance));
    return perfectBoost + speed * (speedMultiplier + distanceBoostMax * along);
}

void Pawn::ResetFlipCount() {
    // A zero count is not copied, so repeated resets keep the last real result: after two flips,
    // any number of further resets leaves preCrashFlipCount at 2.
    if (flipCount != 0) preCrashFlipCount = flipCount;
    flipCount = 0;
}

// Called by TakeOffStep when the boat leaves the surface while rising. A climb of 3 units per
// second or less rules out flipping: the spin is stopped here and TakeOffStep keeps levelling the
// hull while a probe is off the water. The top speed is also rebuilt from its base, which drops
// any other change made to fastSpeed since.
void Pawn::Jump() {
    ResetFlipCount();
    const float up = rb ? rb->velocity().y : 0.0f;
    canFlip = up > 3.0f;
    if (!canFlip && rb) rb->setAngularVelocity(Vector3::zero());
    fastSpeed = baseFastSpeed * Var::GetSpeedMultiplier(Var::speedLevel);
}

// TakeOffStep sets inAir but does not clear it, so a derived class has to notice the touchdown and
// call this, as BotBoat does with its downward ray. Until then the boat counts as flying and
// cannot start another jump.
void Pawn::Landing() {
    inAir = false;
    rampJump = false;
}

TrackPieceBase* Pawn::GetTrackPiece(engine::GameObject* obj) {
    if (!obj) return nullptr;
    // A collider that carries a link answers with the link's owner even when that owner is gone;
    // the object's own piece is looked up only if there is no link.
    if (auto* link = obj->GetComponent<TrackPieceColliderBase>()) return link->owner.get();
    return obj->GetComponent<TrackPieceBase>();
}

void Pawn::EnableCrown() {
    engine::Animator* c = crown.get();
    if (!c || c->gameObject()->activeSelf()) return;
    c->gameObject()->SetActive(true);
    c->SetTrigger("Enable");
}

void Pawn::DisableCrown() {
    engine::Animator* c = crown.get();
    if (!c || !c->gameObject()->activeSelf()) return;
    c->SetTrigger("Disable");
    // Hiding waits a quarter second so that the Disable trigger has time to show. The object is
    // held by a checked reference, so a crown destroyed in the meantime is skipped.
    engine::Ref<engine::GameObject> crownObject = c->gameObject();
    // Owned by the boat, so a boat that goes within the quarter second takes the call with it.
    engine::Tween::DelayedCall(gameObject(), 0.25f, [crownObject] {
        if (engine::GameObject* go = crownObject.get()) go->SetActive(false);
    });
}

void Pawn::SetPosition(int newPos) {
    const int oldPos = racePosition;
    racePosition = newPos;
    // Counts improvements, not boats passed: going from 5th to 3rd in one call adds one overtake.
    // The crown changes only when first place is gained or lost, so repeating the same place does
    // nothing.
    if (newPos < oldPos && IsPlayer()) {
        ++Var::overtakes;
        ++Var::overtakesTotal;
    }
    if (oldPos == 1 && newPos != 1) DisableCrown();
    if (newPos == 1 && oldPos != 1 && Var::tutorialCompleted) EnableCrown();
}

// Safe to call on every step, as BotBoat does, because a repeat returns at once. The water
// contacts are not dropped here but in DriveStep, once the boat is really being held at the
// surface by hand.
void Pawn::EnableCheapMode() {
    if (cheapMode) return;
    cheapMode = true;
    if (contents) contents->gameObject()->SetActive(false);
}

void Pawn::DisableCheapMode() {
    if (!cheapMode) return;
    cheapMode = false;
    // The contacts must come back before full simulation resumes, or the hull would have no water
    // to rest on.
    HoldOffWater(false);
    if (contents) contents->gameObject()->SetActive(true);
}

void Pawn::ApplyParticleColor(engine::GameObject* obj) const {
    const std::optional<ParticleGradient> gradient = pawn_detail::LevelGradient();
    if (!obj || !gradient) return;
    for (GameEffect* effect : obj->GetComponentsInChildren<GameEffect>(true))
        effect->SetParticleColor(*gradient);
}

void Pawn::SetSkin(ShipSkin* newSkin) {
    if (!newSkin) {
        engine::Log::Warning("Pawn '" + name() + "': asked to wear no boat model; the current one stays");
        return;
    }
    if (!graphicsHolder) {
        engine::Log::Warning("Pawn '" + name() + "': no graphics holder to put a boat model under");
        return;
    }
    if (ShipSkin* old = currentSkin.get()) engine::Object::Destroy(old->gameObject());
    // Cleared at once so that nothing reads the model being destroyed. If the copy below cannot be
    // made it stays null, which the steps in this class check for.
    currentSkin = nullptr;

    ShipSkin* copy = newSkin->Instantiate(graphicsHolder->gameObject());
    if (!copy) return;  // Instantiate has said why
    engine::Transform& t = copy->transform();
    t.setLocalPosition(Vector3::zero());
    t.setLocalRotation(Quaternion::identity());
    t.setLocalScale(Vector3::one());
    currentSkin = copy;

    // The crash hull stays off while the boat sails on its capsule; Crash swaps the two for a
    // solid crash.
    if (copy->colliderHolder) copy->colliderHolder->SetActive(false);
    // HullProbeStep casts its rays from front and back, so they move to the new model's bow and
    // stern; otherwise the contact flags would be measured at the old model's ends.
    if (front && copy->front) front->setLocalPosition(copy->front->localPosition());
    if (back && copy->back) {
        back->setLocalPosition(copy->back->localPosition());
        if (engine::ParticleSystem* wave = backWaveParticles.get())
            wave->transform().setLocalScale(copy->back->localScale());
    }

    // The whole boat is recoloured, not just the copy, and inactive effects are included, so those
    // shown later already have the level's colours.
    ApplyParticleColor(gameObject());
    if (const auto gradient = pawn_detail::LevelGradient())
        if (engine::ParticleSystem* wave = backWaveParticles.get()) wave->startColor = gradient->color();
}

std::vector<engine::Collider*> Pawn::OwnColliders() const {
    // Inactive objects are included on purpose: Crash needs the crash hull's colliders in this
    // list before it switches that hull on.
    return gameObject()->GetComponentsInChildren<engine::Collider>(true);
}

void Pawn::MakeSplash(const engine::TemplatePtr& prefab, const Vector3& pos, const Vector3& lookDir,
                      bool parentToBoat) {
    if (!prefab) return;
    // A direction of almost zero length defines no rotation, so the splash then keeps the identity
    // rotation.
    Quaternion rot =
        lookDir.sqrMagnitude() > 1e-8f ? Quaternion::LookRotation(lookDir) : Quaternion::identity();
    engine::GameObject* go = prefab->Instantiate(pos, rot, parentToBoat ? gameObject() : nullptr);
    ApplyParticleColor(go);
}

// The wreck: a solid crash tumbles the boat and shows its crash hull, a sinking drags it under. Either
// way the wreck falls through the water from now on.
void Pawn::Crash(CrashType targetType, bool modifyCrashType) {
    if (cheapMode) return;
    // Without modifyCrashType only the first crash counts. With it a wreck may change its kind, as
    // when GroundProbeStep turns a tumbling wreck that reaches the water into a sinking one, but a
    // repeat of the present kind is ignored so that its sounds and splash do not play again.
    if (!modifyCrashType && crashed) return;
    if (modifyCrashType && targetType == crashType) return;

    crashed = true;
    rampJump = false;
    crashType = targetType;

    if (racePosition == 1 && Var::tutorialCompleted) DisableCrown();

    // The wreck falls through the water surface from now on.
    if (TrackLook* look = TrackLook::current.get()) {
        // Collisions are switched off pair by pair, between each water piece and each of the
        // boat's colliders. This runs before the crash hull is activated below, so the hull
        // already ignores the water when it appears.
        const std::vector<engine::Collider*> own = OwnColliders();
        for (const engine::Ref<engine::Collider>& piece : look->waterPieces)
            if (engine::Collider* w = piece.get())
                for (engine::Collider* c : own)
                    engine::Physics::IgnoreCollision(w, c, true);
    }

    const Vector3 pos = transform().position();
    Sound* table = The::sound.get();
    if (targetType == CrashType::Sinking) {
        MakeSplash(bigSplashPrefab, {pos.x, groundHeight, pos.z},
                   Quaternion::Euler(0.0f, direction, 0.0f) * Vector3::forward(), true);
        if (table) {
            Audio::PlayClipAt(table->touchWaterSounds, pos, 1.0f, 1.0f);
            pawn_detail::SetMinDistance(Audio::PlayClipAt(table->drownSounds, pos, 1.0f, 1.0f), 5.0f);
        }
        if (rb) {
            // Strong drag makes the wreck go down slowly and almost stops its turning.
            rb->setAngularDrag(4.0f);
            rb->setDrag(10.0f);
        }
    } else if (targetType == CrashType::Generic) {
        if (rb) {
            // The cap is raised to 15 first so that it leaves room for the spin of 10 to 14
            // radians per second drawn below; the integer draw excludes its upper end.
            rb->setMaxAngularVelocity(15.0f);
            rb->setAngularDrag(0.1f);
            // Constraints go first: a locked axis would swallow its share of the tumble.
            rb->setConstraints(engine::RigidbodyConstraints::None);
            rb->setAngularVelocity(engine::Random::onUnitSphere() *
                                   static_cast<float>(engine::Random::Range(10, 15)));
        }
        if (table) pawn_detail::SetMinDistance(Audio::PlayClipAt(table->crashSounds, pos, 1.0f, 1.0f), 7.0f);
        if (ShipSkin* skin = currentSkin.get(); skin && skin->colliderHolder) {
            // The capsule gives way to the crash hull so the two do not collide as one shape. Mass
            // centre and inertia are then worked out again, since the old values belong to the
            // capsule. A model without a crash hull goes on tumbling on its capsule.
            if (capsuleCollider) capsuleCollider->setEnabled(false);
            skin->colliderHolder->SetActive(true);
            if (rb) {
                rb->ResetCenterOfMass();
                rb->ResetInertiaTensor();
            }
        }
        if (TrackLook* look = TrackLook::current.get(); look && look->explosionPrefab)
            look->explosionPrefab->Instantiate(pos, Quaternion::identity());
    }
}

// ---------------------------------------------------------------------------------------------
// The fixed step.

void Pawn::FixedUpdate() {
    if (!rb) return;
    const float dt = engine::Time::fixedDeltaTime();
    // In cheap mode the contact and airborne flags keep the values of the last full step, so later
    // steps must not rely on them there. DriveStep runs for wrecks too, because it gives a cheap
    // one its water contacts back.
    if (!cheapMode) SurfaceStep(dt);
    if (!crashed) SpeedStep(dt);
    DriveStep(dt);
}

void Pawn::SurfaceStep(float dt) {
    // The transform, not the body, is read throughout: it is synced from the body after every step and
    // also carries a teleport made on it since, which the body only takes at the next step.
    const pawn_detail::HullSize hull = pawn_detail::HullOf(capsuleCollider);
    // The corrected position is passed on because a move made on the body does not show in the
    // transform until the next sync.
    const Vector3 pos = GroundProbeStep(hull);
    TakeOffStep(pos, hull, dt);
    WaterSoundStep();
    HullProbeStep();
    TurnAndBankStep(hull, dt);
    BobStep(dt);
    AttachmentStep();
}

// Ground probe: from far above, so a boat that has sunk into the surface still finds it. Puts a hull
// that has gone under the water back on it and returns where the boat now is.
Vector3 Pawn::GroundProbeStep(const pawn_detail::HullSize& hull) {
    const GameLogic* logic = The::gameLogic.get();
    const int solid = pawn_detail::ProbeMask(logic ? logic->solidLayers : 0, logic, gameObject()->layer);
    Vector3 pos = transform().position();
    engine::RaycastHit hit;
    // The ray starts 1000 units above the boat and is 2000 long, so it finds surfaces down to 1000
    // units below it.
    if (engine::Physics::Raycast(pos + Vector3(0, 1000, 0), Vector3::down(), hit, 2000.0f, solid)) {
        const TrackPieceBase* piece = hit.collider ? hit.collider->GetComponent<TrackPieceBase>() : nullptr;
        const bool isWater = piece && piece->isWater;
        groundHeight = hit.point.y;
        // The hull's centre belongs one radius above the surface: with a radius of 0.5 and water
        // at 0, a boat at 0.3 counts as under and is put back at 0.5. A sinking wreck is exempt,
        // or it would be lifted out again at every step.
        const bool under = crashType != CrashType::Sinking && pos.y < groundHeight + hull.radius;
        if (isWater && under) {
            if (crashed && crashType != CrashType::Sinking) Crash(CrashType::Sinking, true);
            pos = hit.point + Vector3(0, hull.radius, 0);
            rb->setPosition(pos);
            Vector3 v = rb->velocity();
            // Only a fall faster than 10 units per second is stopped; slower sinking and rising
            // are left to the physics.
            if (v.y < -10.0f) rb->setVelocity({v.x, 0.0f, v.z});
        }
    } else if (pos.y < hull.radius) {
        // Nothing solid was found above or below, so the surface is taken to be at height 0 and
        // the boat is kept from dropping through it. Higher up, groundHeight keeps its last value.
        groundHeight = 0.0f;
        if (crashType != CrashType::Sinking) {
            pos.y = hull.radius;
            rb->setPosition(pos);
            Vector3 v = rb->velocity();
            rb->setVelocity({v.x, 0.0f, v.z});
        }
    }
    return pos;
}

void Pawn::TakeOffStep(const Vector3& pos, const pawn_detail::HullSize& hull, float dt) {
    // Airborne starts a full hull height above the surface, so small waves of motion do not count.
    // Jump also needs a rise of more than 0.2 units per second: a boat that merely runs off an
    // edge becomes airborne without it, and canFlip stays as it was.
    if (pos.y > groundHeight + hull.height && !inAir) {
        inAir = true;
        if (!crashed && rb->velocity().y > 0.2f) Jump();
    }

    // A jump too weak to flip must not leave the boat tipped: steady it while it is off the water.
    if (!canFlip && !crashed && (!frontGrounded || !backGrounded)) {
        // The contact flags read here are those of the previous step, as HullProbeStep runs later.
        // At a step of 0.02 s the hull loses a fifth of its remaining tilt each time.
        rb->setAngularVelocity(Vector3::zero());
        rb->setRotation(Quaternion::Slerp(transform().rotation(), Quaternion::identity(), 10.0f * dt));
    }
}

void Pawn::WaterSoundStep() {
    GameSound* sound = waterSource.get();
    engine::AudioSource* src = sound ? pawn_detail::SourceOf(*sound) : nullptr;
    if (!src) return;
    const GameLogic* logic = The::gameLogic.get();
    const bool over = logic && (logic->gameState == GameState::GameOver ||
                                logic->gameState == GameState::GameOverCoinsCollected);
    src->setEnabled(!inAir && !over);
}

// Stern probe, stern wave, bow probe and bow spray, in that order: the stern wave reads the stern's
// contact of this step, the bow spray the bow's.
void Pawn::HullProbeStep() {
    const GameLogic* logic = The::gameLogic.get();
    const int water = pawn_detail::ProbeMask(logic ? logic->waterLayer : 0, logic, gameObject()->layer);
    const Vector3 boatUp = transform().rotation() * Vector3::up();
    // The rays follow the hull's own down direction, so the check on boatUp keeps a capsized boat
    // from counting as grounded.
    backGrounded = back && engine::Physics::Raycast(back->position(), -boatUp, kHullProbeLength, water) &&
                   boatUp.y > 0.0f;
    UpdateSternWave();
    frontGrounded = front && engine::Physics::Raycast(front->position(), -boatUp, kHullProbeLength, water) &&
                    boatUp.y > 0.0f;
    UpdateBowSpray();
}

void Pawn::UpdateSternWave() {
    engine::ParticleSystem* wave = backWaveParticles.get();
    if (!wave) return;
    if (backGrounded && accelerating) {
        if (wave->isPlaying())
            wave->rateOverTime = rb->velocity().z * 10.0f * particleAmount;
        else
            wave->Play();
    } else if (wave->isPlaying()) {
        wave->Stop();
    }
}

// Turn and bank of the graphics; a wreck sinks or loses its way instead.
void Pawn::TurnAndBankStep(const pawn_detail::HullSize& hull, float dt) {
    Vector3 v = rb->velocity();
    if (crashed) {
        if (crashType == CrashType::Sinking) {
            Vector3 pos = transform().position();
            if (pos.y > groundHeight + hull.height * 0.5f) {
                pos.y = hull.height * 0.5f;
                rb->setPosition(pos);
            }
            if (engine::ParticleSystem* bubbles = sinkingParticles.get()) {
                // The bubbles follow the wreck across the water but keep a fixed height and stay
                // upright, so they do not go down with it.
                bubbles->transform().SetPositionAndRotation({pos.x, -0.25f, pos.z}, Quaternion::identity());
                if (!bubbles->isPlaying()) bubbles->Play();
            }
        } else if (crashType == CrashType::Generic) {
            // Horizontal and rising motion die away; falling is left to gravity.
            Vector3 fade = v;
            if (fade.y < 0.0f) fade.y = 0.0f;
            v -= fade * (2.0f * dt);
            rb->setVelocity(v);
        }
        yaw = Mathf::Lerp(yaw, 0.0f, 4.0f * dt);
        roll = Mathf::Lerp(roll, 0.0f, 4.0f * dt);
        return;
    }
    if (!canMove) direction = 0.0f;
    yaw = Mathf::Lerp(yaw, direction, 20.0f * dt);
    if (!inAir && frontGrounded && backGrounded) {
        const Vector3 local = graphicsHolder ? graphicsHolder->InverseTransformDirection(v) : v;
        // Two degrees of bank per unit of sideways speed in the model's own frame: 10 units per
        // second gives 20 degrees, and from 22.5 on the bank stays at 45. With either end off the
        // water the boat eases back upright.
        roll = Mathf::Lerp(roll, Mathf::Clamp(2.0f * local.x, -45.0f, 45.0f), 10.0f * dt);
    } else {
        roll = Mathf::Lerp(roll, 0.0f, 4.0f * dt);
    }
}

// Bobbing: a damped spring pulling the graphics back to rest.
void Pawn::BobStep(float dt) {
    if (!canBob) return;
    const float k = inAir ? 10.0f : (crashed ? 30.0f : 7.0f);
    // The speed is updated before the position, which keeps the spring steady at a fixed step. At
    // 0.02 s, an offset of 1 at rest on the water gets a speed of -2, damped to -1.72, and moves
    // to 0.9656. The damping factor is highest for a wreck, which therefore hardly bounces.
    bobSpeed += bob * (-100.0f * dt);
    bobSpeed -= bobSpeed * (k * dt);
    bob += bobSpeed * dt;
    const ShipSkin* skin = currentSkin.get();
    const float restOffset = skin ? skin->yOffset : 0.0f;
    const float bobFactor = skin ? skin->bobFactor : 1.0f;
    yOffset = Mathf::Lerp(yOffset, inAir ? 0.0f : restOffset, 10.0f * dt);
    if (graphicsHolder) {
        const Vector3 p = transform().position();
        // The bob is added along the world axes, while yOffset follows the boat's own up and so
        // tilts with the hull.
        graphicsHolder->setPosition(p + bob * bobFactor + transform().rotation() * Vector3(0, yOffset, 0));
        graphicsHolder->setLocalEulerAngles({0.0f, yaw, roll});
    }
}

// The bow spray rides the graphics' turn; the shadow turns with the heading; labels stay upright
// above the boat.
void Pawn::AttachmentStep() {
    if (pivot && graphicsHolder) pivot->setRotation(graphicsHolder->rotation());
    // Limited after the yaw has read it but before DriveStep uses it, so in full simulation the
    // push stays within maxAngle even if a steering tween overshoots.
    direction = Mathf::Clamp(direction, static_cast<float>(-maxAngle), static_cast<float>(maxAngle));
    if (engine::BlobShadow* s = shadow.get())
        s->transform().setRotation(Quaternion::Euler(90.0f, direction, 0.0f));
    if (infoPoint)
        infoPoint->SetPositionAndRotation(transform().position() + Vector3(0, infoPointHeight, 0),
                                          Quaternion::identity());
}

void Pawn::UpdateBowSpray() {
    const bool onWater = frontWaveParticlesPrefab && frontGrounded;
    if (onWater) {
        if (FrontWaveEffect* spray = frontWaveParticles.get()) {
            const Vector3 v = rb->velocity();
            const float horizontal = std::sqrt(v.x * v.x + v.z * v.z);
            // No spray up to 3 units per second, then a linear rise to full rate at fastSpeed:
            // with fastSpeed 43, moving at 23 gives half, or 16 times particleAmount.
            const float rate = horizontal <= 3.0f
                                   ? 0.0f
                                   : Mathf::Lerp(0.0f, particleAmount * 32.0f,
                                                 Mathf::InverseLerp(3.0f, fastSpeed, horizontal));
            for (engine::ParticleSystem* ps : spray->particleSystems) {
                if (!ps) continue;
                if (ps->isPlaying())
                    ps->rateOverTime = rate;
                else
                    ps->Play();
            }
            return;
        }
        if (!pivot) return;
        // The spray is created on the first step of bow contact and fitted to the current model;
        // emission rates are set from the following steps on.
        engine::GameObject* go = frontWaveParticlesPrefab->Instantiate(pivot->gameObject());
        FrontWaveEffect* spray = go ? go->GetComponent<FrontWaveEffect>() : nullptr;
        if (!spray) {
            engine::Log::Warning("Pawn '" + name() + "': the bow spray template has no FrontWaveEffect");
            if (go) engine::Object::Destroy(go);
            return;
        }
        go->transform().setLocalPosition(Vector3::zero());
        go->transform().setLocalRotation(Quaternion::identity());
        if (const auto gradient = pawn_detail::LevelGradient()) spray->SetParticleColor(*gradient);
        if (const ShipSkin* skin = currentSkin.get()) {
            if (skin->frontLeft && spray->leftParticles)
                spray->leftParticles->transform().setLocalPosition(skin->frontLeft->localPosition());
            if (skin->frontRight && spray->rightParticles)
                spray->rightParticles->transform().setLocalPosition(skin->frontRight->localPosition());
            if (skin->front && spray->middleParticles)
                spray->middleParticles->transform().setLocalScale(skin->front->localScale());
        }
        frontWaveParticles = spray;
        return;
    }
    if (FrontWaveEffect* spray = frontWaveParticles.get()) {
        for (engine::ParticleSystem* ps : spray->particleSystems)
            if (ps && ps->isPlaying()) ps->Stop();
        // The spray is stopped and detached so that its last drops fade where they fell instead of
        // flying along with the boat. Clearing the reference makes the next contact build a fresh
        // one rather than restart an effect about to be destroyed.
        engine::Object::Destroy(spray->gameObject(), 2.0f);
        spray->transform().SetParent(nullptr, true);
        frontWaveParticles = nullptr;
    }
}

void Pawn::SpeedStep(float dt) {
    Vector3 v = rb->velocity();
    if (ShipSkin* skin = currentSkin.get(); skin && !cheapMode && skin->animator) {
        skin->animator->SetBool("Grounded", !inAir);
        skin->animator->SetFloat("Speed", v.z * 0.1f);
        skin->animator->SetBool("Driving", accelerating);
    }
    if (inAir) {
        grounded = false;
        if (v.y > maxJumpSpeed) {
            v.y = maxJumpSpeed;
            rb->setVelocity(v);
        }
    }
    float target = normalSpeed;
    if (accelerating) {
        if (ShipSkin* skin = currentSkin.get()) skin->AddFanSpeed(1000.0f);
        target = fastSpeed;
    }
    // A run that ended without a crash winds down to a stop, even if the boat is still
    // accelerating.
    if (const GameLogic* logic = The::gameLogic.get())
        if (logic->gameState == GameState::GameOver && logic->gameOverType != GameOverType::Crash)
            target = 0.0f;
    // A change of target never makes the speed jump: with an acceleration of 20 and a step of 0.02
    // s it moves by at most 0.4 a step.
    speed = Mathf::MoveTowards(speed, target, acceleration * dt);
}

bool Pawn::HoldOffWater(bool off) {
    if (!rb) return false;
    const GameLogic* logic = The::gameLogic.get();
    // Zero clears the exclusion, which is also the outcome when there is no game logic or no water
    // layer. The result tells DriveStep whether contacts were really dropped and the friction has
    // to be made up by hand.
    const int water = off && logic ? logic->waterLayer : 0;
    rb->setExcludeLayers(water);
    return water != 0;
}

void Pawn::DriveStep(float dt) {
    // Bots in the air fly on what they have; the player keeps some control up there.
    if (!IsPlayer() && inAir && !cheapMode) return;
    if (!canMove || crashed) {
        // Not held at the surface by hand below: the water must carry it.
        if (cheapMode) HoldOffWater(false);
        return;
    }
    // A fully simulated boat on the surface is pushed only while its stern touches the water.
    // Cheap boats are exempt because their contact flags are no longer refreshed.
    if (!inAir && !backGrounded && !cheapMode) return;

    const auto headingBits = std::bit_cast<uint32_t>(direction);
    // The rotation is rebuilt only when the heading changes. Comparing bits means even a NaN
    // heading matches itself, and the extra flag covers the first call, when the stored bits could
    // match by chance.
    if (!driveTurnMade_ || headingBits != driveHeadingBits_) {
        driveTurnMade_ = true;
        driveHeadingBits_ = headingBits;
        driveTurn_ = Quaternion::Euler(0.0f, direction, 0.0f);
    }
    const Vector3 drive = driveTurn_ * Vector3(0, 0, GetForceSpeed());
    Vector3 v = rb->velocity();
    // On the water or under power, drag slows all three axes. A player coasting through the air
    // loses only vertical speed and so keeps the pace of the jump.
    if (!inAir || accelerating) {
        v -= v * (drag * dt);
        rb->setVelocity(v);
    } else if (IsPlayer()) {
        v.y -= v.y * drag * dt;
        rb->setVelocity(v);
    }
    rb->AddForce(drive * dt, engine::ForceMode::Force);

    if (cheapMode) {
        const pawn_detail::HullSize hull = pawn_detail::HullOf(capsuleCollider);
        Vector3 p = transform().position();
        // One radius above height 0, the same rest height GroundProbeStep gives a hull when the
        // water lies at 0.
        p.y = hull.radius;
        rb->setPosition(p);
        float vz = rb->velocity().z;
        // Without a water layer to leave, the water's contacts go on doing their own braking.
        if (HoldOffWater(true)) {
            // Capped at the present speed so that friction can stop the boat but not reverse it: a
            // step of 0.02 s takes 0.034, and a boat at 0.02 ends at exactly 0.
            const float friction = std::min(std::fabs(vz), kCheapWaterFriction * dt);
            vz += vz > 0.0f ? -friction : friction;
        }
        // Sideways and vertical speed are dropped, so a cheap boat runs straight along z whatever
        // its heading.
        rb->setVelocity({0.0f, 0.0f, vz});
    }
}
