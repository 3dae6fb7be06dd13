/*
 * Drives the practice hints and the game's time scale from the player's hold input and boat
 * position. Start shows the hold hand and the opening text, and Update then moves the hints on as
 * the boat advances. EnableJumpTutorial starts SlowDown, which clears shouldShowGradient_ once the
 * game stands still; the next Update without a hold then starts SpeedUp. Both sequences write the
 * global time scale, so they share one handle, and the old one is stopped before a new one starts.
 */
#include "ui/Tutorial.h"

#include <algorithm>

#include "boats/PlayerControl.h"
#include "core/The.h"
#include "core/Var.h"
#include "engine/core/AnimationCurve.h"
#include "engine/core/Time.h"
#include "ui/GuiControl.h"

namespace {

// Smooth from (0, 0) to (1, 1) with flat ends: 3t^2 - 2t^3.
const engine::AnimationCurve& Smooth() {
    static const engine::AnimationCurve curve = engine::AnimationCurve::EaseInOut(0.0f, 0.0f, 1.0f, 1.0f);
    return curve;
}

void SetActive(const engine::Ref<engine::Animator>& a, bool on) {
    if (a) a->gameObject()->SetActive(on);
}

}  // namespace

bool Tutorial::Running() { return !Var::tutorialCompleted; }

void Tutorial::Awake() {
    The::tutorial = this;
    The::tutorialListener.Register(*this);
    jumpsFailed = 3;
}

void Tutorial::OnDestroy() {
    // Never leave the game frozen behind a hint that is gone.
    if (!shouldShowGradient_ || timeScaleSequence_.running()) engine::Time::setTimeScale(1.0f);
}

void Tutorial::Start() {
    if (tutorialObject) tutorialObject->SetActive(Running());
    if (!Running()) return;
    if (tutorialText) tutorialTextCanvas_ = tutorialText->gameObject()->GetComponent<engine::CanvasGroup>();
    if (GuiControl* gui = The::guiControl.get()) gui->HideCurrency();
    SetActive(flipTutorialAnimator, false);
    SetActive(tutorialHandHold, false);
    SetActive(TutorialLine, false);
    ShowHoldHand();
    ShowTutorialText();
}

void Tutorial::Update() {
    if (!Running()) {
        // The practice race just ended: its hints go, so nothing of them stays over the results.
        if (tutorialObject && tutorialObject->activeSelf()) tutorialObject->SetActive(false);
        return;
    }
    PlayerControl* player = The::playerControl.get();
    const bool holding = player && player->ActionInput();

    if (holding) {
        // The flag lets the fade start once, on the first frame of the hold, and not again on the
        // frames after it.
        if (holdToSpeedActive_) {
            holdToSpeedActive_ = false;
            if (tutorialText && tutorialText->gameObject()->activeSelf()) engine::StartSequence(this, FadeOutText());
        }
        HideHoldHand(true);
    }
    // The flag stays true until SlowDown has finished, so letting go early takes effect only after
    // the full stop. Without a player, holding is false, which also ends the standstill.
    if (!shouldShowGradient_ && !holding) DisableJumpTutorial();

    if (!player) return;
    const engine::Vector3 pos = player->transform().position();
    SteeringHints(pos.z, pos.x);
    if (pos.z > kJumpHint && !holdToFlipShown_) {
        holdToFlipShown_ = true;
        ShowHoldHand();
    }
}

void Tutorial::SteeringHints(float z, float x) {
    // The two flags go one way, so a boat thrown back does not bring an old hint up again. At z
    // 100 the line points right while x is 1 and hides at x 2.5; past z 150 the second part takes
    // over and wants x below -2.
    if (!passedFirstObstacle_) {
        // Pass the first obstacle on the right; exactly on the edge the line keeps its state.
        if (z > kFirstLineStart) {
            if (x < kLineX)
                ShowLine(1);
            else if (x > kLineX)
                HideLine();
        }
        if (z > kFirstObstacle) {
            passedFirstObstacle_ = true;
            HideLine();
        }
    } else if (!passedSecondObstacle_) {
        if (z < kSecondObstacle) {
            if (x > -kLineX)
                ShowLine(-1);
            else if (x < -kLineX)
                HideLine();
        }
        if (z > kSecondObstacle) {
            passedSecondObstacle_ = true;
            HideLine();
        }
    } else {
        HideLine();
    }
}

