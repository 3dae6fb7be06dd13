// Pawn's contact handlers: what a boat does when it touches something, and the probe that finds a
// capsized or buried hull. The wreck itself is Pawn::Crash, in Pawn.cpp.

#include <cmath>

#include "audio/Audio.h"
#include "audio/GameSound.h"
#include "audio/Sound.h"
#include "boats/Pawn.h"
#include "boats/ShipSkin.h"
#include "boats/TrackContact.h"
#include "boats/detail/PawnSupport.h"
#include "core/GameLogic.h"
#include "core/The.h"
#include "core/Var.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Mathf.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Haptics.h"

using engine::Mathf;
using engine::Quaternion;
using engine::Vector3;

namespace {

// Index into a list of clips ordered weakest first, by t in 0..1; halves round to even.
int ClipIndex(size_t count, float t) {
    if (count == 0) return -1;
    return static_cast<int>(Mathf::RoundHalfEven(Mathf::Lerp(0.0f, static_cast<float>(count - 1), t)));
}

void SetMaxDistance(const engine::Ref<GameSound>& sound, float maxDistance) {
    if (GameSound* s = sound.get())
        if (engine::AudioSource* src = pawn_detail::SourceOf(*s)) src->maxDistance = maxDistance;
}

void ImpactHaptic(float t) {
    engine::Haptics::ImpactById(static_cast<int>(std::floor(Mathf::Lerp(0.0f, 2.0f, t))));
}

}  // namespace

void Pawn::PlayOtherImpactSound(float, float maxPower, float magnitude) {
    const float t = Mathf::InverseLerp(maxPower, 5.0f, magnitude);
    if (Sound* table = The::sound.get()) {
        const int i = ClipIndex(table->impactOtherSounds.size(), t);
        if (i >= 0)
            pawn_detail::SetMinDistance(Audio::PlayClipAt(table->impactOtherSounds[static_cast<size_t>(i)],
                                             transform().position(), 1.0f, 1.0f),
                           5.0f);
    }
    if (IsPlayer()) ImpactHaptic(t);
}

void Pawn::OnCollisionEnter(const engine::Collision& collision) {
    if (!rb || !collision.collider) return;
    engine::Collider* other = collision.collider;
    engine::GameObject* otherObject = other->gameObject();
    const float m = collision.relativeVelocity.magnitude();
    const float dt = engine::Time::fixedDeltaTime();
    const Vector3 pos = transform().position();

    // Obstacles shove the boat back and towards the middle of the track.
    if (canMove && m > 3.0f && other->CompareTag("Obstacle")) {
        PlayOtherImpactSound(0.0f, 60.0f, m);
        const engine::Transform* parent = otherObject->transform().parent();
        const ObstacleBase* obstacle = parent ? parent->gameObject()->GetComponent<ObstacleBase>() : nullptr;
        Vector3 p;
        if (obstacle && obstacle->dir == ObstacleBase::pushDir::left)
            p = Vector3(-1, 0, -1).normalized();
        else if (obstacle && obstacle->dir == ObstacleBase::pushDir::right)
            p = Vector3(1, 0, -1).normalized();
        else
            p = pos.x < 0.0f ? Vector3(1, 0, -1).normalized() : Vector3(-1, 0, -1).normalized();
        const float s = Mathf::Clamp(m, 12.0f, 25.0f);
        rb->setVelocity(Vector3::zero());
        rb->AddForce(p * (2.25f * s), engine::ForceMode::Force);
        if (IsPlayer()) engine::Haptics::Impact(engine::HapticImpact::Medium);
    }

    // What was touched: a track piece, another boat, a ramp.
    TrackPieceBase* piece = GetTrackPiece(otherObject);
    Pawn* otherBoat = other->attachedRigidbody() ? other->attachedRigidbody()->GetComponent<Pawn>() : nullptr;
    if (!otherBoat) otherBoat = otherObject->GetComponentInParent<Pawn>();
    auto* ramp = otherObject->GetComponent<JumpRampBase>();

    // The top of a track element wrecks the player's boat; water tops are only a surface.
    if (IsPlayer() && other->CompareTag("trackTop") && !crashed && (!piece || !piece->isWater))
        Crash(CrashType::Generic, false);

    // Bumps against side walls and other boats.
    const bool wall = other->CompareTag("trackSide");
    if (m > 5.0f && (otherBoat || wall)) {
        float range = 30.0f;
        if (wall) {
            if (IsPlayer()) boostCancelDistance = pos.z;
            rb->setVelocity(rb->velocity() * 0.25f);
            rb->AddForce(pos.x < 0.0f ? Vector3(30, 0, 0) : Vector3(-30, 0, 0), engine::ForceMode::Force);
            range = 60.0f;
        }
        PlayOtherImpactSound(0.0f, range, m);
    }

    // A wreck only sinks or rattles.
    if (crashed) {
        if (piece && piece->isWater) {
            if (crashType != CrashType::Sinking) Crash(CrashType::Sinking, true);
        } else if (m > 2.0f) {
            const float t = Mathf::InverseLerp(30.0f, 2.0f, m);
            if (Sound* table = The::sound.get()) {
                const int i = ClipIndex(table->impactSounds.size(), t);
                if (i >= 0)
                    pawn_detail::SetMinDistance(
                        Audio::PlayClipAt(table->impactSounds[static_cast<size_t>(i)], pos, 1.0f, 1.0f),
                        5.0f);
            }
            if (IsPlayer()) ImpactHaptic(t);
        }
        return;
    }

    // In the air only a track piece or a ramp ends the flight; landing on a boat does not.
    if (inAir) {
        if (piece || ramp) {
            inAir = false;
            Landing();
        }
        if (otherBoat && IsPlayer()) {
            ++Var::timesBumpedOppenent;
            ++Var::timesBumpedOppenentTotal;
        }
        if (inAir) {
            ResetFlipCount();
            return;
        }
    }

    // A ramp met at its foot nudges the boat up its slope before launching it.
    if (ramp) {
        const engine::Transform& rampTransform = ramp->transform();
        if (pos.z < rampTransform.position().z + 1.0f) {
            const engine::Transform& dirTransform = ramp->direction ? *ramp->direction : rampTransform;
            const Vector3 f = dirTransform.forward();
            rb->setVelocity(rb->velocity() + f * (10.0f * dt));
            rb->setPosition(transform().position() + f * (5.0f * dt));
            ramp->Use(*this);
            return;
        }
    }

    // First touch after a jump.
    const Vector3 rel = collision.relativeVelocity;
    if (!grounded) {
        grounded = true;
        if (m > 0.5f)
            if (Sound* table = The::sound.get())
                SetMaxDistance(Audio::PlayClipAt(table->touchWaterSounds, pos, 1.0f, 1.0f), 10.0f);
        bobSpeed.x -= 0.4f * rel.x;
        bobSpeed.y -= 0.4f * rel.y;
        bobSpeed.z = (bobSpeed.z - 0.4f * rel.z) * 0.2f;
    }

    // Splashes where the hull met the surface.
    if (m > 0.5f && smallSplashPrefab)
        for (const engine::ContactPoint& c : collision.contacts)
            MakeSplash(smallSplashPrefab, c.point, c.normal, false);

    // Any touch of the surface ends the jump's flips.
    ResetFlipCount();
}

