/*
 * Turns a physics contact into feedback. Awake looks up the body and collider and sets up the
 * body; after that each new collision is reduced to its relative speed, which picks the first
 * matching entry of the collision sets. That one entry then supplies at most one sound, one effect
 * and one haptic.
 */
#include "boats/ExtendedRigidbody.h"

#include "audio/Audio.h"
#include "audio/GameSound.h"
#include "boats/detail/PawnSupport.h"
#include "engine/core/Random.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Haptics.h"

using engine::Quaternion;
using engine::Vector3;

bool ExtendedRigidbody::ImpactForceWithinRange(const CollisionFeedback& feedback, float force) {
    // Both bounds are exclusive, so adjoining sets leave a gap: with ranges 0 to 5 and 5 to 10, an
    // impact of exactly 5 matches neither and stays silent.
    if (feedback.minImpact <= 0.0f && feedback.maxImpact <= 0.0f) return true;
    return feedback.minImpact < force && force < feedback.maxImpact;
}

void ExtendedRigidbody::Awake() {
    body = GetComponent<engine::Rigidbody>();
    coll = GetComponent<engine::Collider>();
    if (!body) return;
    body->setMaxAngularVelocity(maxAngularVelocity);
    if (sleeping) body->Sleep();
}

void ExtendedRigidbody::OnCollisionEnter(const engine::Collision& collision) {
    if (collision.contacts.empty()) return;
    const float m = collision.relativeVelocity.magnitude();
    const CollisionFeedback* set = nullptr;
    for (const CollisionFeedback& candidate : collisionSets) {
        if (ImpactForceWithinRange(candidate, m)) {
            set = &candidate;
            break;
        }
    }
    if (!set) return;
    const engine::ContactPoint& contact = collision.contacts.front();

    if (!set->sounds.empty()) {
        const auto& clip =
            set->sounds[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(set->sounds.size())))];
        // Drawn even when sound is off, so the switch never changes what a seeded run does.
        const float pitch = 1.0f + set->randomPitch * (2.0f * engine::Random::value() - 1.0f);
        if (GameSound* sound = Audio::PlayClipAt(clip, contact.point, 1.0f, 1.0f).get()) {
            // Replaces the full volume the clip was started with: an impact of 8 units per second
            // with a set volume of 0.1 plays at 0.8.
            sound->volume = m * set->volume;
            if (engine::AudioSource* src = pawn_detail::SourceOf(*sound)) {
                src->pitch = pitch;
                src->minDistance = 4.0f;
            }
        }
    }

    if (!set->effectPrefabs.empty()) {
        const engine::TemplatePtr& prefab = set->effectPrefabs[static_cast<size_t>(
            engine::Random::Range(0, static_cast<int>(set->effectPrefabs.size())))];
        engine::GameObject* effect =
            prefab ? prefab->Instantiate(contact.point, Quaternion::identity()) : nullptr;
        if (effect && set->alignEffectToSurface) {
            const Vector3 n = contact.normal;
            const Vector3 f = effect->transform().forward();
            // What is left of the effect's forward after removing its part along the normal, so
            // the effect faces along the surface with its up on the normal. If forward is nearly
            // parallel to the normal, too little is left to give a heading and the effect keeps
            // the rotation it was created with.
            const Vector3 along = f - n * Vector3::Dot(f, n);
            if (along.magnitude() > 0.02f)
                effect->transform().setRotation(Quaternion::LookRotation(along, n));
        }
    }

    switch (set->vibrationType) {
        case ImpactVibration::Large:
            engine::Haptics::Impact(engine::HapticImpact::Heavy);
            break;
        case ImpactVibration::Medium:
            engine::Haptics::Impact(engine::HapticImpact::Medium);
            break;
        case ImpactVibration::Small:
            engine::Haptics::Impact(engine::HapticImpact::Light);
            break;
        case ImpactVibration::None:
            break;
    }
}