engine::Sequence Tutorial::FadeOutText() {
    float t = 0.0f;
    while (t < 1.0f) {
        // The factor 2 makes the fade last half a second of real time.
        t += 2.0f * engine::Time::unscaledDeltaTime();
        if (tutorialTextCanvas_) tutorialTextCanvas_->alpha = 1.0f - std::min(t, 1.0f);
        co_await engine::NextFrame();
    }
    if (tutorialText) tutorialText->gameObject()->SetActive(false);
}

void Tutorial::ShowHoldHand() {
    if (tutorialHandEnabled_) return;
    tutorialHandEnabled_ = true;
    if (!tutorialHandHold) return;
    // Activation starts its animation; an object still active after "Disable" must start over.
    engine::GameObject* hand = tutorialHandHold->gameObject();
    if (hand->activeSelf()) hand->SetActive(false);
    hand->SetActive(true);
}

void Tutorial::HideHoldHand(bool forceHide) {
    if (!tutorialHandEnabled_ && !forceHide) return;
    tutorialHandEnabled_ = false;
    if (tutorialHandHold) tutorialHandHold->SetTrigger("Disable");
}

void Tutorial::ShowTutorialText() {
    holdToSpeedActive_ = true;
    if (!tutorialText) return;
    tutorialText->gameObject()->SetActive(true);
    if (!tutorialTextCanvas_) tutorialTextCanvas_ = tutorialText->gameObject()->GetComponent<engine::CanvasGroup>();
    if (tutorialTextCanvas_) tutorialTextCanvas_->alpha = 1.0f;
}

void Tutorial::ShowLine(int dir) {
    if (!TutorialLine) return;
    // Start switched the object off; after this it stays active, and HideLine only clears its
    // "Visible" state.
    if (!TutorialLine->gameObject()->activeSelf()) TutorialLine->gameObject()->SetActive(true);
    TutorialLine->SetBool("Visible", true);
    TutorialLine->SetTrigger(dir == -1 ? "Left" : "Right");
}

void Tutorial::HideLine() {
    if (TutorialLine) TutorialLine->SetBool("Visible", false);
}

void Tutorial::EnableJumpTutorial() {
    // Reset even when the standstill is already on and the call ends on the next line.
    jumpsFailed = 0;
    if (!shouldShowGradient_) return;
    HideHoldHand(true);
    HideLine();
    SetActive(flipTutorialAnimator, true);
    timeScaleSequence_.Stop();
    timeScaleSequence_ = engine::StartSequence(this, SlowDown());
}

void Tutorial::DisableJumpTutorial() {
    shouldShowGradient_ = true;
    if (flipTutorialAnimator) flipTutorialAnimator->SetTrigger("Disable");
    timeScaleSequence_.Stop();
    timeScaleSequence_ = engine::StartSequence(this, SpeedUp());
}

engine::Sequence Tutorial::SlowDown() {
    // Real time: the game's own clock is what comes to a stop.
    float t = 0.0f;
    while (t < 1.0f) {
        t += 2.0f * engine::Time::unscaledDeltaTime();
        // An eighth of a second in, t is 0.25, the curve gives about 0.16 and the game runs at
        // about 0.84 speed; after half a second it stands still.
        engine::Time::setTimeScale(1.0f - Smooth().Evaluate(std::min(t, 1.0f)));
        co_await engine::NextFrame();
    }
    shouldShowGradient_ = false;
}

engine::Sequence Tutorial::SpeedUp() {
    float t = 0.0f;
    while (t < 1.0f) {
        t += 2.0f * engine::Time::unscaledDeltaTime();
        engine::Time::setTimeScale(Smooth().Evaluate(std::min(t, 1.0f)));
        co_await engine::NextFrame();
    }
    // Switched off only now, which leaves the "Disable" animation half a second to play.
    SetActive(flipTutorialAnimator, false);
}

// Up to z 440 the boat restarts where it is; beyond that it goes back to a fixed point that is not
// ahead of it. A boat at 500 returns to 440, one at 700 to 580 and one at 900 to 810.
float Tutorial::ResetPointFor(float z) {
    if (z < 440.0f) return z;
    if (z < 600.0f) return 440.0f;
    if (z < 820.0f) return 580.0f;
    return 810.0f;
}

float Tutorial::GetResetPoint() const {
    const PlayerControl* player = The::playerControl.get();
    return ResetPointFor(player ? player->transform().position().z : 0.0f);
}
