/*
 * Drives one track's volume and lifetime. Update writes the source's volume, and LateUpdate then
 * advances the fade, so each fade step is heard from the following Update. A fade that reaches
 * zero, or the end of a track marked destroyWhenFinished, destroys the object.
 */
#include "audio/GameMusic.h"

#include "audio/Audio.h"
#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/core/Time.h"

void GameMusic::Start() {
    if (!source) source = GetComponent<engine::AudioSource>();
    if (current.get() != this) current = this;
}

void GameMusic::Update() {
    // The player's sound switch silences the music too.
    if (engine::AudioSource* src = source.get())
        src->volume = Audio::enabled ? volume * fade * Audio::musicVolume : 0.0f;
}

void GameMusic::FadeIn(float duration) {
    BeginFade(1.0f, duration);
}
void GameMusic::FadeOut(float duration) {
    BeginFade(0.0f, duration);
}

void GameMusic::StartFade(float duration) {
    fade = 0.0f;
    FadeIn(duration);
}

void GameMusic::Stop() {
    engine::Object::Destroy(gameObject());
}

void GameMusic::BeginFade(float goal, float duration) {
    // Starting from the present value avoids a jump: FadeIn during a fade-out at 0.4 climbs from
    // 0.4 to 1.
    fadeFrom_ = fade;
    fadeGoal_ = goal;
    fadeDuration_ = duration;
    fadeT_ = 0.0f;
    fading_ = true;
}

void GameMusic::LateUpdate() {
    if (fading_) {
        // Real time: a track fading out while the game is paused must still go away.
        fadeT_ = fadeDuration_ > 0.0f ? fadeT_ + engine::Time::unscaledDeltaTime() / fadeDuration_ : 1.0f;
        fade = engine::Mathf::Lerp(fadeFrom_, fadeGoal_, fadeT_);
        if (fadeT_ >= 1.0f) {
            fading_ = false;
            if (fadeGoal_ == 0.0f) {
                Stop();
                return;
            }
        }
    }
    if (destroyWhenFinished) {
        engine::AudioSource* src = source.get();
        bool playing = src && src->isPlaying();
        if (playing) heardPlaying_ = true;
        // Playback must have been seen once, or a source that has not started yet would count as
        // finished.
        if (heardPlaying_ && !playing) Stop();
    }
}
