/*
 * Connects the sound and vibration buttons and the sensitivity slider to settings shared by the
 * whole program: Audio::enabled, Haptics::enabled and Var::controlSensitivity. Awake fills the
 * labels and adds listeners that lead back to the members changing those values. Open goes the
 * other way and puts the current values on the widgets, so a setting changed elsewhere shows at
 * the next opening. The screen keeps no copy of its own.
 */
#include "ui/OptionsMenu.h"

#include "audio/Audio.h"
#include "core/Prefs.h"
#include "core/The.h"
#include "core/Var.h"
#include "engine/platform/Haptics.h"
#include "text/Lang.h"
#include "ui/GuiControl.h"
#include "ui/MainMenu.h"

namespace {

void Word(const engine::Ref<engine::Text>& text, const char* key) {
    if (text) text->text = Lang::Instance().getWord(key);
}

}  // namespace

void OptionsMenu::Awake() {
    MenuScreen::Awake();
    Word(sensitivityText, "SENSITIVITY");
    Word(Header, "SETTINGS");
    Word(sound, "SOUND");
    Word(vibration, "VIBRATION");
    // The listeners hold a Ref and test it before use, so a call that comes once the screen is
    // gone does nothing.
    engine::Ref<OptionsMenu> self(this);
    if (soundButton)
        soundButton->onClick.AddListener([self] {
            if (self) self->SoundButton();
        });
    if (vibrationButton)
        vibrationButton->onClick.AddListener([self] {
            if (self) self->VibrateButton();
        });
    if (sensitivitySlider)
        sensitivitySlider->onValueChanged.AddListener([self](float v) {
            if (self) self->SetSensitivity(v);
        });
    if (autoOpen) Open(true, true);
    The::optionsMenu = this;
}

void OptionsMenu::OnDestroy() {
    // A newer options screen may have registered itself since; its entry must stay.
    if (The::optionsMenu.get() == this) The::optionsMenu = nullptr;
}

void OptionsMenu::Open(bool useAnimation, bool setPreviousMenu) {
    MenuScreen::Open(useAnimation, setPreviousMenu);
    ToggleAnimator(vibrationToggleAnimator.get(), engine::Haptics::enabled, false);
    ToggleAnimator(soundToggleAnimator.get(), Audio::enabled, false);
    // A stored 0 counts as not chosen yet and shows as 3300, while the variable stays 0 until the
    // slider moves. Setting without notice keeps Open from running SetSensitivity and writing the
    // default back.
    if (sensitivitySlider)
        sensitivitySlider->SetValueWithoutNotify(Var::controlSensitivity == 0 ? kDefaultSensitivity
                                                                              : Var::controlSensitivity);
}

void OptionsMenu::Close(bool useAnimation) {
    MenuScreen::Close(useAnimation);
    Var::SaveData();
}

void OptionsMenu::Back() {
    MenuScreen::Back();
    if (GuiControl* gui = The::guiControl.get(); gui && gui->mainScreen) gui->mainScreen->Open(true, true);
}

void OptionsMenu::SetSensitivity(float sensitivity) {
    Var::controlSensitivity = sensitivity;
}

void OptionsMenu::VibrateButton() {
    // Flipped first, so both the save and the animator below see the new value.
    engine::Haptics::enabled = !engine::Haptics::enabled;
    Brindle::Prefs::SaveGameSettings();
    if (GuiControl* gui = The::guiControl.get()) gui->ClickFeedback();
    ToggleAnimator(vibrationToggleAnimator.get(), engine::Haptics::enabled, true);
}

void OptionsMenu::SoundButton() {
    Audio::enabled = !Audio::enabled;
    Brindle::Prefs::SaveGameSettings();
    if (GuiControl* gui = The::guiControl.get()) gui->ClickFeedback();
    ToggleAnimator(soundToggleAnimator.get(), Audio::enabled, true);
}

void OptionsMenu::ToggleAnimator(engine::Animator* anim, bool t, bool trigger) {
    if (!anim) return;
    const char* name = t ? "On" : "Off";
    if (trigger)
        anim->SetTrigger(name);
    else
        anim->Play(name, 0, 0.0f);
}
