#pragma once
// What the player's boat tells the tutorial and asks of it while Var::tutorialCompleted is false. The
// tutorial sits above the boats and registers its implementation as The::tutorialListener; without
// one a practice crash restarts the boat where it crashed.

class TutorialListener {
  public:
    virtual ~TutorialListener() = default;

    virtual void ShowHoldHand() = 0;
    virtual void HideHoldHand(bool instant) = 0;
    virtual void ShowTutorialText() = 0;
    virtual void EnableJumpTutorial() = 0;
    // Practice jumps that ended in a crash so far.
    virtual int JumpsFailed() const = 0;
    virtual void CountFailedJump() = 0;
    // Raises the cleared-jump count and returns the new count.
    virtual int CountClearedJump() = 0;
    // Track z at which a crashed practice boat restarts.
    virtual float GetResetPoint() const = 0;
};
