#pragma once
// What the player's boat tells the interface controller and asks of it. The interface sits above the
// boats and registers its implementation as The::playerListener; with none registered the boat still
// drives, flips, scores and crashes, only nothing shows it, and none of its questions blocks input.

enum class FollowMessage : int { Landing = 0, LandingPerfect = 1, FlipCount = 2 };

class PlayerListener {
  public:
    virtual ~PlayerListener() = default;

    // The distance counter moved on: `distance` world units down the track.
    virtual void AddDistance(float distance) = 0;
    // A follow message by the boat: a flip's coins so far, or a landing's flip count.
    virtual void ShowFollowPopup(FollowMessage message, int value) = 0;
    // The run's coins changed.
    virtual void Refresh() = 0;
    // A streak of coins closed: fly the counter of `value` coins from the boat.
    virtual void CreateCoinAddEffect(double value) = 0;
    // Fires a trigger of the screen fader ("FadeToBlack", "FadeToGame").
    virtual void Fade(const char* trigger) = 0;

    // The shop, the options screen or the challenge-complete popup is open.
    virtual bool BlockingScreenOpen() const = 0;
    // The debug console is open.
    virtual bool ConsoleEnabled() const = 0;
    // The debug switch that makes every landing perfect.
    virtual bool AlwaysPerfect() const = 0;
};
