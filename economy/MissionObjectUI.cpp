/*
 * Runs one mission row: it takes a mission, fills the bar from the progress last shown to the
 * present one, and pays the gems when the goal is reached. SetNewMission or LoadMission has to
 * come before Setup, which compares old and new progress and may start BarAnim. BarAnim then moves
 * the bar, books the reward, refreshes the look and, outside the main menu, checks whether the
 * whole set is done. The complete flag ties these steps together: it blocks a second payment and
 * selects the row's sprites and objects.
 */
#include "economy/MissionObjectUI.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "audio/Audio.h"
#include "audio/Sound.h"
#include "camera/GameCamera.h"
#include "core/GameLogic.h"
#include "core/The.h"
#include "core/Var.h"
#include "economy/Challenges.h"
#include "economy/MissionData.h"
#include "economy/MissionScreen.h"
#include "engine/core/Time.h"
#include "engine/platform/Analytics.h"
#include "ui/GuiControl.h"

namespace {

std::string Fixed0(double v) {
    char buf[48];
    std::snprintf(buf, sizeof buf, "%.0f", v);
    return buf;
}

// No game logic counts as being in the main menu.
bool InMainMenu() { return !The::gameLogic || The::gameLogic->gameState == GameState::MainMenu; }

}  // namespace

void MissionObjectUI::Setup(int id, bool animate) {
    // Kept before the refresh below, as the bar's starting point. With a goal of 50, 20 shown last
    // time and progress now 60, the current value is capped at 50 and the bar runs from 0.4 to 1.
    challangeOldValue = challangeCurrentValue;
    SetDistanceSlider(challangeOldValue / challangeCompleteValue, distanceSlider.get());
    objectCount_ = id;
    if (completionPercent) completionPercent->text = Fixed0(challangeOldValue) + "/" + Fixed0(challangeCompleteValue);
    if (rewardText) rewardText->text = std::to_string(reward);
    challangeCurrentValue = std::min(challangeCompleteValue, Challenges::GetProgress(challenge));
    SetDistanceSlider(0, maximumSlider.get());
    // Reached before this showing (a restart forgets the flag): shown complete, not paid again.
    if (challangeCompleteValue <= challangeOldValue) complete = true;
    if (animate) AnimateBar();
    // A goal reached only now still looks in progress here; BarAnim sets the flag once the bar has
    // run.
    SetCompletionState();
    if (missionDescription) missionDescription->text = Challenges::GetDescription(challenge, challangeCompleteValue);
}

void MissionObjectUI::SetNewMission(const MissionData& mission) {
    challenge = mission.misionType;
    challangeCompleteValue = mission.challangeCompleteValue;
    if (challenge == ChallengeType::CoinsTotal || challenge == ChallengeType::CoinsOnTrack ||
        challenge == ChallengeType::CoinsFromFlips) {
        // Coin goals grow with the player's earnings, and the floor of 1 keeps them from
        // shrinking. A goal of 50 at 1.25 makes 62.5, which rounds to 62.
        const double m = std::max(1.0f, Var::GetEarningsMultiplier(Var::earningLevel));
        challangeCompleteValue = std::nearbyint(challangeCompleteValue * m);  // halves to even
    }
    challangeCurrentValue = 0;
    complete = false;
    reward = mission.reward;
}

// Takes the saved goal as it stands, without the earnings multiplier. Progress is read at once, so
// a Setup that follows starts its bar from there and not from zero.
void MissionObjectUI::LoadMission(const MissionSaveData& mission) {
    challenge = mission.challenge;
    challangeCompleteValue = mission.challangeCompleteValue;
    complete = mission.complete;
    reward = mission.reward;
    challangeCurrentValue = std::min(challangeCompleteValue, Challenges::GetProgress(challenge));
}

void MissionObjectUI::AnimateBar() {
    if (completionPercent)
        completionPercent->text = Fixed0(challangeCurrentValue) + "/" + Fixed0(challangeCompleteValue);
    const double oldVal = challangeOldValue / challangeCompleteValue;
    const double newVal = std::clamp(challangeCurrentValue / challangeCompleteValue, 0.0, 1.0);
    engine::StartSequence(this, BarAnim(static_cast<float>(oldVal), static_cast<float>(newVal)));
}

