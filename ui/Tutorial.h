#pragma once
// The practice race's hints: the hold hand, the opening text, the steering line past the first two
// obstacles, the hint for the jumps, and the frozen jump, which slows the game to a standstill the
// first time the boat's nose turns up and waits for the player to let go. It also keeps the count of
// cleared and failed jumps and says where a crashed practice boat restarts.
//
// Only active while the tutorial is not completed. The practice course itself (its track pieces and
// the generated waves) is laid and held by the track generator.

#include "boats/TutorialListener.h"
#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/sequence/Sequence.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"

class Tutorial : public engine::Component, public TutorialListener {
  public:
    // Track z (world units) of the hints along the practice course.
    static constexpr float kFirstLineStart = 40.0f;   // the line to the right starts showing
    static constexpr float kFirstObstacle = 150.0f;   // past the first obstacle
    static constexpr float kSecondObstacle = 330.0f;  // past the second obstacle
    static constexpr float kJumpHint = 400.0f;        // the hold hand comes back for the jumps
    static constexpr float kLineX = 2.0f;             // |x| beyond which the line hides, world units

    engine::Ref<engine::Animator> tutorialHandHold;      // "Disable" hides it
    engine::Ref<engine::Animator> flipTutorialAnimator;  // the frozen-jump hint; "Disable" hides it
    engine::Ref<engine::Text> tutorialText;              // opening hint, with a canvas group
    engine::Ref<engine::GameObject> tutorialObject;      // root of every hint
    engine::Ref<engine::Animator> TutorialLine;          // bool "Visible", triggers "Left", "Right"
    int jumpsCleared = 0;  // landings after flips in this practice race
    int jumpsFailed = 3;   // crashes since the last frozen jump; 3 so the first jump freezes

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void ShowHoldHand() override;
    void HideHoldHand(bool forceHide) override;
    void ShowTutorialText() override;
    // -1 points the line to the left, anything else to the right.
    void ShowLine(int dir);
    void HideLine();
    void EnableJumpTutorial() override;
    void DisableJumpTutorial();
    // Track z at which a crashed practice boat restarts, from where the player's boat is now.
    float GetResetPoint() const override;
    static float ResetPointFor(float z);

    // What the boat counts during the practice race.
    int CountClearedJump() override { return ++jumpsCleared; }
    void CountFailedJump() override { ++jumpsFailed; }
    int JumpsFailed() const override { return jumpsFailed; }

    // For tests and the overlay: the hints' state.
    bool holdHandShown() const { return tutorialHandEnabled_; }
    bool frozenJumpRunning() const { return !shouldShowGradient_; }
    bool openingTextWaiting() const { return holdToSpeedActive_; }

  private:
    static bool Running();
    engine::Sequence FadeOutText();
    engine::Sequence SlowDown();
    engine::Sequence SpeedUp();
    void SteeringHints(float z, float x);

    bool shouldShowGradient_ = true;  // no frozen-jump hint is running
    engine::Ref<engine::CanvasGroup> tutorialTextCanvas_;
    bool holdToSpeedActive_ = true;
    bool passedFirstObstacle_ = false;
    bool passedSecondObstacle_ = false;
    bool holdToFlipShown_ = false;
    bool tutorialHandEnabled_ = false;
    engine::SequenceHandle timeScaleSequence_;
};
