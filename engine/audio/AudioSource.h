#pragma once
// Plays one clip at its object's position. The audio system mixes it each frame after LateUpdate,
// so a source can be moved or retuned anywhere in a frame.
//
// Loudness: volume × listener volume × distance factor, where the distance factor is lerp(1, linear
// roll-off, spatialBlend): full inside minDistance, silent beyond maxDistance. A spatialBlend of 0
// plays the clip flat (centred, no roll-off); 1 pans it to where the object is.
//
// Without a sound device (headless, no sound card) the null device keeps the same bookkeeping:
// playback time advances in real time, one-shots end after their clip, loops wrap.

#include <cstdint>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"

namespace engine {

class AudioSource : public Component {
  public:
    AudioSource();
    ~AudioSource() override;

    AudioClipPtr clip;
    float volume = 1.0f;  // 0..1
    float pitch = 1.0f;   // playback rate, 0.01..4; also speeds up the clip's playback time
    bool loop = false;
    float spatialBlend = 0.0f;   // 0 flat .. 1 fully positional
    float minDistance = 1.0f;    // world units: full volume up to here
    float maxDistance = 500.0f;  // world units: silent from here on
    bool playOnAwake = false;    // starts playing each time it becomes active and enabled

    // Starts the clip from the beginning (restarts a playing one). Without a clip it logs and stays
    // silent.
    void Play();
    void Stop();
    bool isPlaying() const { return playing_; }
    // Seconds into the clip, 0..clip length.
    float time() const;
    void setTime(float seconds);

    void OnEnable() override;
    void OnDisable() override;

  private:
    friend class AudioSystem;
    bool playing_ = false;
    bool freshStart_ = false;   // started this frame: the mixer counts its time from the next frame
    double time_ = 0.0;         // bookkeeping clock, seconds into the clip
    uint32_t voice_ = 0;        // device voice while playing on a real device, else 0
    AudioClipPtr playingClip_;  // the clip as it was at Play, kept alive while it sounds
};

}  // namespace engine
