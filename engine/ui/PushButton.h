#pragma once
// The game's chunky button: a face on a darker lip. Pressed, the face sinks onto the lip; released,
// it rises again. It has two looks: on (it can act) and off (locked, unaffordable, used up). Off is a
// look only: an off button still clicks, so the game can answer "not enough coins"; a button that
// is not interactable shows the off look and ignores the finger.
//
// Press and release sounds go to one ButtonSoundListener that the game registers (the engine has no
// game sounds); soundTag tells it which sound a button wants.

#include <string>

#include "engine/core/Object.h"
#include "engine/ui/Button.h"

namespace engine {

class Image;
class PushButton;
class RectTransform;
class Text;

struct ButtonLook {
    Color faceTop = Color::white();
    Color faceBottom = Color::white();
    Color lip = Color(0.7f, 0.7f, 0.7f, 1.0f);
    Color label = Color::white();
};

class ButtonSoundListener {
  public:
    virtual ~ButtonSoundListener() = default;
    // The finger went down on the button (an interactable one only).
    virtual void OnButtonPressed(const PushButton& button) = 0;
    // The press ended: released, slid off or taken over by a scroll.
    virtual void OnButtonReleased(const PushButton& button) = 0;
};

class PushButton : public Button {
  public:
    PushButton();

    Ref<Image> lip;   // the darker base, this object's own image
    Ref<Image> face;  // a child of the button that sinks while pressed
    Ref<Text> label;  // optional, coloured by the look
    ButtonLook onLook, offLook;
    float pressDepth = 8.0f;  // canvas units the face sinks
    std::string soundTag;     // for the sound listener: "" is the ordinary click

    bool isOn() const { return on_; }
    void SetOn(bool on);
    // The look shown now: off while off or not interactable.
    bool showsOn() const { return on_ && IsInteractable(); }
    bool faceSunk() const { return sunk_; }

    // The listener every button reports to; null for silence. It must outlive its registration:
    // clear it (SetSoundListener(nullptr)) before the listener goes.
    static void SetSoundListener(ButtonSoundListener* listener);
    static ButtonSoundListener* soundListener();

    void OnPointerDown(const PointerEventData& e) override;
    void OnPointerUp(const PointerEventData& e) override;
    void OnDisable() override;
    void Start() override { ApplyLook(); }
    void Update() override;

  private:
    void Sink(bool down);
    void ApplyLook();
    bool on_ = true;
    bool sunk_ = false;
};

}  // namespace engine