void MissionObjectUI::SetDistanceSlider(double value, engine::RectTransform* slider) const {
    if (!slider) return;
    const float width = distanceFillArea ? distanceFillArea->size().x : 0.0f;
    // A goal of zero with no progress divides to NaN, which clamp would let through; it is shown
    // as an empty bar.
    const float v = static_cast<float>(std::clamp(std::isnan(value) ? 0.0 : value, 0.0, 1.0));
    // Moves the right edge in from its anchor: at width 200, a value of 0.25 gives -150, and a
    // full bar gives 0.
    slider->setOffsetMax({-width + width * v, 0.0f});
}

engine::Sequence MissionObjectUI::BarAnim(float oldVal, float newVal) {
    SetDistanceSlider(oldVal, distanceSlider.get());
    // Both bars start at the old value; only maximumSlider moves on, so the gap between them shows
    // the new gain.
    SetDistanceSlider(oldVal, maximumSlider.get());
    MissionScreen* owner = screen.get();
    // The lower bound keeps the division in the loop from dividing by zero.
    const float animTime = owner ? std::max(owner->animTime, 1e-3f) : 0.25f;
    co_await engine::WaitForSecondsRealtime(animTime);
    // Silent when the bar has nothing to gain.
    if (oldVal != newVal)
        if (Sound* s = The::sound.get()) Audio::PlayClip(s->getCrown, 1.0f);
    float t = 0.0f;
    while (t < 1.0f) {
        const float k = screen ? screen->curve.Evaluate(t) : t;
        SetDistanceSlider(oldVal + (newVal - oldVal) * k, maximumSlider.get());
        t += engine::Time::deltaTime() / animTime;
        co_await engine::NextFrame();
    }
    // The loop ends before drawing t = 1, so this puts the bar exactly on its final value whatever
    // the curve gave last.
    SetDistanceSlider(newVal, maximumSlider.get());
    GuiControl* gui = The::guiControl.get();
    // The flag is set before the wait below, so a later run of this sequence does not pay again.
    // Rows that Setup already marked complete skip the payment as well.
    if (challangeCompleteValue <= challangeCurrentValue && !complete) {
        complete = true;
        Var::secondCurrency += reward;
        // Booked at once: leaving the app during the shower must not lose the gems, and the
        // mission file never records the flag that would stop a second payment.
        Var::SaveData();
        if (screen) {
            screen->pointsGained += reward;
            const engine::Vector3 from =
                gemIcon ? gemIcon->transform().position() : transform().position();
            engine::StartSequence(screen.get(), screen->CoinFlyEffect(from, reward));
        }
        if (gui) gui->UnhideCurrency();
        // Leaves the currency counter up for two seconds before it is hidden again.
        co_await engine::WaitForSecondsRealtime(2.0f);
    }
    SetCompletionState();
    if (gui) gui->HideCurrency();
    engine::Analytics::CustomEvent("mission_completed",
                                   {{"Set number", Var::missionsSeen},
                                    {"Mission number", std::to_string(objectCount_)},
                                    {"Mission objective", std::string(ChallengeTypeName(challenge))}});
    if (!InMainMenu()) CheckAllComplete();
}

// Shows the complete flag as it is now. Setup calls this first, and BarAnim again after a possible
// payment.
void MissionObjectUI::SetCompletionState() {
    if (frame) frame->sprite = complete ? completeFrameSprite : inProgressFrameSprite;
    if (endButton) {
        endButton->sprite = complete ? completeEndBtnSprite : inProgressEndBtnSprite;
        endButton->color = engine::Color(1, 1, 1, complete ? 0.25f : 0.5f);
    }
    for (auto& o : completedObjects)
        if (o) o->SetActive(complete);
    for (auto& o : inProgressObjects)
        if (o) o->SetActive(!complete);
    if (fillBar) fillBar->SetActive(!complete);
}

// Each row calls this when its own bar ends, so an earlier row returns at the first unfinished one
// and the last to finish starts the effect. Empty slots in the list do not hold it back.
void MissionObjectUI::CheckAllComplete() {
    MissionScreen* owner = screen.get();
    if (!owner) return;
    for (const auto& row : owner->missions)
        if (row && !row->complete) return;
    // An effect already active means another row got here first, so the camera effects are not
    // started twice.
    if (!owner->allCompleteEffect || owner->allCompleteEffect->activeSelf()) return;
    owner->allCompleteEffect->SetActive(true);
    if (GameCamera* cam = The::gameCamera.get()) cam->FinishlineEffects();
}
