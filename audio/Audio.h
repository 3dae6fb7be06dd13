#pragma once
// The one way game code makes a sound. A one-shot becomes a short-lived "TempAudio" object whose
// GameSound applies the switch and volume every frame and removes it once the clip has played.

#include <vector>

#include "audio/AudioGroup.h"
#include "core/Prefs.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Object.h"
#include "engine/core/Vector3.h"

class GameSound;
class GameMusic;

class Audio {
  public:
    // The player's master sound switch. Off: nothing new is played and running sounds fall silent on
    // their next frame. It is the settings store's value itself ("AudioEnabled"), so loading and
    // saving the settings need no copying.
    static inline bool& enabled = Brindle::Prefs::audioEnabled;
    // Global volumes, 0..1, multiplied into every sound and every music track. Not stored.
    static inline float& soundVolume = Brindle::Prefs::soundVolume;
    static inline float& musicVolume = Brindle::Prefs::musicVolume;

    // The core of every one-shot. spacBl: 0 flat .. 1 fully positional. useTimeScale has no effect:
    // sounds always run on real time so a paused game does not keep them alive.
    static engine::Ref<GameSound> PlayClipAt(const engine::AudioClipPtr& clip, const engine::Vector3& pos,
                                             float vol, float spacBl, bool useTimeScale = false);
    static engine::Ref<GameSound> PlayClip(const engine::AudioClipPtr& clip, float vol = 1.0f);
    // A uniformly drawn entry; none (with a log line) for an empty list.
    static engine::Ref<GameSound> PlayClip(const std::vector<engine::AudioClipPtr>& clips, float vol = 1.0f);
    static engine::Ref<GameSound> PlayClipAt(const std::vector<engine::AudioClipPtr>& clips,
                                             const engine::Vector3& pos, float vol, float spacBl);
    static engine::Ref<GameSound> PlayClip(const AudioGroupPtr& group, float vol = 1.0f);
    static engine::Ref<GameSound> PlayClip(const std::vector<AudioGroupPtr>& groups, float vol = 1.0f);

    // Music: one track at a time (GameMusic::current), kept across scene loads.
    static engine::Ref<GameMusic> PlayTrack(const engine::AudioClipPtr& track, bool loop);
    static engine::Ref<GameMusic> PlayTrackFade(const engine::AudioClipPtr& track, float duration, bool loop);
    static void StopAllMusic();
    static void StopAllMusicFade(float duration);
};
