#pragma once
// The tweening facility: values eased from one end to the other over a duration, and delayed calls.
//
//   TweenId id = Tween::Value(go, 0.0f, 1.0f, 0.5f, [=](float v) { ... }).SetEase(Ease::OutQuad).id();
//   Tween::Scale(go, Vector3::one(), 0.4f).SetEase(Ease::OutBack).SetDelay(0.1f);
//   Tween::DelayedCall(go, 0.25f, [=] { ... }).SetUseRealTime(true);
//   Tween::Cancel(id); Tween::Cancel(go); Tween::CancelAll();
//
// Every tween belongs to an object and ends silently when that object is destroyed. Tweens advance
// once per frame after Update, in game time unless SetUseRealTime. Setters run on the main thread.

#include <cstdint>
#include <functional>

#include "engine/core/Color.h"
#include "engine/core/GameObject.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"

namespace engine {

using TweenId = uint64_t;

enum class Ease { Linear, InQuad, OutQuad, InOutQuad, OutBack, InBack, InOutSine, OutCubic };

float Evaluate(Ease ease, float t);

class TweenBuilder;

class Tween {
  public:
    static TweenBuilder Value(GameObject* owner, float from, float to, float duration,
                              std::function<void(float)> set);
    static TweenBuilder Value(GameObject* owner, const Color& from, const Color& to, float duration,
                              std::function<void(const Color&)> set);
    static TweenBuilder Value(GameObject* owner, const Vector3& from, const Vector3& to, float duration,
                              std::function<void(const Vector3&)> set);
    static TweenBuilder Value(GameObject* owner, const Vector2& from, const Vector2& to, float duration,
                              std::function<void(const Vector2&)> set);
    // The general form the others are built on: `begin` runs once when the delay is over (to read
    // start values then, not when the tween is made), `apply` gets the eased progress 0..1 every
    // frame (OutBack goes a little past 1).
    static TweenBuilder Run(GameObject* owner, float duration, std::function<void()> begin,
                            std::function<void(float)> apply);
    // The owner's local scale, from its value when the tween starts (after any delay).
    static TweenBuilder Scale(GameObject* owner, const Vector3& to, float duration);
    // The owner's local position, from its value when the tween starts.
    static TweenBuilder MoveLocal(GameObject* owner, const Vector3& to, float duration);
    static TweenBuilder DelayedCall(GameObject* owner, float delay, std::function<void()> call);

    static bool Cancel(TweenId id);              // false if no such tween was running
    static int Cancel(const GameObject* owner);  // every tween of that object; returns how many
    static void CancelAll();
    static bool IsTweening(TweenId id);
    static bool IsTweening(const GameObject* owner);
    static int RunningCount();

    // Sizes the pool up front; more tweens still work, but past capacity a warning is logged once.
    static void Init(int capacity);
    static int capacity();
};

// Configures a tween right after creation. Keep it no longer than the statement that made it.
class TweenBuilder {
  public:
    explicit TweenBuilder(TweenId id) : id_(id) {}
    TweenBuilder& SetEase(Ease e);
    TweenBuilder& SetDelay(float seconds);
    TweenBuilder& SetUseRealTime(bool realTime = true);
    TweenBuilder& SetOnComplete(std::function<void()> fn);
    // -1 repeats forever; each repeat runs from the start again.
    TweenBuilder& SetRepeat(int count);
    TweenBuilder& SetPingPong(bool pingPong = true);
    TweenId id() const { return id_; }
    operator TweenId() const { return id_; }

  private:
    TweenId id_;
};

}  // namespace engine
