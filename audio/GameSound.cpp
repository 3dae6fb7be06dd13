/*
 * Sets a source's volume each frame, can keep it moving with another object, and destroys its own
 * object after the clip. SetVolume may be called before Start, as Audio does, so it tolerates a
 * missing source. LateUpdate moves the sound first, then counts towards its removal.
 */
#include "audio/GameSound.h"

#include "audio/Audio.h"
#include "engine/audio/AudioListener.h"
#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/core/Time.h"

void GameSound::Start() {
    if (!source) source = GetComponent<engine::AudioSource>();
    if (!source) {
        setEnabled(false);
        return;
    }
    // destroyAfterPlayed is read only here; changing it later has no effect.
    if (destroyAfterPlayed) timerRunning_ = true;
    SetVolume();
}

void GameSound::SetVolume() {
    engine::AudioSource* src = source.get();
    if (!src) return;
    if (!Audio::enabled) {
        src->volume = 0.0f;
        return;
    }
    if (isAmbient) {
        // The listener sits on the main camera; without one there is no distance to judge, so the
        // last factor stands.
        if (engine::AudioListener* ears = engine::AudioListener::main()) {
            float d = engine::Vector3::Distance(ears->transform().position(), transform().position());
            float range = src->maxDistance - src->minDistance;
            // With distances 10 and 110, a listener 35 away gives 1 - 25/100 = 0.75. An empty
            // range becomes a hard cut at minDistance.
            distanceVolume = range > 0.0f ? engine::Mathf::Clamp01(1.0f - (d - src->minDistance) / range)
                                          : (d <= src->minDistance ? 1.0f : 0.0f);
        }
    }
    src->volume = volume * distanceVolume * Audio::soundVolume;
}

void GameSound::Update() {
    SetVolume();
}

void GameSound::LateUpdate() {
    if (engine::GameObject* followed = attachedToTransform.get()) {
        const engine::Transform& t = followed->transform();
        transform().setPosition(t.position() + t.rotation() * localOffset + offset);
    }
    if (!timerRunning_) return;
    engine::AudioSource* src = source.get();
    if (!src || !src->clip) {
        engine::Object::Destroy(gameObject());
        timerRunning_ = false;
        return;
    }
    // Checked every frame, so setting loop after creation still prevents removal; looped time is
    // not counted.
    if (src->loop) return;
    playedSeconds_ += engine::Time::unscaledDeltaTime();
    if (playedSeconds_ > src->clip->length()) {
        engine::Object::Destroy(gameObject());
        timerRunning_ = false;
    }
}
