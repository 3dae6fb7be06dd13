/*
 * Pointer events move the face and report to a single process-wide listener, while the colours are
 * worked out again from the on flag and interactability on every Update. The sunk flag records
 * whether the face is displaced, so release, disable and Update can each ask for it to rise.
 */
#include "engine/ui/PushButton.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine {

namespace {
ButtonSoundListener* gSounds = nullptr;
}

PushButton::PushButton() {
    // The looks carry the state; the Selectable tints would only dim them twice.
    normalColor = pressedColor = disabledColor = Color::white();
}

void PushButton::SetSoundListener(ButtonSoundListener* listener) {
    gSounds = listener;
}

ButtonSoundListener* PushButton::soundListener() {
    return gSounds;
}

void PushButton::SetOn(bool on) {
    on_ = on;
    ApplyLook();
}

void PushButton::Sink(bool down) {
    // The offset is relative, so a repeated call must do nothing. With a depth of 8, a face at y
    // 20 goes to 12 and back to 20, provided pressDepth stays the same in between.
    if (down == sunk_) return;
    sunk_ = down;
    if (Image* f = face.get())
        if (RectTransform* rt = f->rectTransform()) rt->anchoredPosition.y += down ? -pressDepth : pressDepth;
}

void PushButton::OnPointerDown(const PointerEventData& e) {
    Button::OnPointerDown(e);
    Sink(true);
    if (gSounds) gSounds->OnButtonPressed(*this);
}

void PushButton::OnPointerUp(const PointerEventData& e) {
    // Read before Sink clears it: a press already ended by OnDisable or Update gets no release
    // sound.
    bool was = sunk_;
    Button::OnPointerUp(e);
    Sink(false);
    if (was && gSounds) gSounds->OnButtonReleased(*this);
}

void PushButton::OnDisable() {
    Button::OnDisable();
    Sink(false);
}

void PushButton::Update() {
    Button::Update();
    // A press that ended without a release (the button was locked mid-press) must not stay sunk.
    if (sunk_ && !isPressed()) Sink(false);
    ApplyLook();
}

void PushButton::ApplyLook() {
    const ButtonLook& look = showsOn() ? onLook : offLook;
    if (Image* l = lip.get()) l->color = look.lip;
    if (Image* f = face.get()) {
        f->gradient = true;
        f->color = look.faceTop;
        f->gradientBottom = look.faceBottom;
    }
    if (Text* t = label.get()) t->color = look.label;
}

}  // namespace engine
