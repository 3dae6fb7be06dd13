/*
 * Turns requests for a clip, a list of clips or a group into engine objects that carry an audio
 * source. One-shots all end in the single-clip PlayClipAt, which builds the object and returns a
 * handle to its GameSound. Music goes through PlayTrack, which records the running track in
 * GameMusic::current; the fading calls clear that handle, so an outgoing track can die away by
 * itself. Callers must expect an empty handle when nothing was played.
 */
#include "audio/Audio.h"

#include "audio/GameMusic.h"
#include "audio/GameSound.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"

using engine::AudioClipPtr;
using engine::Ref;
using engine::Vector3;

namespace {

// The result points into the caller's list, so it holds only while that list is unchanged. Range
// must leave out its upper bound: three entries need 0, 1 or 2 from Range(0, 3).
template <class T>
const T* Draw(const std::vector<T>& list) {
    if (list.empty()) return nullptr;
    return &list[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(list.size())))];
}

}  // namespace

Ref<GameSound> Audio::PlayClipAt(const AudioClipPtr& clip, const Vector3& pos, float vol, float spacBl,
                                 bool useTimeScale) {
    // Tested before the clip, so a missing clip logs nothing while sound is off.
    if (!enabled) return nullptr;
    if (!clip) {
        engine::Log::Warning("Audio clip was not played, because it does not exist!");
        return nullptr;
    }
    engine::GameObject* go = engine::GameObject::Create("TempAudio");
    go->transform().setPosition(pos);
    auto* src = go->AddComponent<engine::AudioSource>();
    src->clip = clip;
    src->volume = vol;
    src->spatialBlend = spacBl;
    auto* sound = go->AddComponent<GameSound>();
    sound->volume = vol;
    sound->source = src;
    // Replaces the raw volume before playback begins: 0.5 with a global sound volume of 0.5 starts
    // at 0.25.
    sound->SetVolume();
    src->Play();
    return sound;
}

Ref<GameSound> Audio::PlayClip(const AudioClipPtr& clip, float vol) {
    return PlayClipAt(clip, Vector3::zero(), vol, 0.0f, false);
}

Ref<GameSound> Audio::PlayClip(const std::vector<AudioClipPtr>& clips, float vol) {
    // Drawn whether or not sound is on, so the switch never changes what a seeded run does.
    const AudioClipPtr* clip = Draw(clips);
    if (!clip) {
        if (enabled) engine::Log::Warning("Audio: an empty list of clips was asked to play");
        return nullptr;
    }
    return PlayClip(*clip, vol);
}

Ref<GameSound> Audio::PlayClipAt(const std::vector<AudioClipPtr>& clips, const Vector3& pos, float vol,
                                 float spacBl) {
    const AudioClipPtr* clip = Draw(clips);
    if (!clip) return nullptr;
    return PlayClipAt(*clip, pos, vol, spacBl, false);
}

Ref<GameSound> Audio::PlayClip(const AudioGroupPtr& group, float vol) {
    if (!group) return nullptr;
    // GetClip runs before the switch is tested, so a Random group draws even with sound off.
    return PlayClipAt(group->GetClip(), Vector3::zero(), vol, 0.0f, false);
}

Ref<GameSound> Audio::PlayClip(const std::vector<AudioGroupPtr>& groups, float vol) {
    const AudioGroupPtr* group = Draw(groups);
    if (!group) return nullptr;
    return PlayClip(*group, vol);
}

Ref<GameMusic> Audio::PlayTrack(const AudioClipPtr& track, bool loop) {
    // Checked before the old track is stopped, so a missing track leaves the current music
    // playing.
    if (!track) {
        engine::Log::Error("Trying to play a non-existant music track");
        return nullptr;
    }
    if (GameMusic* old = GameMusic::current.get()) old->Stop();
    engine::GameObject* go = engine::GameObject::Create("MusicTrack");
    engine::Object::DontDestroyOnLoad(go);
    auto* src = go->AddComponent<engine::AudioSource>();
    src->clip = track;
    src->loop = loop;
    src->spatialBlend = 0.0f;
    auto* music = go->AddComponent<GameMusic>();
    music->source = src;
    music->volume = 1.0f;
    music->destroyWhenFinished = !loop;
    // Heard at the right level from the very first mixed frame, before its Update runs.
    src->volume = music->volume * music->fade * musicVolume;
    src->Play();
    // Set at once rather than left to GameMusic::Start, so another PlayTrack in the same frame
    // finds this track and stops it.
    GameMusic::current = music;
    return music;
}

Ref<GameMusic> Audio::PlayTrackFade(const AudioClipPtr& track, float duration, bool loop) {
    if (GameMusic* old = GameMusic::current.get()) {
        old->FadeOut(duration);
        GameMusic::current.reset();  // so PlayTrack does not cut the outgoing track short
    }
    Ref<GameMusic> music = PlayTrack(track, loop);
    if (music) {
        music->StartFade(duration);
        // PlayTrack has already set an audible level, and the zeroed fade reaches the source only
        // at the next Update.
        music->source->volume = 0.0f;
    }
    return music;
}

void Audio::StopAllMusic() {
    if (GameMusic* m = GameMusic::current.get()) m->Stop();
    GameMusic::current.reset();
}

void Audio::StopAllMusicFade(float duration) {
    if (GameMusic* m = GameMusic::current.get()) m->FadeOut(duration);
    GameMusic::current.reset();
}
