#pragma once
// The scene's table of sound clips (The::sound). Everything that makes a sound takes its clip here
// and plays it through Audio.

#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"

class Sound : public engine::Component {
  public:
    using Clip = engine::AudioClipPtr;
    using Clips = std::vector<engine::AudioClipPtr>;

    Clips drownSounds;
    Clips flips;  // by flip count, rising; the last entry for every flip beyond
    Clip perfectSound;
    Clip waterSound;  // loop
    Clip midAir;      // loop
    Clips upgradeSounds;
    Clip takeOff;
    Clip jumpRamp;
    Clips boostStartSounds;  // by landing-boost level 0..3, weakest first
    Clip getCrown;
    Clip loseCrown;
    Clips touchWaterSounds;
    Clips impactSounds;  // by impact strength, weakest first
    Clips impactOtherSounds;
    Clips crashSounds;
    Clip coinCollect;
    Clip fuelCollect;
    Clip luckyFindCollect;
    Clip challengeCompletedPopup;
    Clip confettiBurst;
    Clip coinExplosion;
    Clip click;
    Clip popup;
    Clip coinCount;
    Clip socialUnlock;
    // The boats' motor loop: carried by their own GameSound, kept here with the other clips.
    Clip engineSound;

    void Awake() override;
};
