#pragma once
// Keeps one audio source at the game's volume: the master switch, the global sound volume and, for
// ambient sounds, the distance from the listener on the main camera. One-shots remove their object
// once the clip has played, counted in real time.
//
// The source's own volume is rewritten every frame: to make a playing sound louder or softer, set
// `volume` here.

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Vector3.h"

class GameSound : public engine::Component {
  public:
    engine::Ref<engine::AudioSource> source;  // the object's own source when left empty
    bool isAmbient = false;                   // fades with distance between the source's min and max distance
    float distanceVolume = 1.0f;              // current distance factor, 0..1
    bool destroyAfterPlayed = true;           // remove the object once a non-looping clip has played
    float volume = 1.0f;                      // base volume, 0..1
    // Object whose transform the sound follows (a handle, so a destroyed boat just stops being followed).
    engine::Ref<engine::GameObject> attachedToTransform;
    engine::Vector3 localOffset;  // in the followed transform's frame
    engine::Vector3 offset;       // in world space

    void SetVolume();

    void Start() override;
    void Update() override;
    void LateUpdate() override;

  private:
    bool timerRunning_ = false;
    double playedSeconds_ = 0.0;  // real time since the destruction timer started
};
