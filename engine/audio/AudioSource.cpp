/*
 * Holds the playback state of one source and leaves the device work to the audio system. Play,
 * Stop and setTime update the bookkeeping clock here, while a device voice, if there is one, is
 * the authority on the current time.
 */
#include "engine/audio/AudioSource.h"

#include <cmath>

#include "engine/audio/AudioSystem.h"
#include "engine/audio/detail/LiveSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Mathf.h"

namespace engine {

AudioSource::AudioSource() {
    AudioSystem::Get().Add(this);
}

AudioSource::~AudioSource() {
    if (AudioSystem* sys = detail::LiveAudioSystem()) sys->Remove(this);
}

void AudioSource::Play() {
    if (!clip) {
        Log::Warning("audio: source on \"", gameObject() ? gameObject()->name : std::string("?"),
                     "\" has no clip to play");
        return;
    }
    if (gameObject() && !isActiveAndEnabled()) {
        Log::Warning("audio: source on \"", gameObject()->name, "\" is inactive and cannot play");
        return;
    }
    AudioSystem& sys = AudioSystem::Get();
    sys.EnsureOpen();
    // The old voice goes before playingClip_ is replaced, because that pointer may be the last one
    // keeping its clip and buffer alive. The clock is reset before StartVoice, which starts at
    // time_.
    sys.StopVoice(*this);
    playingClip_ = clip;
    playing_ = true;
    freshStart_ = true;
    time_ = 0.0;
    if (sys.hasVoices()) sys.StartVoice(*this);
}

void AudioSource::Stop() {
    if (AudioSystem* sys = detail::LiveAudioSystem()) sys->StopVoice(*this);
    playing_ = false;
    freshStart_ = false;
    time_ = 0.0;
    playingClip_.reset();
}

float AudioSource::time() const {
    if (voice_)
        if (AudioSystem* sys = detail::LiveAudioSystem()) return sys->VoiceTime(*this);
    return static_cast<float>(time_);
}

void AudioSource::setTime(float seconds) {
    // While playing, the limit comes from the clip that sounds, even if clip was changed since.
    // Seeking to 9 s in a 4 s clip gives 4.
    const AudioClip* c = playing_ ? playingClip_.get() : clip.get();
    float len = c ? c->length() : 0.0f;
    time_ = std::isfinite(seconds) ? Mathf::Clamp(seconds, 0.0f, len) : 0.0;
    if (voice_)
        if (AudioSystem* sys = detail::LiveAudioSystem()) sys->SeekVoice(*this);
}

void AudioSource::OnEnable() {
    if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() {
    Stop();
}

}  // namespace engine
