#include <memory>

#include "content/ui/ScreenAnimations.h"
#include "content/ui/screens/Screens.h"
#include "engine/anim/AnimationClip.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiKit.h"
#include "ui/GuiControl.h"
#include "ui/OptionsMenu.h"
#include "ui/UiStyle.h"

namespace content::ui {

using engine::Color;
using engine::GameObject;
using engine::UiKit;

namespace {

constexpr float kSwitchW = 220, kSwitchH = 110, kKnob = 90;
constexpr float kKnobTravel = (kSwitchW - kKnob) / 2 - 10;

// The switch's two resting looks: the knob at the right on a green track reading "ON", at the left
// on a grey one reading "OFF"; a trigger slides between them in 0.15 s.
std::shared_ptr<const engine::AnimatorController> SwitchController() {
    static const auto controller = [] {
        auto look = [](const char* name, bool on, float duration) {
            auto clip = std::make_shared<engine::AnimationClip>(name, duration);
            const Color track = on ? ::ui::kPositive : ::ui::kDisabled;
            const float x = on ? kKnobTravel : -kKnobTravel;
            clip->AddCurve<engine::RectTransform>("Knob", "anchoredPosition.x",
                                                  engine::AnimationCurve::Linear(0, -x, duration, x))
                .AddCurve<engine::Image>("", "color.r", engine::AnimationCurve::Linear(0, track.r, duration, track.r))
                .AddCurve<engine::Image>("", "color.g", engine::AnimationCurve::Linear(0, track.g, duration, track.g))
                .AddCurve<engine::Image>("", "color.b", engine::AnimationCurve::Linear(0, track.b, duration, track.b))
                .AddCurve<engine::Text>("OnLabel", "color.a",
                                        engine::AnimationCurve::Linear(0, on ? 1.0f : 0.0f, duration, on ? 1.0f : 0.0f))
                .AddCurve<engine::Text>("OffLabel", "color.a",
                                        engine::AnimationCurve::Linear(0, on ? 0.0f : 1.0f, duration, on ? 0.0f : 1.0f));
            return clip;
        };
        auto c = std::make_shared<engine::AnimatorController>("Switch");
        c->AddTrigger("On").AddTrigger("Off");
        c->AddState("On", look("On", true, 0.15f));
        c->AddState("Off", look("Off", false, 0.15f));
        c->AddAnyStateTransition("On").When("On");
        c->AddAnyStateTransition("Off").When("Off");
        return c;
    }();
    return controller;
}

struct Switch {
    engine::Button* button;
    engine::Animator* animator;
};

Switch MakeSwitch(const ScreenContext& c, GameObject* parent, const char* name, float y) {
    engine::Image* track = UiKit::Panel(parent, name, {1, 1}, {-90 - kSwitchW / 2, y}, {kSwitchW, kSwitchH},
                                        {::ui::kPositive, "panel"});
    GameObject* go = track->gameObject();
    engine::LabelStyle word = c.theme.small;
    word.bold = true;
    engine::Text* on = UiKit::Label(go, "OnLabel", "ON", {0.5f, 0.5f}, {-kKnobTravel + 6, 0}, {110, 60}, word);
    engine::Text* off = UiKit::Label(go, "OffLabel", "OFF", {0.5f, 0.5f}, {kKnobTravel - 6, 0}, {110, 60}, word);
    (void)on;
    (void)off;
    UiKit::Icon(go, "Knob", "circle", {0.5f, 0.5f}, {kKnobTravel, 0}, {kKnob, kKnob});
    auto* button = go->AddComponent<engine::Button>();
    return {button, AddUiAnimator(go, SwitchController())};
}

}  // namespace

// Sound and vibration switches that read on or off at a glance, and the steering slider.
GameObject* BuildOptions(const ScreenContext& c) {
    auto* menu = MakeScreen<OptionsMenu>(c, "Options");
    GameObject* s = menu->gameObject();
    GuiControl* gui = &c.gui;
    PopupParts frame = PopupFrame(c, s, "SETTINGS", {900, 900}, [gui] { gui->CloseOptionsButton(); });
    GameObject* p = frame.panel->gameObject();
    menu->Header = frame.title;

    engine::LabelStyle row = c.theme.body;
    row.bold = true;
    row.alignment = engine::TextAnchor::MiddleLeft;
    menu->sound = UiKit::Label(p, "SoundLabel", "", {0, 1}, {90 + 250, -300}, {500, 100}, row);
    Switch sound = MakeSwitch(c, p, "SoundSwitch", -300);
    menu->soundButton = sound.button;
    menu->soundToggleAnimator = sound.animator;

    menu->vibration = UiKit::Label(p, "VibrationLabel", "", {0, 1}, {90 + 250, -470}, {500, 100}, row);
    Switch vibration = MakeSwitch(c, p, "VibrationSwitch", -470);
    menu->vibrationButton = vibration.button;
    menu->vibrationToggleAnimator = vibration.animator;

    menu->sensitivityText = UiKit::Label(p, "SensitivityLabel", "", {0.5f, 1}, {0, -650}, {720, 90}, row);
    engine::RectTransform& trackRt = UiKit::Element(p, "Sensitivity", {0.5f, 1}, {0, -780}, {720, 44});
    UiKit::AddImage(trackRt, "bar", ::ui::kTrack);
    GameObject* track = trackRt.gameObject();
    auto* slider = track->AddComponent<engine::Slider>();
    engine::RectTransform& fill = UiKit::Fill(track, "Fill");
    UiKit::AddImage(fill, "bar", ::ui::kSecondary)->raycastTarget = false;
    engine::RectTransform& handle = UiKit::Element(track, "Handle", {0, 0.5f}, {0, 0}, {96, 96});
    slider->targetGraphic = UiKit::AddImage(handle, "circle", Color::white());
    slider->minValue = 1500;
    slider->maxValue = 6000;
    slider->fillRect = &fill;
    slider->handleRect = &handle;
    menu->sensitivitySlider = slider;
    engine::LabelStyle ends = c.theme.heading;
    ends.bold = true;
    UiKit::Label(p, "Low", "-", {0.5f, 1}, {-405, -780}, {60, 80}, ends);
    UiKit::Label(p, "High", "+", {0.5f, 1}, {405, -780}, {60, 80}, ends);
    return s;
}

}  // namespace content::ui