void Pawn::DetectCeiling() {
    if (!rb) return;
    const pawn_detail::HullSize hull = pawn_detail::HullOf(capsuleCollider);
    const GameLogic* logic = The::gameLogic.get();
    const int solid = pawn_detail::ProbeMask(logic ? logic->solidLayers : 0, logic, gameObject()->layer);
    // The transform, not the body: a pose set on the transform since the last step counts.
    const Vector3 pos = transform().position();
    const Quaternion rot = transform().rotation();
    const float halfAxis = hull.height * 0.5f - hull.radius;
    const Vector3 backEnd = pos + rot * Vector3(0, 0, -halfAxis);
    const Vector3 frontEnd = pos + rot * Vector3(0, 0, halfAxis);
    const Vector3 up = rot * Vector3::up();
    const float reach = hull.radius + 0.1f;
    // The five rays lie in the box around the first and last of them; on open water nothing solid
    // is near the deck, and one bounds test spares all five.
    const Vector3 first = Vector3::Lerp(backEnd, frontEnd, 0.2f), last = Vector3::Lerp(backEnd, frontEnd, 1.0f);
    const Vector3 pad(1e-3f, 1e-3f, 1e-3f);  // rounding of the rays' own ends
    const Vector3 lo =
        Vector3::Min(Vector3::Min(first, last), Vector3::Min(first + up * reach, last + up * reach)) - pad;
    const Vector3 hi =
        Vector3::Max(Vector3::Max(first, last), Vector3::Max(first + up * reach, last + up * reach)) + pad;
    if (!engine::Physics::AnyBoundsInBox(lo, hi, solid)) return;
    for (float f : {1.0f, 0.8f, 0.6f, 0.4f, 0.2f}) {
        engine::RaycastHit hit;
        if (!engine::Physics::Raycast(Vector3::Lerp(backEnd, frontEnd, f), up, hit, reach, solid))
            continue;
        engine::GameObject* hitObject = hit.collider ? hit.collider->gameObject() : nullptr;
        const TrackPieceBase* piece = GetTrackPiece(hitObject);
        const bool self =
            hitObject && (hitObject == gameObject() || hitObject->transform().IsChildOf(&transform()));
        Crash(piece && piece->isWater && !self ? CrashType::Sinking : CrashType::Generic, false);
        return;
    }
}
