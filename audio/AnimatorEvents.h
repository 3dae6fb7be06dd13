#pragma once
// Sounds and haptic pulses started by animation events. Every sound plays at volume 1; the "Here"
// hooks play at this object, fully positional. Pulses honour the player's vibration setting.

#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"

class AnimatorEvents : public engine::Component {
  public:
    engine::AudioClipPtr audioClip;
    std::vector<engine::AudioClipPtr> audioClips;

    void PlaySound();
    void PlaySoundHere();
    void PlayRandomSound();
    void PlayRandomSoundHere();
    // An id outside audioClips logs and plays nothing.
    void PlaySoundFromArray(int id);
    void PlaySoundHereFromArray(int id);
    void PlaySpecificAudioClip(const engine::AudioClipPtr& clip);
    void PlaySpecificAudioClipHere(const engine::AudioClipPtr& clip);

    void SimpleVibration();
    void ImpactVibration(int id);        // 0 light, 1 medium, 2 heavy
    void NotificationVibration(int id);  // 0 success, 1 warning, 2 error

  private:
    const engine::AudioClipPtr* Entry(int id) const;
};
