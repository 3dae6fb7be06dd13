#pragma once
// One music track with its own fade. At most one plays at a time: GameMusic::current.

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"

class GameMusic : public engine::Component {
  public:
    static inline engine::Ref<GameMusic> current;

    engine::Ref<engine::AudioSource> source;  // the object's own source when left empty
    float volume = 1.0f;                      // 0..1
    float fade = 1.0f;                        // 0..1, driven by the fades below

    void SetVolume(float amount) { volume = amount; }
    void FadeIn(float duration);     // fade to 1
    void FadeOut(float duration);    // fade to 0, then remove the music object
    void StartFade(float duration);  // from silence up to full
    void Stop();                     // removes the music object now
    // Removes the object once its (non-looping) track has finished playing.
    bool destroyWhenFinished = false;

    void Start() override;
    void Update() override;
    void LateUpdate() override;

  private:
    void BeginFade(float goal, float duration);
    bool fading_ = false;
    float fadeFrom_ = 0.0f, fadeGoal_ = 0.0f, fadeDuration_ = 0.0f, fadeT_ = 0.0f;
    bool heardPlaying_ = false;
};
