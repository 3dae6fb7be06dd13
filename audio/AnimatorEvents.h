#pragma once
// Sounds started by animation events. Every hook plays at volume 1; the "Here" hooks play at this
// object, fully positional.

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

  private:
    const engine::AudioClipPtr* Entry(int id) const;
};
