#pragma once
// The options screen ("Options"): the sound and vibration switches and the steering sensitivity.
// A switch acts at once and is written to the settings store at once; the sensitivity is part of
// the saved progress and is saved when the screen closes.

#include "engine/anim/Animator.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "ui/MenuScreen.h"

class OptionsMenu : public ui::MenuScreen {
  public:
    static constexpr float kDefaultSensitivity = 3300;

    engine::Ref<engine::Button> soundButton, vibrationButton;
    // States and triggers "On" and "Off".
    engine::Ref<engine::Animator> soundToggleAnimator, vibrationToggleAnimator;
    engine::Ref<engine::Slider> sensitivitySlider;
    engine::Ref<engine::Text> sensitivityText, Header, sound, vibration;

    void Awake() override;
    void OnDestroy() override;
    void Open(bool useAnimation, bool setPreviousMenu) override;
    void Close(bool useAnimation) override;
    void Back() override;

    void SetSensitivity(float sensitivity);
    void VibrateButton();
    void SoundButton();
    // With `trigger` the switch animates to "On" or "Off"; without, it jumps there at once.
    static void ToggleAnimator(engine::Animator* anim, bool t, bool trigger);
};
