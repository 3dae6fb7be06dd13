/*
 * Passes calls on to the audio and haptics layers, changing no state here. Sounds play without a
 * position or, in the Here variants, at this object's position at the time of the call. Calls that
 * pick a sound by number go through one bounds check first.
 */
#include "audio/AnimatorEvents.h"

#include "audio/Audio.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/Haptics.h"

void AnimatorEvents::PlaySound() {
    Audio::PlayClip(audioClip, 1.0f);
}

void AnimatorEvents::PlaySoundHere() {
    Audio::PlayClipAt(audioClip, transform().position(), 1.0f, 1.0f);
}

void AnimatorEvents::PlayRandomSound() {
    // Hands over the whole list, leaving the choice of clip to Audio.
    Audio::PlayClip(audioClips, 1.0f);
}

void AnimatorEvents::PlayRandomSoundHere() {
    Audio::PlayClipAt(audioClips, transform().position(), 1.0f, 1.0f);
}

// Numbers count from 0: with three clips, 2 is the last valid one, while 3 or -1 logs a warning
// and gives null. The result points into audioClips, so use it before that list changes.
const engine::AudioClipPtr* AnimatorEvents::Entry(int id) const {
    if (id < 0 || id >= static_cast<int>(audioClips.size())) {
        engine::Log::Warning("AnimatorEvents on \"", gameObject()->name, "\": no sound number ", id,
                             " (it holds ", audioClips.size(), ")");
        return nullptr;
    }
    return &audioClips[static_cast<size_t>(id)];
}

void AnimatorEvents::PlaySoundFromArray(int id) {
    // A bad number plays nothing; Entry has already logged it.
    if (const engine::AudioClipPtr* clip = Entry(id)) Audio::PlayClip(*clip, 1.0f);
}

void AnimatorEvents::PlaySoundHereFromArray(int id) {
    if (const engine::AudioClipPtr* clip = Entry(id))
        Audio::PlayClipAt(*clip, transform().position(), 1.0f, 1.0f);
}

void AnimatorEvents::PlaySpecificAudioClip(const engine::AudioClipPtr& clip) {
    Audio::PlayClip(clip, 1.0f);
}

void AnimatorEvents::PlaySpecificAudioClipHere(const engine::AudioClipPtr& clip) {
    Audio::PlayClipAt(clip, transform().position(), 1.0f, 1.0f);
}

void AnimatorEvents::SimpleVibration() {
    engine::Haptics::Vibrate();
}

void AnimatorEvents::ImpactVibration(int id) {
    engine::Haptics::ImpactById(id);
}

void AnimatorEvents::NotificationVibration(int id) {
    engine::Haptics::NotificationById(id);
}
